#include "app/UFabricoreFirmWare.h"
#include "app/Version_Check.h"
#include "common/Identity.h"
#include "common/UWidgets.h"
#include "device/Icmp_Echo.h"
#include "device/Program_Runner.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // The program's edges: the real boxes, echo requests, updater runner, version service,
    // desktop links and file dialogs. They outlive every window.
    Qt_Message_Box boxes;
    System_Echo_Client echo;
    Posix_Program_Runner runner;
    Http_Version_Source version(Maker_Host);
    Desktop_Url_Opener urls;
    Qt_File_Chooser chooser;
    const Edges edges{boxes, echo, runner, version, urls, chooser};

    TFFabricoreFirmWare main_window(QCoreApplication::applicationDirPath(), edges);
    if (!main_window.Owns_Program_Folder())
        return 1;
    main_window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                main_window.size(),
                                                app.primaryScreen()->availableGeometry()));
    main_window.show();
    return app.exec();
}
