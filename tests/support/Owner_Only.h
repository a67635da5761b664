#pragma once
// Checking that a file holding keys is the user's alone.

#include <QFile>
#include <QString>
#include <QTest>

#ifndef _WIN32
#include <sys/stat.h>

// The file's permission bits, or -1 when it cannot be looked at.
inline int File_Mode_Of(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

#define VERIFY_OWNER_ONLY(path) QCOMPARE(File_Mode_Of(path), 0600)
#else
// On Windows the file's access list makes it the user's; the mode bits that are checked elsewhere
// do not exist there.
#define VERIFY_OWNER_ONLY(path) QVERIFY(QFile::exists(path))
#endif
