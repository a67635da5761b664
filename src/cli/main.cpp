// fabricor-cli: the update step's checks and image build for scripts and batch work, on the same
// logic as the configurator.

#include "app/AppState.h"
#include "common/Data_Folder.h"
#include "common/Identity.h"
#include "device/Bank_Images.h"
#include "device/Device_Update_Step.h"
#include "device/Image_Dump.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// One exit status per kind of outcome.
constexpr int Exit_Ok = 0;
constexpr int Exit_Failed = 1; // the configuration or the file fails, or is missing
constexpr int Exit_Usage = 2;  // the command line is wrong

const char* const Help =
    "Usage: fabricor-cli COMMAND ARGUMENT\n"
    "\n"
    "Commands:\n"
    "  check DIR    Checks the configuration folder DIR as the update step does, without\n"
    "               writing anything: the enabled uplink rules against the maximum payload size\n"
    "               stored in its ParGen.xml, and everything that would keep build from building\n"
    "               the images (files that cannot be read, a rules file without its lists, a key\n"
    "               longer than its field, more than 256 enabled rules in a list).\n"
    "  build DIR    Checks DIR, builds the parameter and LoRaWAN images from its ParGen.xml and\n"
    "               LoRaWAN_SetAccess.xml and writes DIR/bin/bank1.bin and DIR/bin/bank2.bin,\n"
    "               exactly as the update step does before it opens the update dialog.\n"
    "  dump FILE    Prints the fields of a bank1.bin or bank2.bin file: the header, the used rule\n"
    "               entries and whether the checksum of the parameter image holds.\n"
    "  --help       Shows this text.\n"
    "  --version    Shows the program's version.\n"
    "\n"
    "Exit status:\n"
    "  0  all is well.\n"
    "  1  the configuration or the file fails, or is missing; the message on the error output is\n"
    "     the one the configurator shows, or says what is wrong with the file. dump prints the\n"
    "     fields of an image whose checksum does not hold and exits with 1.\n"
    "  2  the command line is wrong: an unknown command or a missing or surplus argument.\n";

void Out(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}
void Err(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// The help, and where the configurator of this tool's installation keeps its configurations.
QString Usage(const Data_Folder& data)
{
    return QString::fromLatin1(Help) +
           QStringLiteral("\nConfigurations made with the configurator lie in: ") +
           QDir::toNativeSeparators(data.Program_Folder + QStringLiteral("/PROJECTS")) + u'\n';
}

// One line saying what is wrong with the command line, then the usage.
int Usage_Error(const QString& what, const Data_Folder& data)
{
    Err(QStringLiteral("fabricor-cli: ") + what);
    std::fputs(Usage(data).toLocal8Bit().constData(), stderr);
    return Exit_Usage;
}

// A state whose active configuration is the folder dir, so the update step's logic finds its
// files where the configurator would.
bool Configuration_State(AppState& state, const QString& dir)
{
    const QFileInfo info(dir);
    if (!info.isDir()) {
        Err(QStringLiteral("fabricor-cli: no configuration folder: ") + dir);
        return false;
    }
    state.Active_Conf_Folder = QDir::fromNativeSeparators(info.absoluteFilePath());
    state.Active_Conf_Name = info.fileName();
    state.Set_Files();
    return true;
}

int Check(AppState& state)
{
    Bin_Images images;
    if (const std::optional<QString> error = Check_Update(state, images)) {
        Err(*error);
        return Exit_Failed;
    }
    Out(QStringLiteral("%1: the rules conform to the maximum payload size and the images can be "
                       "built\n")
            .arg(QDir::toNativeSeparators(state.Active_Conf_Folder)));
    return Exit_Ok;
}

int Build(AppState& state)
{
    Bin_Images images;
    if (const std::optional<QString> error = Prepare_Update(state, images)) {
        Err(*error);
        return Exit_Failed;
    }
    for (const char* name : {"bank1.bin", "bank2.bin"})
        Out(QDir::toNativeSeparators(state.Files.Bin_Folder + u'/' + QLatin1String(name)) + u'\n');
    return Exit_Ok;
}

int Dump(const QString& path)
{
    QByteArray image;
    QString text;
    QString error;
    if (!Read_Image_File(path, image, &error)) {
        Err(QStringLiteral("fabricor-cli: %1: %2").arg(path, error));
        return Exit_Failed;
    }
    switch (Describe_Image(image, text, &error)) {
    case Image_Verdict::Sound:
        Out(text);
        return Exit_Ok;
    case Image_Verdict::Faulty:
        Out(text);
        break;
    case Image_Verdict::Not_An_Image:
        break;
    }
    Err(QStringLiteral("fabricor-cli: %1: %2").arg(path, error));
    return Exit_Failed;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's own remarks (about the locale, say) are not this tool's output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    Name_Application();
    QCoreApplication app(argc, argv);
    // The same data folder as the configurator's.
    const Data_Folder data = Locate_Data_Folder(app.applicationDirPath());
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage_Error(QStringLiteral("no command given"), data);
    const QString command = args[0];
    const bool option = command == QLatin1String("--help") || command == QLatin1String("-h") ||
                        command == QLatin1String("--version");
    const QStringList commands{"check", "build", "dump"};
    if (!option && !commands.contains(command))
        return Usage_Error(QStringLiteral("unknown command: ") + command, data);
    if (option && args.size() != 1)
        return Usage_Error(command + QStringLiteral(" takes no argument"), data);
    if (!option && args.size() != 2)
        return Usage_Error(command + (command == QLatin1String("dump")
                                          ? QStringLiteral(" takes one argument, an image file")
                                          : QStringLiteral(" takes one argument, a configuration "
                                                           "folder")),
                           data);
    if (command == QLatin1String("--version")) {
        Out(QStringLiteral("fabricor-cli ") + Software_Version + u'\n');
        return Exit_Ok;
    }
    if (option) {
        Out(Usage(data));
        return Exit_Ok;
    }
    if (command == QLatin1String("dump"))
        return Dump(args[1]);

    AppState state(data.Program_Folder, data.Shipped_Language_Folder);
    if (!Configuration_State(state, args[1]))
        return Exit_Failed;
    return command == QLatin1String("check") ? Check(state) : Build(state);
}
