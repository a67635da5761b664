#include "device/Device_Update_Step.h"

#include "rules/Payload_Check.h"

namespace {

QString Images_Error(const AppState& state, const File_Problem& problem)
{
    return state.Text(Update_Step_Text::Images_Not_Written) +
           File_Problem_Text(problem, state.Texts);
}

} // namespace

std::optional<QString> Check_Update(const AppState& state, Bin_Images& images)
{
    using namespace Update_Step_Text;
    File_Problem problem;
    switch (Check_Config_LoraWAN(state.Files.Par_Gen, state.Files.Set_Access, &problem)) {
    case Payload_Check::Conforms:
        break;
    case Payload_Check::Not_Conforming:
        return state.Text(Payload_Not_Conforming);
    case Payload_Check::Unreadable:
        return state.Text(Files_Unreadable) + File_Problem_Text(problem, state.Texts);
    }
    if (!Build_Bin_Images(state.Files, images, &problem))
        return state.Text(Files_Unreadable) + File_Problem_Text(problem, state.Texts);
    return std::nullopt;
}

std::optional<QString> Prepare_Update(const AppState& state, Bin_Images& images)
{
    if (std::optional<QString> error = Check_Update(state, images))
        return error;
    QString failed_path;
    QString problem;
    if (!Save_Bin_Images(state.Files.Bin_Folder, images, &failed_path, &problem))
        return Images_Error(state, {failed_path, 0, problem});
    return Check_Saved_Images(state);
}

std::optional<QString> Check_Saved_Images(const AppState& state)
{
    File_Problem problem;
    if (!Check_Bin_Images(state.Files.Bin_Folder, &problem))
        return Images_Error(state, problem);
    return std::nullopt;
}
