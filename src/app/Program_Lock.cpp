#include "app/Program_Lock.h"

Program_Lock::Program_Lock(const QString& program_folder)
    : Lock(program_folder + QStringLiteral("/Fabricor.lock"))
{
    // A lock is taken over only from a program that no longer runs, never for its age alone.
    Lock.setStaleLockTime(0);
}

bool Program_Lock::Acquire()
{
    return Lock.tryLock(0) || Lock.error() != QLockFile::LockFailedError;
}
