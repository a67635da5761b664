#include "common/File_Access.h"

#include "texts/Text_Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a file descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : Fd(fd) {}
    ~Descriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return Fd; }

private:
    int Fd;
};

File_Read Refuse(File_Problem* problem, const QString& path, int reason, const QString& detail)
{
    if (problem)
        *problem = {path, reason, detail};
    return File_Read::Refused;
}

File_Read Refuse_Reason(File_Problem* problem, const QString& path, int reason)
{
    return Refuse(problem, path, reason, QString());
}

File_Read Refuse_System(File_Problem* problem, const QString& path, int error_code)
{
    return Refuse(problem, path, 0, qt_error_string(error_code));
}

// The reason a file with these properties is not read, or 0 when it may be.
int Refusal_Of(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return File_Access_Text::Symbolic_Link;
    if (!S_ISREG(info.st_mode))
        return File_Access_Text::Not_Regular_File;
    if (info.st_size > Max_File_Size)
        return File_Access_Text::Too_Large;
    return 0;
}

} // namespace

QString File_Problem_Text(const File_Problem& problem, const Text_Table& texts)
{
    const QString reason =
        problem.Reason == 0 ? problem.Detail : texts.Format(problem.Reason, Max_File_Size);
    return QDir::toNativeSeparators(problem.Path) + QStringLiteral(": ") + reason;
}

File_Read Read_Program_File(const QString& path, QByteArray& bytes, File_Problem* problem)
{
    bytes.clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return File_Read::Missing;
        return Refuse_System(problem, path, errno);
    }
    if (const int reason = Refusal_Of(info))
        return Refuse_Reason(problem, path, reason);

    // The name may have been given to something else since: open without following a link and
    // without waiting for a writer, then judge what was opened.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ELOOP)
            return Refuse_Reason(problem, path, File_Access_Text::Symbolic_Link);
        return Refuse_System(problem, path, errno);
    }
    if (::fstat(file.Get(), &info) != 0)
        return Refuse_System(problem, path, errno);
    if (const int reason = Refusal_Of(info))
        return Refuse_Reason(problem, path, reason);

    // One byte more than the size shows a file that grew while it was read.
    bytes.resize(qsizetype(info.st_size) + 1);
    qsizetype total = 0;
    for (;;) {
        if (total == bytes.size())
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, qsizetype(Max_File_Size) + 1));
        const ssize_t got = ::read(file.Get(), bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error_code = errno;
            bytes.clear();
            return Refuse_System(problem, path, error_code);
        }
        if (got == 0)
            break;
        total += got;
        if (total > Max_File_Size) {
            bytes.clear();
            return Refuse_Reason(problem, path, File_Access_Text::Too_Large);
        }
    }
    bytes.truncate(total);
    return File_Read::Read;
}

bool Check_Write_Target(const QString& path, QString* error)
{
    for (const QString& target : {path, QFileInfo(path).path()}) {
        struct stat info {};
        if (::lstat(QFile::encodeName(target).constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
            if (error)
                *error = QDir::toNativeSeparators(target) + QStringLiteral(": ") +
                         qt_error_string(ELOOP);
            return false;
        }
    }
    return true;
}

bool Is_Plain_File_Name(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(QChar(0));
}
