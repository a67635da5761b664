#include "common/Staging_Folder.h"

#include "common/Atomic_Save.h"
#include "common/File_Access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name of a staging folder: ".fabricor-staging-<process>-<uuid>". The process that made it
// tells whether it may still be in use.
const QRegularExpression Staging_Name(
    QStringLiteral("^\\.fabricor-staging-([1-9][0-9]{0,9})-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-"
                   "[0-9a-f]{4}-[0-9a-f]{12}$"));

} // namespace

bool Rename_No_Replace(const QString& from, const QString& to, QString* error, bool sync_folders)
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                    QFile::encodeName(to).constData(), RENAME_NOREPLACE) == 0) {
        if (!sync_folders)
            return true;
        // The new name on disk as well, as far as the system can: the rename is done either way.
        const QString from_folder = QFileInfo(from).path();
        const QString to_folder = QFileInfo(to).path();
        Sync_Folder(to_folder);
        if (from_folder != to_folder)
            Sync_Folder(from_folder);
        return true;
    }
    if (error)
        *error = qt_error_string(errno);
    return false;
}

void Remove_Staging_Leftovers(const QString& parent)
{
    const QDir dir(parent);
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = Staging_Name.match(name);
        if (match.hasMatch() && Process_Gone(match.captured(1).toLongLong()))
            QDir(dir.filePath(name)).removeRecursively();
    }
}

Staging_Folder::Staging_Folder(const QString& parent) : Parent(parent)
{
    Remove_Staging_Leftovers(parent);
    const QString path = parent + QStringLiteral("/.fabricor-staging-") +
                         QString::number(::getpid()) + u'-' +
                         QUuid::createUuid().toString(QUuid::WithoutBraces);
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
