// fabricor-cli: the update step's checks and image build for scripts and batch work, on the same
// logic as the configurator.

#include "app/AppState.h"
#include "device/Bank_Images.h"
#include "device/Device_Update_Step.h"
#include "device/Image_Dump.h"
#include "rules/Payload_Check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace {

constexpr int Exit_Ok = 0;
constexpr int Exit_Failed = 1;
constexpr int Exit_Usage = 2;

const char* const Help =
    "Usage: fabricor-cli COMMAND ARGUMENT\n"
    "\n"
    "Commands:\n"
    "  check DIR    Checks the enabled uplink rules of the configuration folder DIR against the\n"
    "               maximum payload size stored in its ParGen.xml, as the update step does.\n"
    "  build DIR    Checks DIR, builds the parameter and LoRaWAN images from its ParGen.xml and\n"
    "               LoRaWAN_SetAccess.xml and writes DIR/bin/bank1.bin and DIR/bin/bank2.bin,\n"
    "               exactly as the update step does before it opens the update dialog.\n"
    "  dump FILE    Prints the fields of a bank1.bin or bank2.bin file: the header, the used rule\n"
    "               entries and whether the checksum of the parameter image holds.\n"
    "  --help       Shows this text.\n"
    "\n"
    "Exit status: 0 when all is well, 1 when the configuration or the file fails (the message is\n"
    "the one the configurator shows), 2 when the command line is wrong.\n";

void Out(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}
void Err(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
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
    // The folder named on the command line is the user's choice, also through a link; inside it
    // the files are read and written by the program's rules.
    state.Active_Conf_Folder = QDir::fromNativeSeparators(info.canonicalFilePath());
    state.Active_Conf_Name = info.fileName();
    state.Set_Files();
    return true;
}

int Check(AppState& state)
{
    File_Problem problem;
    switch (Check_Config_LoraWAN(state.Files.Par_Gen, state.Files.Set_Access, &problem)) {
    case Payload_Check::Conforms:
        Out(QStringLiteral("%1: the rules conform to the maximum payload size\n")
                .arg(QDir::toNativeSeparators(state.Active_Conf_Folder)));
        return Exit_Ok;
    case Payload_Check::Not_Conforming:
        Err(state.Text(Update_Step_Text::Payload_Not_Conforming));
        return Exit_Failed;
    case Payload_Check::Unreadable:
        Err(state.Text(Update_Step_Text::Files_Unreadable) +
            File_Problem_Text(problem, state.Texts));
        return Exit_Failed;
    }
    return Exit_Failed;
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

int Dump(const AppState& state, const QString& path)
{
    QByteArray bytes;
    File_Problem problem{path, 0, qt_error_string(ENOENT)};
    if (Read_Program_File(path, bytes, &problem) != File_Read::Read) {
        Err(QStringLiteral("fabricor-cli: ") + File_Problem_Text(problem, state.Texts));
        return Exit_Failed;
    }
    QString text;
    QString error;
    if (!Describe_Image(bytes, text, &error)) {
        Err(QStringLiteral("fabricor-cli: %1: %2").arg(path, error));
        return Exit_Failed;
    }
    Out(text);
    return Exit_Ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 &&
        (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        Out(QString::fromLatin1(Help));
        return Exit_Ok;
    }
    const QStringList commands{"check", "build", "dump"};
    if (args.size() != 2 || !commands.contains(args[0])) {
        std::fputs(Help, stderr);
        return Exit_Usage;
    }
    AppState state(QDir::fromNativeSeparators(app.applicationDirPath()));
    if (args[0] == QLatin1String("dump"))
        return Dump(state, args[1]);
    if (!Configuration_State(state, args[1]))
        return Exit_Usage;
    return args[0] == QLatin1String("check") ? Check(state) : Build(state);
}
