// fabricor-cli: the update step's checks and image build, the update of a device, the airtime
// budget of the rules, and configurations as wholes (export, import, comparison, commissioning
// report), for scripts and batch work, on the same logic as the configurator.

#include "common/Clock.h"
#include "common/Data_Folder.h"
#include "common/Identity.h"
#include "common/Os_File.h"
#include "common/Text_Utils.h"
#include "device/Bank_Images.h"
#include "device/Device_Update_Step.h"
#include "device/Icmp_Echo.h"
#include "device/Image_Dump.h"
#include "device/Image_Layout.h"
#include "device/System_Program_Runner.h"
#include "device/Update_History.h"
#include "device/Update_Messages.h"
#include "device/Update_Sequence.h"
#include "manage/Config_Archive.h"
#include "manage/Config_Compare.h"
#include "manage/Fleet_Create.h"
#include "manage/Fleet_Texts.h"
#include "manage/Registration_Export.h"
#include "report/Report_Pdf.h"
#include "rules/Budget_Report.h"
#include "rules/Configuration_Budget.h"
#include "state/Program_Lock.h"
#include "state/Project_Files.h"
#include "state/Settings_File.h"
#include "texts/Text_Table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// One exit status per kind of outcome.
constexpr int Exit_Ok = 0;
constexpr int Exit_Failed = 1; // the configuration or the file fails, or is missing
// Returned only through Usage_Error, before any configuration is read or anything is written.
constexpr int Exit_Usage = 2;  // the command line is wrong

// Printed by Usage with the line about the PROJECTS folder appended: on the output for --help and
// -h, on the error output after a wrong command line.
const char* const Help =
    "Usage: fabricor-cli COMMAND ARGUMENT...\n"
    "\n"
    "Commands:\n"
    "  check DIR [--strict]\n"
    "               Checks the configuration folder DIR as the update step does, without\n"
    "               writing anything: the maximum payload size stored in its ParGen.xml (0 to\n"
    "               255, what the image holds), the enabled uplink rules against it, and\n"
    "               everything that would keep build from building the images (files that\n"
    "               cannot be read, a rules file without its lists, a key longer than its\n"
    "               field, more than 256 enabled rules in a list). What the update step asks\n"
    "               about is reported as warning lines on the error output: keys in use that\n"
    "               are empty, short or not hexadecimal, the errors of the airtime budget (an\n"
    "               uplink rule on a downlink-only data rate, a frame never sent for its dwell\n"
    "               time), and a maximum payload size other than the band's for the data rate.\n"
    "               With --strict, a warning makes the check fail.\n"
    "  build DIR [--strict]\n"
    "               Checks DIR, builds the parameter and LoRaWAN images from its ParGen.xml and\n"
    "               LoRaWAN_SetAccess.xml and writes DIR/bin/bank1.bin and DIR/bin/bank2.bin,\n"
    "               exactly as the update step does before it opens the update dialog. Warnings\n"
    "               as for check; with --strict, a warning makes build fail without writing.\n"
    "  update DIR [--address A.B.C.D] [--option firmware|configuration|both] [--read-back]\n"
    "               Updates the device as the configurator's update dialog does: checks DIR and\n"
    "               warns as check does, builds and writes its images as build does, tests with\n"
    "               ICMP echo requests that the device answers (two answers, or the last one\n"
    "               answered within 5 s), writes the updater's job Ethernet_Update.xml and runs\n"
    "               the updater Ethernet_Update.exe of the configurator's folder in use, waiting\n"
    "               up to 150 s for it. The address is the one the configurator remembers in its\n"
    "               settings file unless --address names one; --option chooses what is sent\n"
    "               (both, the default: firmware and configuration); --read-back makes the\n"
    "               updater read the data back. An updater still running after 150 s is left\n"
    "               running and the update counts as failed.\n"
    "  budget DIR [--json]\n"
    "               Prints the airtime budget of the uplink rules of DIR as the rules editor\n"
    "               shows it, for the band, data rate, transmission type and adaptive data rate\n"
    "               stored in its ParGen.xml: for each enabled uplink rule the frame size, the\n"
    "               time on air, the period, the frames and the airtime per day and the keys of\n"
    "               its findings (dwell, duty_cycle, ...), then the totals per day. With --json,\n"
    "               the same as one JSON object. The findings only inform.\n"
    "  dump FILE    Prints the fields of a bank1.bin or bank2.bin file: the header, the used rule\n"
    "               entries and whether the checksum of the parameter image holds.\n"
    "  export DIR FILE [--without-keys]\n"
    "               Writes the configuration folder DIR into the archive FILE (a .fabricor file):\n"
    "               its ParGen.xml and LoRaWAN_SetAccess.xml and a manifest. --without-keys\n"
    "               empties the LoRaWAN keys and the device address in the archive.\n"
    "  import FILE PROJECTS_DIR NAME\n"
    "               Creates the configuration NAME in the folder PROJECTS_DIR from the archive\n"
    "               FILE, once every entry is checked and its files read as the configurator\n"
    "               reads them; an archive that fails creates nothing.\n"
    "  diff DIR1 DIR2\n"
    "               Compares two configuration folders: parameters, rules and the images built\n"
    "               from them. Prints one line per difference; keys only as \"different\".\n"
    "  report DIR FILE.pdf [--with-keys]\n"
    "               Writes the commissioning report of DIR as a PDF file; the keys are masked\n"
    "               unless --with-keys.\n"
    "  fleet TEMPLATE_DIR DEVICES.csv PROJECTS_DIR [--generate-keys] [--dry-run]\n"
    "               Creates one configuration in PROJECTS_DIR per row of the list of devices\n"
    "               DEVICES.csv, from the configuration TEMPLATE_DIR: the row's values replace\n"
    "               the template's, everything else is copied, and the images are built. The\n"
    "               list has a header row naming its columns, \";\" or \",\" between values (as\n"
    "               the header shows), values quoted as spreadsheets quote them, UTF-8 with or\n"
    "               without its mark. Columns, all but name optional: name, dev_eui, join_eui,\n"
    "               app_key, dev_addr, nwk_s_key, app_s_key, ip_address, modbus_id,\n"
    "               serial_number, site, customer. Each row is checked as check checks a\n"
    "               configuration and a faulty row is named by its line and column; nothing is\n"
    "               created unless every row passes. --generate-keys fills the keys the\n"
    "               activation method needs (app_key; nwk_s_key and app_s_key) that a row\n"
    "               leaves empty from the system's secure random source and writes them into a\n"
    "               copy of the list, DEVICES.generated.csv, readable by its owner alone.\n"
    "               --dry-run prints what would be created (name, activation, the columns that\n"
    "               change the template) and creates nothing. Keys are never printed.\n"
    "  register DIR... --format ttn-csv|ttn-json FILE [--frequency-plan ID] [--lorawan-version V]\n"
    "               Writes the devices of the configuration folders DIR into FILE as The Things\n"
    "               Stack imports them in bulk: ttn-csv, \";\" between values and a header row\n"
    "               (id, dev_eui, join_eui, name, frequency_plan_id, lorawan_version,\n"
    "               lorawan_phy_version, then app_key for OTAA and dev_addr, app_s_key,\n"
    "               nwk_s_key for ABP), or ttn-json, one end device a line. The device ID is\n"
    "               the configuration's name in lower case with hyphens; the DevEUI comes from\n"
    "               the commissioning sheet. The frequency plan follows the band: EU868\n"
    "               EU_863_870_TTN, US915 and US915-Hybrid US_902_928_FSB_n (n the sub-band),\n"
    "               AU915 AU_915_928_FSB_2, AS923 AS_923, KR920 KR_920_923_TTN, IN865\n"
    "               IN_865_867; --frequency-plan names another (AS_920_923, AS_923_925, ...).\n"
    "               --lorawan-version 1.0.2 (the default: MAC_V1_0_2, PHY_V1_0_2_REV_B) or 1.0.3\n"
    "               (MAC_V1_0_3, PHY_V1_0_3_REV_A). A configuration without DevEUI, without\n"
    "               activation method, with a key in use that is not whole, or with a band\n"
    "               without plan is refused by its name and nothing is written. FILE is readable\n"
    "               by its owner alone; keys never go to the output.\n"
    "  fleet-update DIR... [--jobs 1] [--option firmware|configuration|both] [--read-back]\n"
    "               Updates the devices of the configuration folders DIR one after another, as\n"
    "               update does, each at the IP address of its configuration (the updater runs\n"
    "               one at a time: --jobs takes 1 alone). Prints a line per device with its\n"
    "               outcome, appends each run to its configuration's update history, and goes\n"
    "               on after a device that failed.\n"
    "  --help       Shows this text.\n"
    "  --version    Shows the program's version.\n"
    "\n"
    "build, update, import, fleet and fleet-update write into a configurator's folder (the one "
    "holding the PROJECTS\n"
    "folder of DIR, or PROJECTS_DIR when it is named PROJECTS): they hold its lock Fabricor.lock\n"
    "while they work, as the configurator does, and fail while another program holds it. A\n"
    "folder that lies in no PROJECTS folder belongs to no configurator and takes no lock. update\n"
    "also holds the lock of the configurator's folder in use, where it writes the job.\n"
    "\n"
    "Exit status:\n"
    "  0  all is well.\n"
    "  1  the configuration or the file fails, or is missing; the message on the error output is\n"
    "     the one the configurator shows, or says what is wrong with the file. dump prints the\n"
    "     fields of an image whose checksum does not hold and exits with 1. budget exits with 1\n"
    "     only when ParGen.xml is missing or either file cannot be read; its findings never\n"
    "     change the exit status. diff exits with 1 when the configurations differ. check and\n"
    "     build exit with 1 on a warning only with --strict. update exits with 0 only when the\n"
    "     updater ended with exit code 0, and otherwise with 1 and the reason: the device not\n"
    "     found, an echo request that could not be made, the job or the updater, the updater's\n"
    "     exit code. fleet exits with 1 when a row or the template fails (nothing is\n"
    "     created), also with --dry-run. fleet-update exits with 1 when any device failed,\n"
    "     after trying them all.\n"
    "  2  the command line is wrong: an unknown command or a missing or surplus argument.\n";

// Writes in the local 8-bit encoding and adds no newline, so callers end each line with '\n';
// stdout is buffered, and Output_Written is what learns whether the text really left.
void Out(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}
// Unlike Out, appends the newline itself, so every message on the error output is one whole line.
void Err(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// status, once everything written on the output has reached it; otherwise Exit_Failed after
// saying why (a full disk, a closed pipe): a script must not take a cut report for a whole one.
int Output_Written(int status)
{
    // fflush fails when the buffered rest cannot be written, and ferror also catches a write that
    // failed earlier while the buffer was being emptied; both are needed, since an early failure
    // leaves fflush of an empty buffer succeeding.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    // errno is read right after the failing stdio call, before anything else can change it.
    Err(QStringLiteral("fabricor-cli: the output cannot be written: ") + Os::Error_Text(errno));
    return Exit_Failed;
}

// The help, and where the configurator of this tool's installation keeps its configurations.
QString Usage(const Data_Folder& data)
{
    // The PROJECTS path is built with "/" and shown with the platform's separators, so on Windows
    // it reads as the user would type it.
    return QString::fromLatin1(Help) +
           QStringLiteral("\nConfigurations made with the configurator lie in: ") +
           QDir::toNativeSeparators(data.Program_Folder + QStringLiteral("/PROJECTS")) + u'\n';
}

// One line saying what is wrong with the command line, then the usage.
int Usage_Error(const QString& what, const Data_Folder& data)
{
    // The reason comes first, on its own line, then the whole usage on the error output, so
    // nothing from a wrong command line reaches the output.
    Err(QStringLiteral("fabricor-cli: ") + what);
    std::fputs(Usage(data).toLocal8Bit().constData(), stderr);
    return Exit_Usage;
}

// The configuration folder dir (or the folder of another kind) as the logic takes it, "/"
// separators; empty, after saying so, when dir is no folder.
QString Configuration_Folder(const QString& dir, const char* kind = "configuration")
{
    // isDir follows links, so a link to a folder passes; a missing path and a plain file are both
    // refused here.
    const QFileInfo info(dir);
    if (!info.isDir()) {
        Err(QStringLiteral("fabricor-cli: no %1 folder: ").arg(QLatin1String(kind)) + dir);
        return {};
    }
    // The folder named on the command line is the user's choice, also through a link; inside it
    // the files are read and written by the program's rules.
    return QDir::fromNativeSeparators(info.canonicalFilePath());
}

// The lock of the program folder a command writes into (Program_Lock), held while the command
// runs; none for an empty program folder. Refused, after saying why, when another program holds
// it or it cannot be made.
class Folder_Guard {
public:
    // Acquires in the constructor, so a guard declared before a command's work covers all of it;
    // callers must test Refused at once and stop when it is true.
    Folder_Guard(const QString& program_folder, const Text_Table& texts)
    {
        // A configuration outside any PROJECTS folder yields an empty program folder: no lock is
        // made and Refused stays false, so the command goes on.
        if (program_folder.isEmpty())
            return;
        // The lock object lives in Lock for the guard's whole lifetime, so the guard has to
        // outlive every write the command makes.
        Lock = std::make_unique<Program_Lock>(program_folder);
        // Acquire answers with a fault only when the lock is refused; its text is the
        // configurator's own message.
        if (const std::optional<Fault> refused = Lock->Acquire()) {
            Err(texts.Text(*refused));
            Refused = true;
        }
    }
    // Set only when a lock was tried and refused; the guard then holds no lock.
    bool Refused = false;

private:
    std::unique_ptr<Program_Lock> Lock;
};

// Checks the configuration of files into images: the error, or the warnings on the error output.
// False when the command fails: an error, or a warning with strict. read, when given, receives
// what the check read.
bool Check_Configuration_Folder(const Project_Files& files, bool strict, Bin_Images& images,
                                const Text_Table& texts, Configuration_Reading* read = nullptr)
{
    // Check_Configuration fills images while it checks, so a caller that writes afterwards reuses
    // these images instead of building them a second time.
    const Configuration_Check check = Check_Configuration(files, images);
    // read is filled even when the check fails, before the error is looked at.
    if (read)
        *read = check.Read;
    // An error fails the command whatever strict says; nothing after this point runs for it.
    if (check.Error) {
        Err(texts.Text(*check.Error));
        return false;
    }
    // Every warning is printed even when strict will fail the command, so the user sees all of
    // them in one run.
    const QStringList warnings = Warning_Lines(texts, check);
    for (const QString& line : warnings)
        Err(QStringLiteral("fabricor-cli: warning: ") + line);
    // Without strict the result is always true; with strict and, say, two warnings it is false,
    // and with strict and none it is true.
    return !strict || warnings.isEmpty();
}

// Takes no lock, because it only reads; the images it builds are thrown away at the end.
int Check(const QString& folder, bool strict, const Text_Table& texts)
{
    Bin_Images images;
    if (!Check_Configuration_Folder(Project_Files_Of(folder), strict, images, texts))
        return Exit_Failed;
    Out(QStringLiteral("%1: the rules conform to the maximum payload size and the images can be "
                       "built\n")
            .arg(QDir::toNativeSeparators(folder)));
    return Exit_Ok;
}

int Build(const QString& folder, bool strict, const Text_Table& texts)
{
    // The lock is taken before the folder is read, so the check and the writing of the images both
    // happen while this program holds it.
    const Folder_Guard guard(Program_Folder_Of_Configuration(folder), texts);
    if (guard.Refused)
        return Exit_Failed;
    const Project_Files files = Project_Files_Of(folder);
    Bin_Images images;
    Configuration_Reading read;
    // read carries what the check read on to Save_Update_Images, so the images are written from
    // the same reading that passed the check.
    if (!Check_Configuration_Folder(files, strict, images, texts, &read))
        return Exit_Failed;
    if (const std::optional<Fault> error = Save_Update_Images(files, read, images)) {
        Err(texts.Text(*error));
        return Exit_Failed;
    }
    // Prints the two paths in bin that were just written, one per line, for a script to pick up.
    for (const QString& name : {Bank1_File_Name, Bank2_File_Name})
        Out(QDir::toNativeSeparators(files.Bin_Folder + u'/' + name) + u'\n');
    return Exit_Ok;
}

// Reads update's options after its folder into choice (an empty address: the one in the settings
// file); the error of the command line, or empty.
QString Read_Update_Options(const QStringList& options, Update_Choices& choice)
{
    // The position in this list becomes Option_Index: both 0, firmware 1, configuration 2;
    // "--option firmware" therefore gives 1.
    const QStringList option_names{"both", "firmware", "configuration"};
    bool address = false;
    bool option = false;
    for (qsizetype k = 0; k < options.size(); ++k) {
        const QString& name = options[k];
        // A second --read-back finds Read_Back already set, falls through, and is refused below as
        // repeated.
        if (name == QLatin1String("--read-back") && !choice.Read_Back) {
            choice.Read_Back = true;
            continue;
        }
        // address and option record what was already given, so a second --address or --option is
        // refused here like an unknown name.
        const bool takes_value = (name == QLatin1String("--address") && !address) ||
                                 (name == QLatin1String("--option") && !option);
        if (!takes_value)
            return QStringLiteral("update: unknown or repeated option: ") + name;
        // An option given as the last word has no value; this is caught before ++k would step past
        // the end of the list.
        if (k + 1 == options.size())
            return QStringLiteral("update: %1 takes a value").arg(name);
        // ++k consumes the value, so the loop never takes it for an option; a value that begins
        // with "--" is still taken as the value.
        const QString& value = options[++k];
        if (name == QLatin1String("--address")) {
            address = true;
            QString octets[4];
            // Split_IPv4_Text only decides whether the text is accepted; the octets are thrown
            // away and the text is stored exactly as given.
            if (!Split_IPv4_Text(value, octets[0], octets[1], octets[2], octets[3]))
                return QStringLiteral("update: --address takes an IPv4 address A.B.C.D: ") + value;
            choice.Address = value;
        } else {
            option = true;
            // indexOf gives -1 for a word not in option_names, which is refused just below.
            choice.Option_Index = static_cast<int>(option_names.indexOf(value));
            if (choice.Option_Index < 0)
                return QStringLiteral("update: --option takes firmware, configuration or both: ") +
                       value;
        }
    }
    // An empty string means the whole command line was accepted.
    return {};
}

// The update dialog's work without the dialog: the update step, then the update sequence to its
// end. The outcome line goes into outcome when it is given, else to the output (or the error
// output when the update failed).
int Update(const QString& folder, Update_Choices choice, const Text_Table& texts,
           const Data_Folder& data, QString* outcome = nullptr)
{
    const QString& program = data.Program_Folder;
    const QString configuration_program = Program_Folder_Of_Configuration(folder);
    // The lock of the configuration's own program folder comes first; the lock of the folder in
    // use is taken second.
    const Folder_Guard guard(configuration_program, texts);
    if (guard.Refused)
        return Exit_Failed;
    // The job goes into the folder in use; it is locked too when it is another one.
    std::optional<Folder_Guard> program_guard;
    // Canonical paths are compared, so a folder in use that is the configuration's own program
    // folder, under another spelling, is locked only once; a configuration outside any PROJECTS
    // folder always leads to a lock of the folder in use.
    if (configuration_program.isEmpty() || QFileInfo(configuration_program).canonicalFilePath() !=
                                               QFileInfo(program).canonicalFilePath()) {
        program_guard.emplace(program, texts);
        if (program_guard->Refused)
            return Exit_Failed;
    }

    const Project_Files files = Project_Files_Of(folder);
    Update_Build build;
    // strict is false here: update prints warnings but never fails on them, and only an error
    // stops it.
    if (!Check_Configuration_Folder(files, false, build.Images, texts, &build.Read))
        return Exit_Failed;
    // The images are written into the configuration's bin folder just as build writes them, before
    // anything is sent to the device.
    if (const std::optional<Fault> error = Save_Update_Images(files, build.Read, build.Images)) {
        Err(texts.Text(*error));
        return Exit_Failed;
    }

    const Program_Folders folders(program);
    // An empty address, meaning no --address was given, falls back to the address kept in the
    // configurator's settings file; fleet-update always passes an address taken from the
    // configuration.
    if (choice.Address.isEmpty())
        choice.Address = Read_Settings(folders.Program_File(Settings_File_Name)).Device_IP_Address;
    // build is moved into the request and is not used again in this function.
    const Update_Request request = Make_Update_Request(folders, folder, choice, std::move(build));
    System_Echo_Client echo;
    System_Program_Runner runner;
    Qt_Clock clock;
    Update_Sequence sequence(echo, runner, clock);
    Update_Result result;
    // The handler keeps the result and ends the event loop; it is the only place result is set.
    QObject::connect(&sequence, &Update_Sequence::Finished, [&result](const Update_Result& end) {
        result = end;
        QCoreApplication::exit(0);
    });
    // Start may finish at once, for example when the device never answers; Finished has then
    // already fired. Because exit called while no loop runs does nothing, exec is entered only
    // while the sequence is still busy, otherwise it would wait forever.
    sequence.Start(request);
    if (sequence.Is_Busy())
        QCoreApplication::exec();

    // The run goes into the configuration's history; one that cannot be kept is said, the
    // update's own outcome stands.
    if (const std::optional<Fault> unkept =
            Record_Update(request, result, QDateTime::currentDateTime()))
        Err(QStringLiteral("fabricor-cli: ") + texts.Text(*unkept));

    // The caption may be empty; the failure branch below then falls back to Stop_Message for the
    // reason.
    const QString end = Updater_End_Caption(texts, result);
    // Only a run the result counts as updated gives Exit_Ok; every other end falls through to the
    // failure branch.
    if (result.Updated()) {
        const QString line = QDir::toNativeSeparators(folder) + QStringLiteral(": ") +
                             request.Job.Device_Address + QStringLiteral(": ") + end;
        if (outcome)
            *outcome = line;
        else
            Out(line + u'\n');
        return Exit_Ok;
    }
    const QString why = request.Job.Device_Address + QStringLiteral(": ") +
                        (end.isEmpty() ? Stop_Message(texts, request, result).Text : end);
    // With outcome given, the folder is added so that each of fleet-update's lines says which
    // configuration it is about.
    if (outcome)
        *outcome = QDir::toNativeSeparators(folder) + QStringLiteral(": ") + why;
    else
        Err(QStringLiteral("fabricor-cli: ") + why);
    return Exit_Failed;
}

// fleet-update's options after its folders into choice and folders; the error of the command
// line, or empty.
QString Read_Fleet_Update_Options(const QStringList& args, Update_Choices& choice,
                                  QStringList& folders)
{
    // Folders and options may be mixed on the command line; the options are gathered here and
    // checked by Read_Update_Options, so its rules and wording apply unchanged.
    QStringList options;
    bool jobs = false;
    for (qsizetype k = 0; k < args.size(); ++k) {
        const QString& arg = args[k];
        // Only "--jobs 1" is accepted. A second --jobs skips this branch, goes into options, and
        // Read_Update_Options refuses it as unknown or repeated.
        if (arg == QLatin1String("--jobs") && !jobs) {
            jobs = true;
            if (k + 1 == args.size() || args[k + 1] != QLatin1String("1"))
                return QStringLiteral("fleet-update: --jobs takes 1: the updater runs one at a "
                                      "time");
            ++k;
        } else if (arg == QLatin1String("--option")) {
            options << arg;
            if (k + 1 < args.size())
                options << args[++k];
        } else if (arg.startsWith(QLatin1String("--"))) {
            if (arg == QLatin1String("--address"))
                return QStringLiteral("fleet-update: each device is updated at the address of its "
                                      "configuration: --address is no option of fleet-update");
            // --read-back and anything unknown are passed on; Read_Update_Options refuses the
            // unknown ones.
            options << arg;
        } else {
            folders << arg;
        }
    }
    if (folders.isEmpty())
        return QStringLiteral("fleet-update takes configuration folders and their options");
    const QString wrong = Read_Update_Options(options, choice);
    // The errors of Read_Update_Options begin with "update: ", so the prefix makes them read
    // "fleet-update: ...".
    return wrong.isEmpty() ? wrong : QStringLiteral("fleet-") + wrong;
}

// Updates the devices of folders one after another, each at the address of its configuration, a
// line per device; Exit_Failed when any failed, after trying all.
int Fleet_Update(const QStringList& folders, const Update_Choices& choice, const Text_Table& texts,
                 const Data_Folder& data)
{
    int status = Exit_Ok;
    for (const QString& dir : folders) {
        // A name that is no folder is reported here and leaves line empty, which is caught below.
        const QString folder = Configuration_Folder(dir);
        QString line;
        int done = Exit_Failed;
        if (!folder.isEmpty()) {
            // Each device's address is taken from the Ethernet IP octets of its own ParGen.xml,
            // not from the settings file.
            const Par_Gen_Read read = Read_Par_Gen(Project_Files_Of(folder).Par_Gen);
            Update_Choices device = choice;
            const Octet_Texts& ip = read.Fields.Ethernet_IP;
            device.Address = QStringList(ip.begin(), ip.end()).join(u'.');
            // line is filled only when Update gets as far as the updater's end; a refused lock or
            // a failed check leaves it empty, with the reason already on the error output.
            done = Update(folder, device, texts, data, &line);
        }
        // Every folder still gets exactly one line on the output, so the lines match the folders
        // given, one for one.
        if (line.isEmpty())
            line = QDir::toNativeSeparators(dir) + QStringLiteral(": not updated");
        Out(line + u'\n');
        // Flushed after each device, so a script watching the output sees each outcome while the
        // next, possibly long, update runs.
        std::fflush(stdout);
        // status only ever goes from Ok to Failed, so one failed device makes the whole run fail
        // while the loop still tries the rest.
        if (done != Exit_Ok)
            status = Exit_Failed;
    }
    return Output_Written(status);
}

int Budget(const QString& folder, bool json, const Text_Table& texts)
{
    // Read_Configuration_Budget reads both files of the configuration; only a failed read stops
    // the command.
    const Configuration_Budget read = Read_Configuration_Budget(Project_Files_Of(folder));
    if (!read.Read) {
        Err(QStringLiteral("fabricor-cli: ") + texts.Text(File_Fault(read.Problem)));
        return Exit_Failed;
    }
    // Rules left out of the tables are reported on the error output, but the exit status stays
    // Exit_Ok.
    if (read.Not_Loaded > 0)
        Err(QStringLiteral("fabricor-cli: rules beyond the capacity of the tables are left out, as "
                           "in the rules editor: %1")
                .arg(read.Not_Loaded));
    // Text and JSON come from the same Budget value, so both forms always show the same numbers.
    Out(json ? QString::fromUtf8(Budget_Json(read.Budget).toJson()) : Budget_Text(read.Budget));
    return Output_Written(Exit_Ok);
}

int Dump(const QString& path, const Text_Table& texts)
{
    QByteArray image;
    File_Problem problem;
    // A file that cannot be read fails with the configurator's message, before any parsing is
    // tried.
    if (!Read_Image_File(path, image, &problem)) {
        Err(QStringLiteral("fabricor-cli: ") + texts.Text(File_Fault(problem)));
        return Exit_Failed;
    }
    QString text;
    QString error;
    // Describe_Image fills text with the fields and error with the reason; the verdict decides
    // which of them is shown.
    switch (Describe_Image(image, text, &error)) {
    case Image_Verdict::Sound:
        Out(text);
        return Output_Written(Exit_Ok);
    // A faulty image still has its fields printed and flushed on the output; the reason then
    // follows on the error output and the exit status is 1. The flush's own status is not needed,
    // since the result is Exit_Failed either way.
    case Image_Verdict::Faulty:
        Out(text);
        Output_Written(Exit_Failed);
        break;
    // Nothing goes to the output for a file that is no image: only the reason, on the error
    // output.
    case Image_Verdict::Not_An_Image:
        break;
    }
    Err(QStringLiteral("fabricor-cli: %1: %2").arg(path, error));
    return Exit_Failed;
}

// Commands on configurations as wholes. Each takes its arguments and, where it says, one option.
struct Manage_Command {
    // Compared whole, with case, against the first word of the command line.
    const char* Name;
    // The exact number of words, options left out, that the command needs.
    int Arguments;
    const char* Option; // the one option it takes, or nullptr
    // Completes the usage message "NAME takes ...".
    const char* Takes;  // what the command line lacks when the arguments are wrong
    // Gets the arguments in their order, and whether the command's single option was given.
    int (*Run)(const QStringList& arguments, bool option, const Text_Table& texts);
};

// The fault on the error output, or what was written on the output.
int Outcome(const std::optional<Fault>& fault, const QString& done, const Text_Table& texts)
{
    // On success, done is printed as a path in the platform's form, one line, as the only text on
    // the output.
    if (fault) {
        Err(texts.Text(*fault));
        return Exit_Failed;
    }
    Out(QDir::toNativeSeparators(done) + u'\n');
    return Exit_Ok;
}

// The table of what a list makes: a line per row, its name, activation, the columns that change
// the template's values and its problem. Never a key.
QString Fleet_Table(const Fleet_Plan& plan, const Text_Table& texts)
{
    // Tab-separated with a header row, so the table can be pasted into a spreadsheet or cut into
    // columns by a script.
    QString table = QStringLiteral("line\tname\tactivation\tchanges\tproblem\n");
    for (const Fleet_Device& device : plan.Devices) {
        QStringList changes;
        // Columns whose value was generated are marked with the generated text; the values
        // themselves, keys included, never appear.
        for (const QString& column : device.Changes)
            changes.append(device.Generated.contains(column)
                               ? column + texts.Text(Fleet_Text::Generated)
                               : column);
        // Line is the row's line in the list, so a user can find a faulty row in the file; the
        // problem column stays empty for a sound row.
        table += QString::number(device.Line) + u'\t' + device.Name + u'\t' +
                 Activation_Short_Name(device.Fields) + u'\t' +
                 (changes.isEmpty() ? texts.Text(Fleet_Text::Unchanged)
                                    : changes.join(QStringLiteral(", "))) +
                 u'\t' + (device.Problem ? texts.Text(*device.Problem) : QString()) + u'\n';
    }
    return table;
}

int Fleet(const QStringList& arguments, bool generate_keys, bool dry_run, const Text_Table& texts)
{
    // Both folders are checked before any lock is taken, so a mistyped name fails without touching
    // a lock.
    const QString template_folder = Configuration_Folder(arguments[0]);
    if (template_folder.isEmpty())
        return Exit_Failed;
    const QString projects = Configuration_Folder(arguments[2], "projects");
    if (projects.isEmpty())
        return Exit_Failed;
    std::optional<Folder_Guard> guard;
    // A dry run writes nothing and therefore takes no lock; the optional guard stays empty.
    if (!dry_run) {
        guard.emplace(Program_Folder_Of_Projects(projects), texts);
        if (guard->Refused)
            return Exit_Failed;
    }
    Fleet_List list;
    if (const auto fault = Read_Fleet_List(arguments[1], list)) {
        Err(texts.Text(*fault));
        return Exit_Failed;
    }
    Fleet_Template from;
    if (const auto fault = Read_Fleet_Template(template_folder, from)) {
        Err(texts.Text(*fault));
        return Exit_Failed;
    }
    // Plan_Fleet checks every row up front and collects the problems, so nothing is created until
    // every row passes.
    const Fleet_Plan plan = Plan_Fleet(from, list, projects, generate_keys);
    const QList<Fault> problems = plan.Problems();
    // The dry-run table includes the faulty rows, and the exit status is 1 when any row has a
    // problem.
    if (dry_run) {
        Out(Fleet_Table(plan, texts));
        return Output_Written(problems.isEmpty() ? Exit_Ok : Exit_Failed);
    }
    // All problems are printed before stopping, not only the first.
    if (!problems.isEmpty()) {
        for (const Fault& problem : problems)
            Err(texts.Text(problem));
        return Exit_Failed;
    }
    // The keys are kept before any device takes them.
    if (plan.Keys_Generated()) {
        // The generated list goes next to the given one under its own name, so the original list
        // is never changed.
        const QString copy = Generated_List_Path(arguments[1]);
        if (const auto fault = Write_Generated_List(copy, plan.List)) {
            Err(texts.Text(*fault));
            return Exit_Failed;
        }
        // Where the keys were kept is said on the error output, leaving only the created paths on
        // the output.
        Err(texts.Text(Fault(Fleet_Text::Keys_Kept_In).Add_Words(QDir::toNativeSeparators(copy))));
    }
    if (const auto fault = Create_Fleet(from, plan, projects)) {
        Err(texts.Text(*fault));
        return Exit_Failed;
    }
    // One path per created configuration, printed only after Create_Fleet has succeeded.
    for (const Fleet_Device& device : plan.Devices)
        Out(QDir::toNativeSeparators(projects + u'/' + device.Name) + u'\n');
    return Output_Written(Exit_Ok);
}

// Reads register's command line into folders, options and file; the error of the command line,
// or empty.
QString Read_Register_Options(const QStringList& args, QStringList& folders,
                              Registration_Options& options, QString& file)
{
    bool format = false;
    bool plan = false;
    bool version = false;
    for (qsizetype k = 0; k < args.size(); ++k) {
        const QString& arg = args[k];
        // Every word that is not an option is gathered; the last of them becomes FILE. "register A
        // B --format ttn-csv out.csv" gives folders A and B and the file out.csv.
        if (!arg.startsWith(QLatin1String("--"))) {
            folders.append(arg);
            continue;
        }
        // seen points to the flag of the option that was named, or is nullptr for an unknown name;
        // the pointer also tells below which option's value is being read.
        bool* seen = arg == QLatin1String("--format")            ? &format
                     : arg == QLatin1String("--frequency-plan")  ? &plan
                     : arg == QLatin1String("--lorawan-version") ? &version
                                                                 : nullptr;
        // A second --format, --frequency-plan or --lorawan-version finds its flag already set and
        // is refused.
        if (!seen || *seen)
            return QStringLiteral("register: unknown or repeated option: ") + arg;
        if (k + 1 == args.size())
            return QStringLiteral("register: %1 takes a value").arg(arg);
        *seen = true;
        // ++k consumes the value, so it is never gathered as a folder.
        const QString& value = args[++k];
        if (seen == &format) {
            if (value == QLatin1String("ttn-csv"))
                options.Format = Registration_Format::TTN_CSV;
            else if (value == QLatin1String("ttn-json"))
                options.Format = Registration_Format::TTN_JSON;
            else
                return QStringLiteral("register: --format takes ttn-csv or ttn-json: ") + value;
        } else if (seen == &plan) {
            // The frequency plan is taken as given; nothing here checks it.
            options.Frequency_Plan = value;
        } else if (MAC_Version_Of(value).isEmpty()) {
            return QStringLiteral("register: --lorawan-version takes 1.0.2 or 1.0.3: ") + value;
        } else {
            options.LoRaWAN_Version = value;
        }
    }
    // --format is the one option required; the other two have defaults.
    if (!format)
        return QStringLiteral("register takes --format ttn-csv or ttn-json");
    // At least two words are needed: one folder and the file.
    if (folders.size() < 2)
        return QStringLiteral("register takes configuration folders and a file");
    file = folders.takeLast();
    return {};
}

int Register(const QStringList& dirs, const Registration_Options& options, const QString& file,
             const Text_Table& texts)
{
    QStringList folders;
    // Every folder is checked before anything is written; the first name that is no folder stops
    // the command with nothing written.
    for (const QString& dir : dirs) {
        const QString folder = Configuration_Folder(dir);
        if (folder.isEmpty())
            return Exit_Failed;
        folders.append(folder);
    }
    return Outcome(Write_Registration(folders, options, file), file, texts);
}

int Export(const QStringList& arguments, bool without_keys, const Text_Table& texts)
{
    const QString folder = Configuration_Folder(arguments[0]);
    if (folder.isEmpty())
        return Exit_Failed;
    // The archive keeps the keys unless --without-keys was given; the third argument is true when
    // keys are to be kept.
    return Outcome(Export_Configuration(folder, arguments[1], !without_keys), arguments[1], texts);
}

int Import(const QStringList& arguments, bool, const Text_Table& texts)
{
    // The projects folder must already exist; the new configuration is NAME inside it.
    const QString projects = Configuration_Folder(arguments[1], "projects");
    if (projects.isEmpty())
        return Exit_Failed;
    // The lock is that of the program folder holding the projects folder; none is taken when the
    // projects folder is not named PROJECTS.
    const Folder_Guard guard(Program_Folder_Of_Projects(projects), texts);
    if (guard.Refused)
        return Exit_Failed;
    // The path printed on success is the new configuration's folder, projects/NAME.
    return Outcome(Import_Configuration(arguments[0], projects, arguments[2]),
                   projects + u'/' + arguments[2], texts);
}

int Diff(const QStringList& arguments, bool, const Text_Table& texts)
{
    const QString first = Configuration_Folder(arguments[0]);
    // The second folder is looked at only when the first is valid, so at most one "no folder"
    // message is printed; an empty second then covers both failures.
    const QString second = first.isEmpty() ? QString() : Configuration_Folder(arguments[1]);
    if (second.isEmpty())
        return Exit_Failed;
    Configuration_Comparison comparison;
    if (const auto fault = Compare_Configurations(first, second, texts, false, comparison)) {
        Err(texts.Text(*fault));
        return Exit_Failed;
    }
    // One line per difference; no lines at all means the configurations are the same.
    for (const QString& line : Comparison_Differences(comparison, texts))
        Out(line + u'\n');
    // Exit status 1 for configurations that differ, like diff for files, so a script can branch on
    // it.
    return Output_Written(comparison.Differs() ? Exit_Failed : Exit_Ok);
}

int Report(const QStringList& arguments, bool with_keys, const Text_Table& texts)
{
    const QString folder = Configuration_Folder(arguments[0]);
    if (folder.isEmpty())
        return Exit_Failed;
    // The current time is handed to the report as its time of writing.
    return Outcome(Write_Commissioning_Report(folder, texts, with_keys,
                                              QDateTime::currentDateTime(), arguments[1]),
                   arguments[1], texts);
}

// Only these four commands go through Run_Manage_Command; Import and Diff take no option and
// ignore the flag they are given.
const Manage_Command Manage_Commands[] = {
    {"export", 2, "--without-keys", "a configuration folder and an archive file", Export},
    {"import", 3, nullptr, "an archive file, a projects folder and a name", Import},
    {"diff", 2, nullptr, "two configuration folders", Diff},
    {"report", 2, "--with-keys", "a configuration folder and a PDF file", Report},
};

// A name not in the table gives nullptr, and main then tries the other commands.
const Manage_Command* Find_Manage_Command(const QString& name)
{
    for (const Manage_Command& command : Manage_Commands)
        if (name == QLatin1String(command.Name))
            return &command;
    return nullptr;
}

int Run_Manage_Command(const Manage_Command& command, const QStringList& args,
                       const Text_Table& texts, const Data_Folder& data)
{
    QStringList arguments;
    bool option = false;
    // The command name is skipped. The option may stand anywhere among the arguments; a second
    // copy of it is refused as unknown.
    for (const QString& arg : args.mid(1)) {
        if (command.Option && arg == QLatin1String(command.Option) && !option)
            option = true;
        else if (arg.startsWith(QLatin1String("--")))
            return Usage_Error(
                QStringLiteral("%1: unknown option: %2").arg(QLatin1String(command.Name), arg),
                data);
        else
            arguments.append(arg);
    }
    // A count other than the exact one, too many or too few, is a usage error, with exit status 2.
    if (arguments.size() != command.Arguments)
        return Usage_Error(QStringLiteral("%1 takes %2")
                               .arg(QLatin1String(command.Name), QLatin1String(command.Takes)),
                           data);
    return command.Run(arguments, option, texts);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's own remarks (about the locale, say) are not this tool's output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Named before the application object is made, so the program's name and places are set before
    // Qt reads them.
    Name_Application();
    // The report lays out text, which takes the fonts of a GUI application; nothing is shown.
    const bool gui = argc > 1 && std::strcmp(argv[1], "report") == 0;
    // The platform has to be set before QGuiApplication is made, so that no display is needed.
    if (gui)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        gui ? std::make_unique<QGuiApplication>(argc, argv)
            : std::make_unique<QCoreApplication>(argc, argv);
    // The same data folder as the configurator's.
    const Data_Folder data = Locate_Data_Folder(app->applicationDirPath());
    // args holds the command and its arguments, without the program's path.
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty())
        return Usage_Error(QStringLiteral("no command given"), data);
    const QString command = args[0];
    // The messages are the configurator's, in English.
    Text_Table texts;
    // Every message is filled from the default English texts; nothing is read from a language
    // file.
    texts.Fill_Default_Texts();
    if (const Manage_Command* manage = Find_Manage_Command(command))
        return Run_Manage_Command(*manage, args, texts, data);
    if (command == QLatin1String("fleet")) {
        QStringList arguments;
        bool generate_keys = false;
        bool dry_run = false;
        // The two fleet options may stand anywhere among the three arguments, each at most once.
        for (const QString& arg : args.mid(1)) {
            if (arg == QLatin1String("--generate-keys") && !generate_keys)
                generate_keys = true;
            else if (arg == QLatin1String("--dry-run") && !dry_run)
                dry_run = true;
            else if (arg.startsWith(QLatin1String("--")))
                return Usage_Error(QStringLiteral("fleet: unknown or repeated option: ") + arg,
                                   data);
            else
                arguments.append(arg);
        }
        if (arguments.size() != 3)
            return Usage_Error(QStringLiteral("fleet takes a template folder, a list of devices "
                                              "and a projects folder"),
                               data);
        return Fleet(arguments, generate_keys, dry_run, texts);
    }
    if (command == QLatin1String("register")) {
        QStringList folders;
        Registration_Options options;
        QString file;
        if (const QString wrong = Read_Register_Options(args.mid(1), folders, options, file);
            !wrong.isEmpty())
            return Usage_Error(wrong, data);
        return Register(folders, options, file, texts);
    }
    if (command == QLatin1String("fleet-update")) {
        Update_Choices choice;
        QStringList folders;
        if (const QString wrong = Read_Fleet_Update_Options(args.mid(1), choice, folders);
            !wrong.isEmpty())
            return Usage_Error(wrong, data);
        return Fleet_Update(folders, choice, texts, data);
    }
    // The folder must be the first word after update; "update --address ..." with no folder is a
    // usage error.
    if (command == QLatin1String("update")) {
        if (args.size() < 2 || args[1].startsWith(QLatin1String("--")))
            return Usage_Error(
                QStringLiteral("update takes a configuration folder and its options"), data);
        Update_Choices choice;
        // The options are checked before the folder, so a wrong command line gives exit status 2
        // even when the folder is missing.
        if (const QString wrong = Read_Update_Options(args.mid(2), choice); !wrong.isEmpty())
            return Usage_Error(wrong, data);
        const QString folder = Configuration_Folder(args[1]);
        if (folder.isEmpty())
            return Exit_Failed;
        return Update(folder, std::move(choice), texts, data);
    }
    // -h is taken like --help, although the help text names only --help.
    const bool option = command == QLatin1String("--help") || command == QLatin1String("-h") ||
                        command == QLatin1String("--version");
    const QStringList commands{"check", "build", "budget", "dump"};
    if (!option && !commands.contains(command))
        return Usage_Error(QStringLiteral("unknown command: ") + command, data);
    // "--help check" and the like are refused rather than ignored.
    if (option && args.size() != 1)
        return Usage_Error(command + QStringLiteral(" takes no argument"), data);
    // check and build take --strict after their folder.
    const bool strict = (command == QLatin1String("check") || command == QLatin1String("build")) &&
                        args.size() == 3 && args[2] == QLatin1String("--strict");
    // With --strict removed, a correct check or build command has exactly two words for the test
    // below.
    if (strict)
        args.removeLast();
    // budget takes --json after its folder.
    const bool json = command == QLatin1String("budget") && args.size() == 3 &&
                      args[2] == QLatin1String("--json");
    // "check DIR --json" has three words and json false, so it is refused here.
    if (!option && args.size() != 2 && !json)
        return Usage_Error(command + (command == QLatin1String("dump")
                                          ? QStringLiteral(" takes one argument, an image file")
                                      : command == QLatin1String("budget")
                                          ? QStringLiteral(" takes a configuration folder and "
                                                           "--json at most")
                                          : QStringLiteral(" takes a configuration folder and "
                                                           "--strict at most")),
                           data);
    // The version goes to the output with exit status 0; like --help, it needs no configuration.
    if (command == QLatin1String("--version")) {
        Out(QStringLiteral("fabricor-cli ") + Software_Version + u'\n');
        return Exit_Ok;
    }
    if (option) {
        Out(Usage(data));
        return Exit_Ok;
    }
    // dump takes a file, not a folder, so it skips Configuration_Folder.
    if (command == QLatin1String("dump"))
        return Dump(args[1], texts);
    const QString folder = Configuration_Folder(args[1]);
    if (folder.isEmpty())
        return Exit_Failed;
    if (command == QLatin1String("budget"))
        return Budget(folder, json, texts);
    // Only check and build are left at this point, since the other commands have all returned.
    return command == QLatin1String("check") ? Check(folder, strict, texts)
                                             : Build(folder, strict, texts);
}
