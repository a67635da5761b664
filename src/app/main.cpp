/*
 * Starts the configurator. The --version and --help answers go to the terminal before any window
 * opens. Otherwise it builds the application, the program's edges and the main window, then runs
 * the event loop. The edges are locals declared before the main window, so they are destroyed
 * after it. The program exits with status 1 when the main window does not own its program folder.
 */
#include "app/Stop_Signals.h"
#include "app/UFabricoreFirmWare.h"
#include "app/Version_Check.h"
#include "common/Clock.h"
#include "common/Data_Folder.h"
#include "common/Identity.h"
#include "common/UWidgets.h"
#include "device/Icmp_Echo.h"
#include "device/System_Program_Runner.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QScreen>
#include <QStyle>

#include <cstdio>
#include <cstring>

namespace {

const char* const Help =
    "Usage: Fabricor [--help | --version]\n"
    "\n"
    "The configurator of the CFX4410 converter (Modbus Slave / LoRaWAN - Converter): creates and\n"
    "edits its configurations, builds the device images and starts the updater.\n"
    "\n"
    "  --help     Shows this text and where the data are kept.\n"
    "  --version  Shows the program's version.\n"
    "\n"
    "The data (the settings Fabricor.xml, the configurations in PROJECTS, the languages in\n"
    "LANGUAGE, the firmware in MASTER and the updater Ethernet_Update.exe) lie next to the\n"
    "program while its folder can be written, otherwise in the user's data folder.\n";

// Compares whole arguments exactly, from argv[1] on, so "--help=x" or "--HELP" does not match and
// argv[0], the program's path, is never tested.
bool Has_Argument(int argc, char** argv, const char* argument)
{
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], argument) == 0)
            return true;
    }
    return false;
}

void Print(const QString& text)
{
    // The local 8-bit encoding lets the terminal show non-ASCII folder paths.
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

// The answer to --help: the usage, then where this program keeps its data.
int Show_Help(int argc, char** argv)
{
    // applicationDirPath needs an application object; a QCoreApplication gives one without opening
    // a display.
    const QCoreApplication app(argc, argv);
    const Data_Folder data = Locate_Data_Folder(QCoreApplication::applicationDirPath());
    Print(QString::fromLatin1(Help));
    Print(QStringLiteral("\nData folder: ") + QDir::toNativeSeparators(data.Program_Folder) +
          u'\n');
    // The languages line is printed only when Locate_Data_Folder reported a shipped language
    // folder.
    if (!data.Shipped_Language_Folder.isEmpty())
        Print(QStringLiteral("Languages installed in: ") +
              QDir::toNativeSeparators(data.Shipped_Language_Folder) + u'\n');
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Name_Application();
    // Answers on the terminal come before anything that would open a window.
    if (Has_Argument(argc, argv, "--version")) {
        Print(QStringLiteral("Fabricor ") + Software_Version + u'\n');
        return 0;
    }
    // --version is tested first, so with both options only the version is printed.
    if (Has_Argument(argc, argv, "--help") || Has_Argument(argc, argv, "-h"))
        return Show_Help(argc, argv);

    QApplication app(argc, argv);
    Catch_Stop_Signals();
    QGuiApplication::setDesktopFileName(QStringLiteral("fabricor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("fabricor")));

    // The program's edges: the real boxes, echo requests, updater runner, version service,
    // desktop links, file dialogs and the clock. They outlive every window.
    Qt_Message_Box boxes;
    System_Echo_Client echo;
    System_Program_Runner runner;
    Http_Version_Source version(Maker_Host);
    Desktop_Url_Opener urls;
    Qt_File_Chooser chooser;
    Qt_Clock clock;
    // Edges holds these objects by reference, and they stay alive until main returns.
    const Edges edges{boxes, echo, runner, version, urls, chooser, clock};

    TFFabricoreFirmWare main_window(Locate_Data_Folder(QCoreApplication::applicationDirPath()),
                                    edges);
    // The exit comes before the window is shown or any stop signal is handled.
    if (!main_window.Owns_Program_Folder())
        return 1;
    On_Stop_Signals(main_window, [&main_window] { main_window.Close_Program(); });
    // Centres the window's current size within the primary screen's available area.
    main_window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                main_window.size(),
                                                app.primaryScreen()->availableGeometry()));
    main_window.show();
    return app.exec();
}
