#include "app/UFabricoreFirmWare.h"
#include "common/Identity.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(Software_Code);

    TFFabricoreFirmWare main_window(QCoreApplication::applicationDirPath());
    main_window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                main_window.size(),
                                                app.primaryScreen()->availableGeometry()));
    main_window.show();
    return app.exec();
}
