#include "common/Staging_Folder.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

bool Rename_No_Replace(const QString& from, const QString& to, QString* error)
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                    QFile::encodeName(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (error)
        *error = qt_error_string(errno);
    return false;
}

Staging_Folder::Staging_Folder(const QString& parent) : Parent(parent)
{
    const QString path =
        parent + QStringLiteral("/.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        Folder = path;
    else
        Problem = qt_error_string(errno);
}

Staging_Folder::~Staging_Folder()
{
    if (Valid() && !Published)
        QDir(Folder).removeRecursively();
}

bool Staging_Folder::Publish(const QString& name, QString* error)
{
    Published = Rename_No_Replace(Folder, Parent + u'/' + name, error);
    return Published;
}
