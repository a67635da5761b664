#include "common/Unreadable_Copy.h"

#include "common/File_Access.h"
#include "common/File_Texts.h"
#include "common/Write_All.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The n-th name the copy may take: the first as it is, the next ones with "-n".
QByteArray Candidate(const QByteArray& first, int n)
{
    return n == 1 ? first : first + '-' + QByteArray::number(n);
}

// Writes bytes into a new file name (never an existing one) with mode, synced to disk. False
// with errno set: EEXIST when name is taken.
bool Write_New_File(const char* name, const QByteArray& bytes, mode_t mode)
{
    // Private while being written: the content may hold keys.
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool written = Write_All(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (!written) {
        ::unlink(name);
        errno = code;
    }
    return written;
}

Fault Not_Kept(const QString& path, int code)
{
    return Fault(File_Text::Not_Kept).Add(File_Fault({path, 0, qt_error_string(code)}));
}

} // namespace

QString Unreadable_Copy_Path(const QString& path, const QDateTime& now)
{
    return path + QStringLiteral(".unreadable-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

std::optional<Fault> Keep_Unreadable_Copy(const QString& path, QString& kept, const QDateTime& now)
{
    kept.clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(Not_Kept(path, errno));

    const QByteArray first = QFile::encodeName(Unreadable_Copy_Path(path, now));
    constexpr int Most_Copies = 1000;
    // The same file under a second name: its bytes and mode exactly, whatever it is and even
    // when the program may not read it.
    int code = 0;
    for (int n = 1; n <= Most_Copies; ++n) {
        const QByteArray copy = Candidate(first, n);
        if (::link(name.constData(), copy.constData()) == 0) {
            kept = QFile::decodeName(copy);
            return std::nullopt;
        }
        code = errno;
        if (code != EEXIST)
            break;
    }
    if (code == EEXIST || !S_ISREG(info.st_mode))
        return Not_Kept(path, code);

    // A file system without second names: a copy of the bytes with the file's mode.
    QByteArray bytes;
    File_Problem problem;
    if (Read_Program_File(path, bytes, &problem) != File_Read::Read)
        return Fault(File_Text::Not_Kept).Add(File_Fault(problem));
    for (int n = 1; n <= Most_Copies; ++n) {
        const QByteArray copy = Candidate(first, n);
        if (Write_New_File(copy.constData(), bytes, info.st_mode & 07777)) {
            kept = QFile::decodeName(copy);
            return std::nullopt;
        }
        if (errno != EEXIST)
            return Not_Kept(path, errno);
    }
    return Not_Kept(path, EEXIST);
}

std::optional<Fault> Unreadable_File::Before_Write(const QString& path, const QDateTime& now)
{
    if (!Unreadable)
        return std::nullopt;
    if (auto fault = Keep_Unreadable_Copy(path, Kept, now))
        return fault;
    Unreadable = false;
    return std::nullopt;
}

std::optional<Fault> Unreadable_File::After_Write()
{
    if (Kept.isEmpty())
        return std::nullopt;
    const Fault note = Fault(File_Text::Kept_As).Add_Words(QDir::toNativeSeparators(Kept));
    Kept.clear();
    return note;
}
