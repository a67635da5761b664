/*
 * Creates a uniquely named hidden folder beside its destination, lets the caller fill it, then
 * renames it into place without replacing anything. If that rename never succeeds, the destructor
 * removes the folder. Each new staging folder first sweeps its parent for folders left by
 * processes that no longer run, recognising them by the process number in their name. Publish goes
 * through Rename_No_Replace, which afterwards syncs the folders involved so the new name reaches
 * the disk.
 */
#include "common/Staging_Folder.h"

#include "common/Atomic_Save.h"
#include "common/File_Access.h"
#include "common/Os_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>

namespace {

// The name of a staging folder: ".fabricor-staging-<process>-<uuid>". The process that made it
// tells whether it may still be in use.
const QRegularExpression Staging_Name(
    QStringLiteral("^\\.fabricor-staging-([1-9][0-9]{0,9})-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-"
                   "[0-9a-f]{4}-[0-9a-f]{12}$"));

} // namespace

bool Rename_No_Replace(const QString& from, const QString& to, QString* error, bool sync_folders)
{
    if (Os::Rename_No_Replace(Os::Native(from), Os::Native(to))) {
        if (!sync_folders)
            return true;
        // The new name on disk as well, as far as the system can: the rename is done either way.
        const QString from_folder = QFileInfo(from).path();
        const QString to_folder = QFileInfo(to).path();
        Sync_Folder(to_folder);
        // A rename within one folder syncs that folder only once.
        if (from_folder != to_folder)
            Sync_Folder(from_folder);
        return true;
    }
    if (error)
        *error = Os::Error_Text(errno);
    return false;
}

void Remove_Staging_Leftovers(const QString& parent)
{
    const QDir dir(parent);
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = Staging_Name.match(name);
        // The captured number has at most ten digits, so it fits a long long; a folder whose
        // process still runs is left alone.
        if (match.hasMatch() && Os::Process_Gone(match.captured(1).toLongLong()))
            QDir(dir.filePath(name)).removeRecursively();
    }
}

Staging_Folder::Staging_Folder(const QString& parent) : Parent(parent)
{
    Remove_Staging_Leftovers(parent);
    // The process id lets a later sweep tell a live folder from a leftover, and the uuid keeps two
    // folders of one process apart; process 4321 gives ".fabricor-staging-4321-<uuid>".
    const QString path = parent + QStringLiteral("/.fabricor-staging-") +
                         QString::number(Os::Process_Id()) + u'-' +
                         QUuid::createUuid().toString(QUuid::WithoutBraces);
    // On failure Folder stays empty, so Valid() is false and the destructor removes nothing.
    if (Os::Make_Folder(Os::Native(path)))
        Folder = path;
    else
        Problem = Os::Error_Text(errno);
}

Staging_Folder::~Staging_Folder()
{
    if (Valid() && !Published)
        QDir(Folder).removeRecursively();
}

bool Staging_Folder::Publish(const QString& name, QString* error)
{
    // Published follows this attempt, so after a failed rename the destructor still removes the
    // staged folder.
    Published = Rename_No_Replace(Folder, Parent + u'/' + name, error);
    return Published;
}
