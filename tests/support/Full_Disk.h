#pragma once
// A disk that really fails, for the tests of everything the program writes. The work runs in a
// forked child process whose files cannot grow past a limit (RLIMIT_FSIZE, with SIGXFSZ ignored):
// every write that would pass it fails with EFBIG, "File too large", as a full disk fails with
// ENOSPC. No privileges are needed. As root the child can instead get a small tmpfs of its own,
// where the system's own "No space left on device" comes.
//
// The child shares nothing with the test but the files: the work reports back the text it
// returns, and the test checks that and the files in the parent.

#include <QByteArray>
#include <QString>
#include <QTest>
#include <functional>

// Skips the calling test function where no disk can be made to fill up.
#ifdef _WIN32
#define SKIP_WITHOUT_FULL_DISK()                                                                   \
    QSKIP("a disk that fills up is made with fork and a file size limit, which Windows lacks")
#else
#define SKIP_WITHOUT_FULL_DISK()                                                                   \
    do {                                                                                           \
    } while (false)
#endif

// Makes the calling process's files unable to grow past limit bytes, SIGXFSZ ignored; false when
// the system refuses. For a child about to start another program (QProcess's child modifier):
// the limit and the ignored signal carry over.
bool Limit_File_Size(qint64 limit);

// Runs work in a child whose files cannot grow past limit bytes; returns the text work returned,
// or a line starting "child:" when the child ended otherwise.
QByteArray Run_With_File_Limit(qint64 limit, const std::function<QByteArray()>& work);

// Runs work in a child that sees an empty tmpfs of size bytes mounted on folder (its own mount
// namespace; the parent sees nothing of it). The same result as above; a line starting "child:
// no tmpfs" when this cannot be done here (not root, or mounts refused).
QByteArray Run_On_Small_Tmpfs(const QString& folder, qint64 size,
                              const std::function<QByteArray()>& work);

// The reason a write past the file limit fails with.
QString File_Too_Large_Reason();
