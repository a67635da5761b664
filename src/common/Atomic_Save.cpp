#include "common/Atomic_Save.h"

#include "common/Deferred_Sync.h"
#include "common/File_Access.h"
#include "common/Os_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <vector>

namespace {

// The name of a file the save writes beside its target: "<target>.fabricor-<process>-<16 hex
// digits>.tmp". The process that made it tells whether it may still be in use.
const QRegularExpression
    Temporary_Name(QStringLiteral("^.+\\.fabricor-([1-9][0-9]{0,9})-[0-9a-f]{16}\\.tmp$"));

// Runs make(name) with fresh names beside target until one is not taken yet. False, with errno
// set, when make fails for another reason.
template <typename Make> bool With_Free_Name(const Os::Name& target, Os::Name& name, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name =
            Os::Append(target, ".fabricor-" + QByteArray::number(Os::Process_Id()) + '-' +
                                   QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                                       .rightJustified(16, '0') +
                                   ".tmp");
        if (make(name))
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

// One file on its way: its new content in Temporary until it is put in place, its previous
// content under Kept while a later file may still fail.
struct Pending {
    Os::Name Target;
    Os::Name Temporary;
    Os::Name Kept;
    bool Existed = false;
    bool Replaced = false;
};

} // namespace

bool Atomic_Save(std::span<const Save_File> files, QString* error, QString* failed_path)
{
    for (const Save_File& file : files) {
        // The program never writes what it would refuse to read.
        const bool too_large = file.Data.size() > Max_File_Size;
        if (too_large && error)
            *error = Os::Error_Text(EFBIG);
        if (too_large || !Check_Write_Target(file.Path, error)) {
            if (failed_path)
                *failed_path = file.Path;
            return false;
        }
    }
    for (const Save_File& file : files)
        Remove_Save_Leftovers(QFileInfo(file.Path).path());
    std::vector<Pending> pending(files.size());
    // Files of a folder not yet published are synced later, all together.
    std::vector<bool> deferred(files.size());
    for (size_t k = 0; k < files.size(); ++k)
        deferred[k] = Deferred_Sync::Defer(files[k].Path);

    // Takes back everything done so far and reports the file that failed with the reason.
    // A file whose previous content cannot be put back is the one the user must hear of: it is
    // reported in place of the failure that started the taking back.
    const auto fail = [&](size_t failed, int code) {
        for (size_t k = pending.size(); k-- > 0;) {
            const Pending& p = pending[k];
            if (!Os::Empty(p.Temporary))
                Os::Remove(p.Temporary);
            if (p.Replaced) {
                const bool undone =
                    Os::Empty(p.Kept) ? Os::Remove(p.Target) : Os::Replace(p.Kept, p.Target);
                if (!undone) {
                    failed = k;
                    code = errno;
                }
            } else if (!Os::Empty(p.Kept)) {
                Os::Remove(p.Kept);
            }
        }
        if (error)
            *error = Os::Error_Text(code);
        if (failed_path)
            *failed_path = files[failed].Path;
        return false;
    };

    // Every new content complete and on disk beside its file, with the mode the file will have.
    for (size_t k = 0; k < files.size(); ++k) {
        Pending& p = pending[k];
        p.Target = Os::Native(files[k].Path);
        Os::Info old;
        p.Existed = Os::Look(p.Target, old) && old.Type == Os::Kind::Regular;
        const bool owner_only = files[k].Mode == File_Mode::Owner_Only;
        const unsigned mode = owner_only ? 0600 : p.Existed ? old.Mode & 0777 : 0666;
        int fd = -1;
        if (!With_Free_Name(p.Target, p.Temporary, [&](const Os::Name& name) {
                fd = Os::Create_New(name, mode);
                return fd >= 0;
            }))
            return fail(k, errno);
        // The creation mode lost what the umask takes away; an existing file's mode is kept whole,
        // and a file for the owner alone is that whatever it replaces.
        bool written = (!p.Existed || owner_only || Os::Set_Mode(fd, mode)) &&
                       Os::Write_All(fd, files[k].Data) && (deferred[k] || Os::Sync(fd));
        int code = errno;
        if (!Os::Close(fd) && written) {
            written = false;
            code = errno;
        }
        if (!written)
            return fail(k, code);
    }

    // Then each put in place; a file that a later one may still fail after keeps its previous
    // content under a second name until all are in place.
    for (size_t k = 0; k < files.size(); ++k) {
        Pending& p = pending[k];
        if (p.Existed && k + 1 < files.size() &&
            !With_Free_Name(p.Target, p.Kept,
                            [&](const Os::Name& name) { return Os::Link(p.Target, name); }))
            return fail(k, errno);
        if (!Os::Replace(p.Temporary, p.Target))
            return fail(k, errno);
        p.Temporary.clear();
        p.Replaced = true;
    }
    for (const Pending& p : pending)
        if (!Os::Empty(p.Kept))
            Os::Remove(p.Kept);

    // The new names on disk too, folder by folder. A folder that cannot be synced leaves every
    // file with its new content, which a power loss may yet take back: that is reported.
    for (size_t k = 0; k < files.size(); ++k) {
        if (deferred[k] ||
            (k > 0 && QFileInfo(files[k].Path).path() == QFileInfo(files[k - 1].Path).path()))
            continue;
        if (!Sync_Folder(QFileInfo(files[k].Path).path())) {
            if (error)
                *error = Os::Error_Text(errno);
            if (failed_path)
                *failed_path = files[k].Path;
            return false;
        }
    }
    return true;
}

namespace {
thread_local Deferred_Sync* Deferring = nullptr;

} // namespace

Deferred_Sync::Deferred_Sync(const QString& folder)
    : Folder(QDir::cleanPath(folder)), Outer(Deferring)
{
    Deferring = this;
}

Deferred_Sync::~Deferred_Sync()
{
    Deferring = Outer;
}

bool Deferred_Sync::Defer(const QString& path)
{
    if (!Deferring || !QDir::cleanPath(path).startsWith(Deferring->Folder + u'/'))
        return false;
    Deferring->Files.append(QDir::cleanPath(path));
    return true;
}

bool Deferred_Sync::Sync(QString* error, QString* failed_path)
{
    const auto fail = [&](const QString& path) {
        if (error)
            *error = Os::Error_Text(errno);
        if (failed_path)
            *failed_path = path;
        return false;
    };
    // One pass of the whole file system first: the syncs one by one then find little left to do.
    Os::Sync_File_System(Os::Native(Folder));
    QStringList folders;
    QSet<QString> seen;
    for (const QString& file : Files) {
        if (!Os::Sync_File(Os::Native(file)))
            return fail(file);
        for (QString folder = QFileInfo(file).path();
             folder.startsWith(Folder) && !seen.contains(folder);
             folder = QFileInfo(folder).path()) {
            seen.insert(folder);
            folders.append(folder);
        }
    }
    if (!seen.contains(Folder))
        folders.append(Folder);
    for (const QString& folder : folders)
        if (!Sync_Folder(folder))
            return fail(folder);
    Files.clear();
    return true;
}

bool Sync_Folder(const QString& folder)
{
    return Os::Sync_Folder(Os::Native(folder));
}

void Remove_Save_Leftovers(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = Temporary_Name.match(name);
        if (!match.hasMatch())
            continue;
        const qint64 process = match.captured(1).toLongLong();
        if (!Os::Process_Gone(process))
            continue;
        const Os::Name path = Os::Native(dir.filePath(name));
        Os::Info info;
        if (Os::Look(path, info) && info.Type == Os::Kind::Regular)
            Os::Remove(path);
    }
}
