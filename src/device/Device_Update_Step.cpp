#include "device/Device_Update_Step.h"

#include "rules/Payload_Check.h"

#include <QDir>

std::optional<QString> Check_Update(const AppState& state, Bin_Images& images)
{
    using namespace Update_Step_Text;
    QString problem;
    switch (Check_Config_LoraWAN(state.Files.Par_Gen, state.Files.Set_Access, &problem)) {
    case Payload_Check::Conforms:
        break;
    case Payload_Check::Not_Conforming:
        return state.Text(Payload_Not_Conforming);
    case Payload_Check::Unreadable:
        return state.Text(Files_Unreadable) + problem;
    }
    if (!Build_Bin_Images(state.Files, images, &problem))
        return state.Text(Files_Unreadable) + problem;
    return std::nullopt;
}

std::optional<QString> Prepare_Update(const AppState& state, Bin_Images& images)
{
    using namespace Update_Step_Text;
    if (std::optional<QString> error = Check_Update(state, images))
        return error;
    QString failed_path;
    if (!Save_Bin_Images(state.Files.Bin_Folder, images, &failed_path))
        return state.Text(Images_Not_Written) + QDir::toNativeSeparators(failed_path);
    return std::nullopt;
}
