#include "Full_Disk.h"

#include <QFile>

#include <cerrno>

#ifdef _WIN32

// Windows has neither fork nor a file size limit: the tests that need them skip
// (SKIP_WITHOUT_FULL_DISK) before they would call these.
bool Limit_File_Size(qint64)
{
    return false;
}

QByteArray Run_With_File_Limit(qint64, const std::function<QByteArray()>&)
{
    return "child: no fork here";
}

QByteArray Run_On_Small_Tmpfs(const QString&, qint64, const std::function<QByteArray()>&)
{
    return "child: no tmpfs";
}

QString File_Too_Large_Reason()
{
    return QStringLiteral("File too large");
}

#else

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Forks; the child runs prepare (a failure text ends it at once) and then work, and sends the
// text back through a pipe, after its length: a report that arrives whole counts, whatever the
// child's exit status (a tool watching the test may set one of its own).
QByteArray Run_In_Child(const std::function<QByteArray()>& prepare,
                        const std::function<QByteArray()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "child: no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "child: no fork";
    if (child == 0) {
        ::close(channel[0]);
        QByteArray report = prepare();
        if (report.isEmpty())
            report = work();
        report.prepend(QByteArray::number(report.size()) + '\n');
        for (qsizetype at = 0; at < report.size();) {
            const ssize_t n = ::write(channel[1], report.constData() + at,
                                      static_cast<size_t>(report.size() - at));
            if (n <= 0 && errno != EINTR)
                break;
            at += n > 0 ? n : 0;
        }
        // No exit handlers: the test's temporary folders belong to the parent.
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray received;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n > 0)
            received.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const qsizetype end_of_length = received.indexOf('\n');
    const QByteArray report = received.mid(end_of_length + 1);
    if (end_of_length < 0 || received.left(end_of_length).toLongLong() != report.size())
        return "child: ended abnormally (status " + QByteArray::number(status) + ")";
    return report;
}

} // namespace

bool Limit_File_Size(qint64 limit)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit files{};
    ::getrlimit(RLIMIT_FSIZE, &files);
    files.rlim_cur = static_cast<rlim_t>(limit);
    return ::setrlimit(RLIMIT_FSIZE, &files) == 0;
}

QByteArray Run_With_File_Limit(qint64 limit, const std::function<QByteArray()>& work)
{
    return Run_In_Child(
        [limit] { return Limit_File_Size(limit) ? QByteArray() : "child: no file limit"; }, work);
}

QByteArray Run_On_Small_Tmpfs(const QString& folder, qint64 size,
                              const std::function<QByteArray()>& work)
{
    return Run_In_Child(
        [folder, size]() -> QByteArray {
            const QByteArray options = "size=" + QByteArray::number(size);
            if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                        options.constData()) != 0)
                return "child: no tmpfs";
            return {};
        },
        work);
}

QString File_Too_Large_Reason()
{
    return qt_error_string(EFBIG);
}

#endif
