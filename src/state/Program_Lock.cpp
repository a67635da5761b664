#include "state/Program_Lock.h"

#include "common/File_Access.h"
#include "common/Os_File.h"
#include "state/Program_Lock_Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString Lock_File_Name = QStringLiteral("Fabricor.lock");
const QString Projects_Folder_Name = QStringLiteral("PROJECTS");

// A program that is taking the lock has created the file and not yet written it: a lock found
// empty or unreadable is read again after this pause before it counts as left behind.
constexpr unsigned long Writer_Pause_Ms = 200;

// Removes the lock file at path when no process holds it: every holder keeps a file lock on it
// while it runs, so a file lock taken here means that its holder has ended (or that it was never
// a lock of this program). False when a process holds it, or when the file system cannot tell.
bool Remove_When_Not_Held(const QString& path)
{
#ifdef _WIN32
    // A holder keeps the file open without letting it be deleted: a deletion that succeeds finds
    // it free.
    return Os::Remove(Os::Native(path)) || errno == ENOENT;
#else
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT; // gone meanwhile: free
    bool removed = false;
    struct stat held = {};
    struct stat named = {};
    // The file is removed only while it is still the one that was found free: another program
    // may have replaced it with its own lock meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        ::lstat(name.constData(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
#endif
}

// Why a lock file cannot be made at path, in the system's words: the creation done once more as
// the lock does it, and undone.
QString Creation_Reason(const QString& path)
{
    const Os::Name name = Os::Native(path);
    const int fd = Os::Create_New(name, 0644);
    if (fd < 0)
        return Os::Error_Text(errno);
    const QByteArray content = QByteArray::number(Os::Process_Id()) + "\nFabricor\n" +
                               QSysInfo::machineHostName().toUtf8() + '\n';
    const bool written = Os::Write_All(fd, content);
    const int write_error = errno;
    const bool closed = Os::Close(fd);
    const int close_error = errno;
    Os::Remove(name);
    if (!written)
        return Os::Error_Text(write_error);
    if (!closed)
        return Os::Error_Text(close_error);
    return Os::Error_Text(EIO);
}

} // namespace

Program_Lock::Program_Lock(const QString& program_folder)
    : Folder(program_folder), Path(program_folder + u'/' + Lock_File_Name), Lock(Path)
{
    // A lock is taken over only from a program that no longer runs, never for its age alone.
    Lock.setStaleLockTime(0);
}

std::optional<Fault> Program_Lock::Acquire()
{
    if (Lock.isLocked())
        return std::nullopt;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (Lock.tryLock(0))
            return std::nullopt;
        if (Lock.error() != QLockFile::LockFailedError)
            return Not_Created_Fault();
        qint64 pid = 0;
        QString host;
        QString program;
        bool readable = Lock.getLockInfo(&pid, &host, &program);
        if (!readable) {
            QThread::msleep(Writer_Pause_Ms);
            readable = Lock.getLockInfo(&pid, &host, &program);
            if (readable)
                continue; // its writer has finished: QLockFile judges it now
        }
        // QLockFile judges a lock of this host by its process; the others by the file lock.
        const bool foreign = readable && !host.isEmpty() && host != QSysInfo::machineHostName();
        if (!(readable && !foreign) && Remove_When_Not_Held(Path))
            continue;
        return Held_Fault();
    }
    return Held_Fault();
}

std::optional<Fault> Program_Lock::Held_Fault()
{
    using namespace Program_Lock_Text;
    Fault fault(Already_Running);
    fault.Add_Words(QDir::toNativeSeparators(Folder) + u'\n')
        .Add_Text(Lock_File)
        .Add_Words(QDir::toNativeSeparators(Path) + u'\n');
    qint64 pid = 0;
    QString host;
    QString program;
    if (!Lock.getLockInfo(&pid, &host, &program))
        return fault.Add_Text(Names_No_Holder);
    fault.Add_Text(Held_By_Process, {static_cast<int>(pid)});
    if (!host.isEmpty())
        fault.Add_Text(Host).Add_Words(host);
    if (!program.isEmpty())
        fault.Add_Text(Program).Add_Words(program);
    return fault;
}

std::optional<Fault> Program_Lock::Not_Created_Fault()
{
    return Fault(Program_Lock_Text::Not_Created).Add(File_Fault({Path, 0, Creation_Reason(Path)}));
}

QString Program_Folder_Of_Configuration(const QString& configuration_folder)
{
    const QFileInfo folder(configuration_folder);
    return Program_Folder_Of_Projects(folder.absolutePath());
}

QString Program_Folder_Of_Projects(const QString& projects_folder)
{
    const QFileInfo folder(projects_folder);
    if (folder.fileName() != Projects_Folder_Name)
        return {};
    return folder.absolutePath();
}
