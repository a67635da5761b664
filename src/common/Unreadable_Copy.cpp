#include "common/Unreadable_Copy.h"

#include "common/File_Access.h"
#include "common/File_Texts.h"
#include "common/Os_File.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace {

// The n-th name the copy may take: the first as it is, the next ones with "-n".
Os::Name Candidate(const Os::Name& first, int n)
{
    return n == 1 ? first : Os::Append(first, '-' + QByteArray::number(n));
}

// Writes bytes into a new file name (never an existing one) with mode, synced to disk. False
// with errno set: EEXIST when name is taken.
bool Write_New_File(const Os::Name& name, const QByteArray& bytes, unsigned mode)
{
    // Private while being written: the content may hold keys.
    const int fd = Os::Create_New(name, 0600);
    if (fd < 0)
        return false;
    bool written = Os::Write_All(fd, bytes) && Os::Set_Mode(fd, mode) && Os::Sync(fd);
    int code = errno;
    if (!Os::Close(fd) && written) {
        written = false;
        code = errno;
    }
    if (!written) {
        Os::Remove(name);
        errno = code;
    }
    return written;
}

Fault Not_Kept(const QString& path, int code)
{
    return Fault(File_Text::Not_Kept).Add(File_Fault({path, 0, Os::Error_Text(code)}));
}

} // namespace

QString Unreadable_Copy_Path(const QString& path, const QDateTime& now)
{
    return path + QStringLiteral(".unreadable-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

std::optional<Fault> Keep_Unreadable_Copy(const QString& path, QString& kept, const QDateTime& now)
{
    kept.clear();
    const Os::Name name = Os::Native(path);
    Os::Info info;
    if (!Os::Look(name, info))
        return errno == ENOENT ? std::nullopt : std::optional(Not_Kept(path, errno));

    const Os::Name first = Os::Native(Unreadable_Copy_Path(path, now));
    constexpr int Most_Copies = 1000;
    // The same file under a second name: its bytes and mode exactly, whatever it is and even
    // when the program may not read it.
    int code = 0;
    for (int n = 1; n <= Most_Copies; ++n) {
        const Os::Name copy = Candidate(first, n);
        if (Os::Link(name, copy)) {
            kept = Os::From_Native(copy);
            return std::nullopt;
        }
        code = errno;
        if (code != EEXIST)
            break;
    }
    if (code == EEXIST || info.Type != Os::Kind::Regular)
        return Not_Kept(path, code);

    // A file system without second names: a copy of the bytes with the file's mode.
    QByteArray bytes;
    File_Problem problem;
    if (Read_Program_File(path, bytes, &problem) != File_Read::Read)
        return Fault(File_Text::Not_Kept).Add(File_Fault(problem));
    for (int n = 1; n <= Most_Copies; ++n) {
        const Os::Name copy = Candidate(first, n);
        if (Write_New_File(copy, bytes, info.Mode)) {
            kept = Os::From_Native(copy);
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
