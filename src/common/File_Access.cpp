#include "common/File_Access.h"

#include "common/File_Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// The reason a file with these properties is not opened, or 0 when it may be.
int Refusal_Of(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return File_Text::Symbolic_Link;
    if (!S_ISREG(info.st_mode))
        return File_Text::Not_Regular_File;
    return 0;
}

} // namespace

Fault File_Fault(const File_Problem& problem)
{
    Fault fault;
    fault.Add_Words(QDir::toNativeSeparators(problem.Path) + QStringLiteral(": "));
    if (!problem.Reason_Parts.Parts.isEmpty())
        return fault.Add(problem.Reason_Parts);
    return problem.Reason == 0 ? fault.Add_Words(problem.Detail)
                               : fault.Add_Text(problem.Reason, {problem.Limit});
}

Program_File::~Program_File()
{
    if (Fd >= 0)
        ::close(Fd);
}

File_Read Program_File::Open(const QString& path, File_Problem* problem)
{
    Path = path;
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
    Fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) {
        if (errno == ELOOP)
            return Refuse_Reason(problem, path, File_Text::Symbolic_Link);
        return Refuse_System(problem, path, errno);
    }
    if (::fstat(Fd, &info) != 0)
        return Refuse_System(problem, path, errno);
    if (const int reason = Refusal_Of(info))
        return Refuse_Reason(problem, path, reason);
    Opened_Size = info.st_size;
    return File_Read::Read;
}

File_Read Program_File::Read(QByteArray& bytes, File_Problem* problem, int limit)
{
    bytes.clear();
    const auto too_large = [&] {
        Refuse_Reason(problem, Path, File_Text::Too_Large);
        if (problem)
            problem->Limit = limit;
        return File_Read::Refused;
    };
    if (Opened_Size > limit)
        return too_large();

    // One byte more than the size shows a file that grew while it was read.
    bytes.resize(qsizetype(Opened_Size) + 1);
    qsizetype total = 0;
    for (;;) {
        if (total == bytes.size())
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, qsizetype(limit) + 1));
        const ssize_t got = ::read(Fd, bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error_code = errno;
            bytes.clear();
            return Refuse_System(problem, Path, error_code);
        }
        if (got == 0)
            break;
        total += got;
        if (total > limit) {
            bytes.clear();
            return too_large();
        }
    }
    bytes.truncate(total);
    return File_Read::Read;
}

File_Problem Missing_File_Problem(const QString& path)
{
    return {path, 0, qt_error_string(ENOENT)};
}

File_Read Read_Program_File(const QString& path, QByteArray& bytes, File_Problem* problem,
                            int limit)
{
    bytes.clear();
    Program_File file;
    const File_Read opened = file.Open(path, problem);
    return opened == File_Read::Read ? file.Read(bytes, problem, limit) : opened;
}

bool Check_Write_Target(const QString& path, QString* error)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return true;
    // Whoever reports the failure names path.
    if (error)
        *error = qt_error_string(S_ISLNK(info.st_mode)   ? ELOOP
                                 : S_ISDIR(info.st_mode) ? EISDIR
                                                         : ENOTSUP);
    return false;
}

bool Check_Own_Folder(const QString& path, QString* error)
{
    const QString folder = QFileInfo(path).path();
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return true;
    if (error)
        *error = QDir::toNativeSeparators(folder) + QStringLiteral(": ") + qt_error_string(ELOOP);
    return false;
}

bool Is_Plain_File_Name(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(QChar(0));
}

bool Process_Gone(qint64 process)
{
    return process > 0 && process <= std::numeric_limits<pid_t>::max() && process != ::getpid() &&
           ::kill(pid_t(process), 0) != 0 && errno == ESRCH;
}
