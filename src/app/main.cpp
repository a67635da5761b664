#include "app/UFabricoreFirmWare.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    TFFabricoreFirmWare main_window(QCoreApplication::applicationDirPath());
    if (!main_window.Owns_Program_Folder())
        return 1;
    main_window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                main_window.size(),
                                                app.primaryScreen()->availableGeometry()));
    main_window.show();
    return app.exec();
}
