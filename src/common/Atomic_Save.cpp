#include "common/Atomic_Save.h"

#include "common/Deferred_Sync.h"
#include "common/File_Access.h"
#include "common/Write_All.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The name of a file the save writes beside its target: "<target>.fabricor-<process>-<16 hex
// digits>.tmp". The process that made it tells whether it may still be in use.
const QRegularExpression
    Temporary_Name(QStringLiteral("^.+\\.fabricor-([1-9][0-9]{0,9})-[0-9a-f]{16}\\.tmp$"));

// Runs make(name) with fresh names beside target until one is not taken yet. False, with errno
// set, when make fails for another reason.
template <typename Make> bool With_Free_Name(const QByteArray& target, QByteArray& name, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".fabricor-" + QByteArray::number(::getpid()) + '-' +
               QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                   .rightJustified(16, '0') +
               ".tmp";
        if (make(name.constData()))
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
    QByteArray Target;
    QByteArray Temporary;
    QByteArray Kept;
    bool Existed = false;
    bool Replaced = false;
};

} // namespace

bool Write_All(int fd, const QByteArray& data)
{
    const char* at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

bool Atomic_Save(std::span<const Save_File> files, QString* error, QString* failed_path)
{
    for (const Save_File& file : files) {
        // The program never writes what it would refuse to read.
        const bool too_large = file.Data.size() > Max_File_Size;
        if (too_large && error)
            *error = qt_error_string(EFBIG);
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
            if (!p.Temporary.isEmpty())
                ::unlink(p.Temporary.constData());
            if (p.Replaced) {
                const int undone = p.Kept.isEmpty()
                                       ? ::unlink(p.Target.constData())
                                       : ::rename(p.Kept.constData(), p.Target.constData());
                if (undone != 0) {
                    failed = k;
                    code = errno;
                }
            } else if (!p.Kept.isEmpty()) {
                ::unlink(p.Kept.constData());
            }
        }
        if (error)
            *error = qt_error_string(code);
        if (failed_path)
            *failed_path = files[failed].Path;
        return false;
    };

    // Every new content complete and on disk beside its file, with the mode the file will have.
    for (size_t k = 0; k < files.size(); ++k) {
        Pending& p = pending[k];
        p.Target = QFile::encodeName(files[k].Path);
        struct stat old {};
        p.Existed = ::stat(p.Target.constData(), &old) == 0 && S_ISREG(old.st_mode);
        const bool owner_only = files[k].Mode == File_Mode::Owner_Only;
        const mode_t mode = owner_only ? 0600 : p.Existed ? old.st_mode & 0777 : 0666;
        int fd = -1;
        if (!With_Free_Name(p.Target, p.Temporary, [&](const char* name) {
                fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
                return fd >= 0;
            }))
            return fail(k, errno);
        // The creation mode lost what the umask takes away; an existing file's mode is kept whole,
        // and a file for the owner alone is that whatever it replaces.
        bool written = (!p.Existed || owner_only || ::fchmod(fd, mode) == 0) &&
                       Write_All(fd, files[k].Data) && (deferred[k] || ::fsync(fd) == 0);
        int code = errno;
        if (::close(fd) != 0 && written) {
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
            !With_Free_Name(p.Target, p.Kept, [&](const char* name) {
                return ::link(p.Target.constData(), name) == 0;
            }))
            return fail(k, errno);
        if (::rename(p.Temporary.constData(), p.Target.constData()) != 0)
            return fail(k, errno);
        p.Temporary.clear();
        p.Replaced = true;
    }
    for (const Pending& p : pending)
        if (!p.Kept.isEmpty())
            ::unlink(p.Kept.constData());

    // The new names on disk too, folder by folder. A folder that cannot be synced leaves every
    // file with its new content, which a power loss may yet take back: that is reported.
    for (size_t k = 0; k < files.size(); ++k) {
        if (deferred[k] ||
            (k > 0 && QFileInfo(files[k].Path).path() == QFileInfo(files[k - 1].Path).path()))
            continue;
        if (!Sync_Folder(QFileInfo(files[k].Path).path())) {
            if (error)
                *error = qt_error_string(errno);
            if (failed_path)
                *failed_path = files[k].Path;
            return false;
        }
    }
    return true;
}

namespace {
thread_local Deferred_Sync* Deferring = nullptr;

// Syncs the file at path; false with errno set.
bool Sync_File(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int code = errno;
    ::close(fd);
    errno = code;
    return synced;
}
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
            *error = qt_error_string(errno);
        if (failed_path)
            *failed_path = path;
        return false;
    };
#ifdef __linux__
    // One pass of the whole file system first: the syncs one by one then find little left to do.
    if (const int fd =
            ::open(QFile::encodeName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
#endif
    QStringList folders;
    QSet<QString> seen;
    for (const QString& file : Files) {
        if (!Sync_File(file))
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
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int code = errno;
    ::close(fd);
    errno = code;
    return synced;
}

void Remove_Save_Leftovers(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = Temporary_Name.match(name);
        if (!match.hasMatch())
            continue;
        const qint64 process = match.captured(1).toLongLong();
        if (!Process_Gone(process))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info {};
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.constData());
    }
}
