#include "device/Device_Update_Step.h"

#include "device/Update_Step_Texts.h"
#include "params/Par_Gen_Format.h"
#include "params/Par_Gen_Help.h"
#include "params/Par_Gen_Limits.h"
#include "params/Region_Table.h"
#include "rules/Budget_Report.h"
#include "rules/Payload_Check.h"
#include "rules/Rules_File.h"
#include "rules/Rules_Format.h"
#include "texts/Text_Table.h"

#include <limits>

namespace {

// The largest maximum payload size the one byte of the LoRaWAN header holds.
constexpr int Largest_Image_Payload_Size = std::numeric_limits<std::uint8_t>::max();

Fault Images_Error(const File_Problem& problem)
{
    return Fault(Update_Step_Text::Images_Not_Written).Add(File_Fault(problem));
}

Fault Files_Error(const File_Problem& problem)
{
    return Fault(Update_Step_Text::Files_Unreadable).Add(File_Fault(problem));
}

// One file of the configuration, read once for every check: its root, or a null root when the
// file is missing.
struct Read_File {
    pugi::xml_document Doc;
    pugi::xml_node Root;
};

bool Read_Configuration_File(const QString& path, int limit, Read_File& file,
                             std::optional<QByteArray>& read, File_Problem& problem)
{
    QByteArray bytes;
    const Xml_Load_Result loaded = Xml_Load_Rooted(path, file.Doc, &problem, &bytes, limit);
    read = loaded == Xml_Load_Result::Missing ? std::nullopt : std::optional(bytes);
    switch (loaded) {
    case Xml_Load_Result::Missing:
        return true;
    case Xml_Load_Result::Malformed:
        return false;
    case Xml_Load_Result::Loaded:
        break;
    }
    file.Root = Xml_First_Node(file.Doc);
    return true;
}

// The errors, first found first; images holds the build when there is none.
std::optional<Fault> Find_Error(const Project_Files& files, const Read_File& par_gen,
                                const Read_File& rules, const Par_Gen_Limits& limits,
                                Bin_Images& images)
{
    const int payload_size = Stored_Payload_Size(par_gen.Root);
    if (payload_size < 0 || payload_size > Largest_Image_Payload_Size)
        return Fault(Update_Step_Text::Payload_Size_Too_Large, {payload_size});
    File_Problem problem;
    switch (Check_Rules_Payload(rules.Root, files.Set_Access, limits.Max_Payload_Size, &problem)) {
    case Payload_Check::Conforms:
        break;
    case Payload_Check::Not_Conforming:
        return Fault(Update_Step_Text::Payload_Not_Conforming);
    case Payload_Check::Unreadable:
        return Files_Error(problem);
    }
    if (!Build_Bin_Images(files, par_gen.Root, rules.Root, images, &problem))
        return Files_Error(problem);
    return std::nullopt;
}

QList<Budget_Finding> Budget_Errors(const Project_Files& files, const Read_File& rules,
                                    const Par_Gen_Limits& limits)
{
    Rules_Table uplink(Rules_Table::Kind::Uplink);
    Rules_Table downlink(Rules_Table::Kind::Downlink);
    Load_Editor_Rules(rules.Root, files.Set_Access, limits.FPort_Fixed, uplink, downlink);
    QList<Budget_Finding> errors;
    for (const Budget_Finding& finding :
         Compute_Airtime_Budget(Budget_Settings_Of(limits), uplink).All_Findings())
        if (finding.Severity == Budget_Severity::Error)
            errors << finding;
    return errors;
}

std::optional<Fault> Payload_Size_Differs(const Read_File& par_gen, const Par_Gen_Limits& limits)
{
    const int band_size = Find_Max_PayLoad(limits.RF_Band, limits.Data_Rate);
    const int payload_size = Stored_Payload_Size(par_gen.Root);
    // Without a data rate of the band there is no value to compare with.
    if (band_size == 0 || payload_size == band_size)
        return std::nullopt;
    return Fault(Update_Step_Text::Payload_Size_Differs, {payload_size, band_size});
}

// The findings other than the keys, one a line.
QStringList Finding_Lines(const Text_Table& texts, const Configuration_Check& check)
{
    QStringList lines;
    for (const Budget_Finding& finding : check.Budget_Errors)
        lines << Budget_Finding_Text(finding, texts);
    if (check.Payload_Size_Differs)
        lines << texts.Text(*check.Payload_Size_Differs);
    return lines;
}

} // namespace

bool Configuration_Check::Has_Warnings(const Text_Table& texts) const
{
    return !Budget_Errors.isEmpty() || Payload_Size_Differs ||
           !Key_Padding_Question(texts, Parameters).isEmpty();
}

Configuration_Check Check_Configuration(const Project_Files& files, Bin_Images& images)
{
    Configuration_Check check;
    Read_File par_gen;
    Read_File rules;
    File_Problem problem;
    if (!Read_Configuration_File(files.Par_Gen, Max_Par_Gen_File_Size, par_gen, check.Read.Par_Gen,
                                 problem) ||
        !Read_Configuration_File(files.Set_Access, Max_Rules_File_Size, rules,
                                 check.Read.Set_Access, problem)) {
        check.Error = Files_Error(problem);
        return check;
    }
    Par_Gen_Limits limits;
    Read_Par_Gen_Limits(par_gen.Root, limits);
    check.Error = Find_Error(files, par_gen, rules, limits, images);
    if (check.Error)
        return check;
    // A missing parameter file builds the image from the defaults: its keys are empty.
    check.Parameters = par_gen.Root ? Read_Par_Gen_Fields(par_gen.Root) : Default_Par_Gen_Fields();
    check.Budget_Errors = Budget_Errors(files, rules, limits);
    check.Payload_Size_Differs = Payload_Size_Differs(par_gen, limits);
    return check;
}

QString Findings_Question(const Text_Table& texts, const Configuration_Check& check)
{
    const QStringList findings = Finding_Lines(texts, check);
    if (findings.isEmpty())
        return {};
    QStringList lines = {texts.Text(Update_Step_Text::Findings_Found), QString()};
    lines << findings << QString() << texts.Text(Update_Step_Text::Update_Anyway);
    return lines.join(u'\n');
}

QStringList Warning_Lines(const Text_Table& texts, const Configuration_Check& check)
{
    // One self-contained line a key, as the question names them: the command line asks nothing.
    QStringList lines;
    for (const Key_Warning& warning : Key_Warnings(check.Parameters))
        lines << Key_Warning_Text(texts, check.Parameters, warning);
    return lines + Finding_Lines(texts, check);
}

std::optional<Fault> Check_Update(const Project_Files& files, Bin_Images& images)
{
    return Check_Configuration(files, images).Error;
}

std::optional<Fault> Save_Update_Images(const Project_Files& files,
                                        const Configuration_Reading& read, const Bin_Images& images)
{
    QString failed_path;
    QString problem;
    if (!Save_Bin_Images(files.Bin_Folder, images, &failed_path, &problem))
        return Images_Error({failed_path, 0, problem});
    return Check_Saved_Images(files, read, images);
}

std::optional<Fault> Prepare_Update(const Project_Files& files, Bin_Images& images)
{
    const Configuration_Check check = Check_Configuration(files, images);
    if (check.Error)
        return check.Error;
    return Save_Update_Images(files, check.Read, images);
}

namespace {

// The two files of the configuration of files as they are now; nothing when one of them cannot
// be read.
std::optional<Configuration_Reading> Read_Configuration_Now(const Project_Files& files)
{
    Configuration_Reading now;
    const std::pair<const QString*, std::optional<QByteArray>*> pair[] = {
        {&files.Par_Gen, &now.Par_Gen}, {&files.Set_Access, &now.Set_Access}};
    for (const auto& [path, bytes] : pair) {
        QByteArray read;
        switch (Read_Program_File(*path, read)) {
        case File_Read::Missing:
            break;
        case File_Read::Read:
            *bytes = read;
            break;
        case File_Read::Refused:
            return std::nullopt;
        }
    }
    return now;
}

// Compares the images on disk with built, byte for byte.
std::optional<Fault> Compare_Saved_Images(const Project_Files& files, const Bin_Images& built)
{
    File_Problem problem;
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

} // namespace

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
    return Compare_Saved_Images(files, built);
}

std::optional<Fault> Check_Saved_Images(const Project_Files& files,
                                        const Configuration_Reading& read, const Bin_Images& images)
{
    // The images depend on nothing but the two files: unchanged files build the same images.
    if (Read_Configuration_Now(files) != std::optional(read))
        return Check_Saved_Images(files);
    File_Problem problem;
    if (!Check_Bin_Images(files.Bin_Folder, &problem))
        return Images_Error(problem);
    return Compare_Saved_Images(files, images);
}
