#include "common/Data_Folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

Data_Folder Portable_Data_Folder(const QString& program_folder)
{
    return {program_folder, QString(), true, false};
}

bool Is_Writable_Folder(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.fabricor-probe-XXXXXX"));
    return probe.open();
}

Data_Folder Locate_Data_Folder(const QString& executable_folder, const QString& installed_languages,
                               const QString& user_data_folder)
{
    // An installed program never writes beside itself, even when run by root; where the installed
    // layout is the program folder's own (Windows: LANGUAGE beside the program), only the right to
    // write there decides.
    const QString installed =
        QDir::cleanPath(QDir(executable_folder).absoluteFilePath(installed_languages));
    const QString beside = QDir::cleanPath(executable_folder + QStringLiteral("/LANGUAGE"));
    QString shipped;
    if (installed != beside && QFileInfo(installed).isDir())
        shipped = installed;
    else if (Is_Writable_Folder(executable_folder))
        return Portable_Data_Folder(executable_folder);
    else
        shipped = beside;

    const QString user = QDir::cleanPath(user_data_folder);
    return {user, shipped, false, !QFileInfo::exists(user)};
}

Data_Folder Locate_Data_Folder(const QString& executable_folder)
{
    return Locate_Data_Folder(executable_folder, QStringLiteral(FAB_INSTALLED_LANGUAGES),
                              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void Name_Application()
{
    QCoreApplication::setApplicationName(QStringLiteral("Fabricor"));
}
