#include "device/Device_Update_Step.h"

#include "device/Update_Step_Texts.h"
#include "rules/Payload_Check.h"

namespace {

Fault Images_Error(const File_Problem& problem)
{
    return Fault(Update_Step_Text::Images_Not_Written).Add(File_Fault(problem));
}

Fault Files_Error(const File_Problem& problem)
{
    return Fault(Update_Step_Text::Files_Unreadable).Add(File_Fault(problem));
}

} // namespace

std::optional<Fault> Check_Update(const Project_Files& files, Bin_Images& images)
{
    File_Problem problem;
    switch (Check_Config_LoraWAN(files.Par_Gen, files.Set_Access, &problem)) {
    case Payload_Check::Conforms:
        break;
    case Payload_Check::Not_Conforming:
        return Fault(Update_Step_Text::Payload_Not_Conforming);
    case Payload_Check::Unreadable:
        return Files_Error(problem);
    }
    if (!Build_Bin_Images(files, images, &problem))
        return Files_Error(problem);
    return std::nullopt;
}

std::optional<Fault> Prepare_Update(const Project_Files& files, Bin_Images& images)
{
    if (std::optional<Fault> error = Check_Update(files, images))
        return error;
    QString failed_path;
    QString problem;
    if (!Save_Bin_Images(files.Bin_Folder, images, &failed_path, &problem))
        return Images_Error({failed_path, 0, problem});
    return Check_Saved_Images(files);
}

std::optional<Fault> Check_Saved_Images(const Project_Files& files)
{
    File_Problem problem;
    if (!Check_Bin_Images(files.Bin_Folder, &problem))
        return Images_Error(problem);
    // Sound images may still not be this configuration's: a program killed between the
    // replacement of the two files leaves a new bank1.bin beside an old bank2.bin, and the files
    // may have changed since the images were written. The device gets only what the
    // configuration builds now.
    Bin_Images built;
    if (!Build_Bin_Images(files, built, &problem))
        return Files_Error(problem);
    const std::pair<QString, const QByteArray*> pair[] = {{Bank1_File_Name, &built.Bank1_Output},
                                                          {Bank2_File_Name, &built.Bank2_Output}};
    for (const auto& [name, bytes] : pair) {
        const QString path = files.Bin_Folder + u'/' + name;
        QByteArray on_disk;
        if (!Read_Image_File(path, on_disk, &problem, static_cast<int>(bytes->size())))
            return Images_Error(problem);
        if (on_disk != *bytes)
            return Images_Error({path, Update_Step_Text::Images_Differ, QString()});
    }
    return std::nullopt;
}
