#pragma once
// What is not a regular file, made for the cases that check that a reader or writer refuses it.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#ifndef _WIN32
#include <sys/stat.h>
#endif

// Makes at path what kind names: "fifo", "link" (a symbolic link to target) or "folder"; false
// when that fails or the system has no such thing.
inline bool Make_Not_A_File(const QString& kind, const QString& path, const QString& target)
{
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
#ifdef _WIN32
    Q_UNUSED(target);
    return false;
#else
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    return QFile::link(target, path);
#endif
}

// In a test function: makes it, or skips the case where the system has no such thing (Windows has
// no FIFOs, and no symbolic links that a user may make).
#ifdef _WIN32
#define MAKE_NOT_A_FILE(kind, path, target)                                                        \
    do {                                                                                           \
        if ((kind) != QLatin1String("folder"))                                                     \
            QSKIP("Windows has no FIFOs, and no symbolic links that a user may make");             \
        QVERIFY(Make_Not_A_File(kind, path, target));                                              \
    } while (false)
#else
#define MAKE_NOT_A_FILE(kind, path, target) QVERIFY(Make_Not_A_File(kind, path, target))
#endif
