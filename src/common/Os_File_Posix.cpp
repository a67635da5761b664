/*
 * Implements the Os calls with POSIX system calls on byte-encoded names, so each failing call
 * leaves the system's own errno as its reason. Looks and opens do not follow a final symbolic
 * link, descriptors are opened close-on-exec, and reads and writes retry calls that a signal
 * interrupted.
 */
#include "common/Os_File.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace Os {

namespace {

Kind Kind_Of(mode_t mode)
{
    if (S_ISLNK(mode))
        return Kind::Link;
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISDIR(mode))
        return Kind::Folder;
    return Kind::Other;
}

void Fill(const struct stat& from, Info& info)
{
    info.Type = Kind_Of(from.st_mode);
    info.Size = from.st_size;
    // The mask 07777 keeps the permission, set-id and sticky bits and drops the file-type bits,
    // which Kind_Of has already read.
    info.Mode = from.st_mode & 07777;
    info.Device = from.st_dev;
    info.Identity = from.st_ino;
}

} // namespace

Name Native(const QString& path)
{
    return QFile::encodeName(path);
}

QString From_Native(const Name& name)
{
    return QFile::decodeName(name);
}

Name Append(const Name& name, const QByteArray& suffix)
{
    return name + suffix;
}

bool Look(const Name& name, Info& info)
{
    struct stat st {};
    // Uses lstat rather than stat, so a final link is reported as Link and not as what it leads
    // to.
    if (::lstat(name.constData(), &st) != 0)
        return false;
    Fill(st, info);
    return true;
}

bool Look(int fd, Info& info)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    Fill(st, info);
    return true;
}

int Open_Read(const Name& name)
{
    // O_NOFOLLOW makes a final link fail with ELOOP. O_NONBLOCK lets the open of a FIFO return at
    // once when no writer has it open.
    return ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

int Create_New(const Name& name, unsigned mode)
{
    // O_EXCL with O_CREAT fails with EEXIST when anything has the name, even a link that leads
    // nowhere. The mode given here is narrowed by the umask, while Set_Mode applies a mode
    // unchanged.
    return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode));
}

bool Set_Mode(int fd, unsigned mode)
{
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
}

bool Write_All(int fd, const QByteArray& data)
{
    const char* at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes is given EIO as its reason, so the loop ends instead of retrying
        // forever.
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

qint64 Read(int fd, char* into, qint64 size)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, static_cast<size_t>(size));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool Sync(int fd)
{
    return ::fsync(fd) == 0;
}

bool Close(int fd)
{
    return ::close(fd) == 0;
}

bool Remove(const Name& name)
{
    return ::unlink(name.constData()) == 0;
}

bool Link(const Name& existing, const Name& second)
{
    return ::link(existing.constData(), second.constData()) == 0;
}

bool Replace(const Name& from, const Name& to)
{
    return ::rename(from.constData(), to.constData()) == 0;
}

bool Rename_No_Replace(const Name& from, const Name& to)
{
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
}

bool Make_Folder(const Name& name)
{
    return ::mkdir(name.constData(), 0777) == 0;
}

bool Sync_File(const Name& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    // errno is saved before close, so a failed fsync keeps its own reason.
    const int code = errno;
    ::close(fd);
    errno = code;
    return synced;
}

void Sync_File_System(const Name& folder)
{
#ifdef __linux__
    if (const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
#else
    (void)folder;
#endif
}

bool Sync_Folder(const Name& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened for lack of permission cannot be synced, so the result is
    // true. An fsync that gives EINVAL, from a file system that cannot sync folders, also counts
    // as synced.
    if (fd < 0)
        return errno == EACCES;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int code = errno;
    ::close(fd);
    errno = code;
    return synced;
}

qint64 Process_Id()
{
    return ::getpid();
}

bool Process_Gone(qint64 process)
{
    // Signal 0 only checks the number. ESRCH means no such process, while EPERM (a process of
    // another user) leaves it counted as running. The pid_t bound keeps the cast from wrapping to
    // another number.
    return process > 0 && process <= std::numeric_limits<pid_t>::max() && process != ::getpid() &&
           ::kill(pid_t(process), 0) != 0 && errno == ESRCH;
}

QString Error_Text(int code)
{
    return qt_error_string(code);
}

} // namespace Os
