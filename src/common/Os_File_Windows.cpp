/*
 * Implements the Os calls with Win32 handles, which _open_osfhandle wraps as C runtime descriptors
 * so callers hold the same int descriptors as on POSIX; Handle_Of turns a descriptor back into its
 * handle. Failures pass through Failed or Errno_Of, which turn the Windows error into an errno
 * value, so callers judge and word reasons as elsewhere. Files are opened with
 * FILE_FLAG_OPEN_REPARSE_POINT, so a link is met as itself. A new file whose mode gives nothing to
 * group and others gets an access list naming the current user alone.
 */
#include "common/Os_File.h"

#include <QDir>

#include <aclapi.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <vector>
#include <windows.h>

namespace Os {

namespace {

// The errno value of a Windows error, so that callers judge reasons as on every other system.
int Errno_Of(DWORD error)
{
    // Several Windows errors fold into one errno value; for example, a sharing or lock violation
    // reads as EACCES, like a refused permission. Any error not listed becomes EIO, so the caller
    // always gets a value that Error_Text can word.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ENOTSUP;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
        return EINVAL;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_BUSY:
    case ERROR_DIR_NOT_EMPTY:
        return EBUSY;
    default:
        return EIO;
    }
}

bool Failed()
{
    // Reads GetLastError, so it must run right after the failing Win32 call. Its false result lets
    // callers write Call() || Failed().
    errno = Errno_Of(GetLastError());
    return false;
}

HANDLE Handle_Of(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Gives the file behind handle a protected access list with the current user alone.
bool Make_Private(HANDLE handle)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return Failed();
    DWORD size = 0;
    // This first call only reports the size that the user record needs. The buffer gets at least
    // one byte, so its data pointer is usable even when no size came back.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size ? size : 1);
    const bool known = GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!known)
        return Failed();
    PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;

    // A single entry gives the current user every right. PROTECTED_DACL_SECURITY_INFORMATION below
    // stops the file from inheriting the folder's entries, so no one else gains access through
    // them.
    EXPLICIT_ACCESSW access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = static_cast<LPWSTR>(user);
    PACL acl = nullptr;
    if (SetEntriesInAclW(1, &access, nullptr, &acl) != ERROR_SUCCESS)
        return Failed();
    const DWORD set = SetSecurityInfo(
        handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
        nullptr, nullptr, acl, nullptr);
    LocalFree(acl);
    // SetSecurityInfo returns its error instead of setting the last error, so its own value is
    // mapped.
    if (set != ERROR_SUCCESS) {
        errno = Errno_Of(set);
        return false;
    }
    return true;
}

// What the file behind handle is: a device or a pipe is neither a file nor a folder.
bool Fill(HANDLE handle, Info& info)
{
    BY_HANDLE_FILE_INFORMATION from{};
    if (!GetFileInformationByHandle(handle, &from))
        return Failed();
    const DWORD attributes = from.dwFileAttributes;
    // A reparse point counts as Link even when it is a folder. Only a disk file without the device
    // attribute is Regular, so a pipe or a console reads as Other.
    info.Type = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? Kind::Link
                : (attributes & FILE_ATTRIBUTE_DIRECTORY)   ? Kind::Folder
                : (attributes & FILE_ATTRIBUTE_DEVICE) || GetFileType(handle) != FILE_TYPE_DISK
                    ? Kind::Other
                    : Kind::Regular;
    // Size and file index each come as two 32-bit halves joined into 64 bits.
    info.Size = (qint64(from.nFileSizeHigh) << 32) | from.nFileSizeLow;
    info.Mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    info.Device = from.dwVolumeSerialNumber;
    info.Identity = (quint64(from.nFileIndexHigh) << 32) | from.nFileIndexLow;
    return true;
}

} // namespace

Name Native(const QString& path)
{
    // Slashes become backslashes and the text becomes UTF-16, so any name Qt can hold reaches
    // CreateFileW unchanged.
    return QDir::toNativeSeparators(path).toStdWString();
}

QString From_Native(const Name& name)
{
    return QDir::fromNativeSeparators(QString::fromStdWString(name));
}

Name Append(const Name& name, const QByteArray& suffix)
{
    // The suffix is read as Latin-1, which gives the same characters in UTF-16 for the ASCII
    // suffixes it takes.
    return name + QString::fromLatin1(suffix).toStdWString();
}

bool Look(const Name& name, Info& info)
{
    // The entry itself: a link (a reparse point) is opened as what it is, not followed.
    const HANDLE handle = CreateFileW(
        name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Failed();
    const bool known = Fill(handle, info);
    const int code = errno;
    CloseHandle(handle);
    errno = code;
    return known;
}

bool Look(int fd, Info& info)
{
    return Fill(Handle_Of(fd), info);
}

int Open_Read(const Name& name)
{
    const HANDLE handle = CreateFileW(
        name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Failed();
        return -1;
    }
    // The descriptor takes over the handle, so Close later closes both. When the C runtime cannot
    // take it, the handle is closed here and EMFILE is reported.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

int Create_New(const Name& name, unsigned mode)
{
    // Share mode 0 keeps every other open out while the file is held. CREATE_NEW fails with EEXIST
    // when anything has the name. WRITE_DAC and READ_CONTROL let Make_Private change the access
    // list through this handle.
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE | WRITE_DAC | READ_CONTROL, 0,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Failed();
        return -1;
    }
    // Mode 0600 gives 0600 & 077 == 0, so the file is made private, while 0644 keeps the default
    // access list. A file that cannot be made private is deleted, so no file with other rights
    // stays behind.
    if ((mode & 077) == 0 && !Make_Private(handle)) {
        const int code = errno;
        CloseHandle(handle);
        DeleteFileW(name.c_str());
        errno = code;
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        DeleteFileW(name.c_str());
        errno = EMFILE;
    }
    return fd;
}

bool Set_Mode(int fd, unsigned mode)
{
    // Short-circuits: a mode such as 0644 (0644 & 077 = 044) returns true without touching the
    // file.
    return (mode & 077) != 0 || Make_Private(Handle_Of(fd));
}

bool Write_All(int fd, const QByteArray& data)
{
    const HANDLE handle = Handle_Of(fd);
    const char* at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so data goes out in pieces of at most 1 GiB. A 2.5 GiB
        // buffer takes three calls, and a short write continues from where it stopped.
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 30));
        if (!WriteFile(handle, at, chunk, &written, nullptr))
            return Failed();
        // A write that moves no byte ends the loop with EIO instead of spinning.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

qint64 Read(int fd, char* into, qint64 size)
{
    DWORD got = 0;
    const DWORD chunk = DWORD(std::min<qint64>(size, 1 << 30));
    // Windows reports the end of a pipe or of a file as an error. Both become 0, the end, as read
    // returns on POSIX.
    if (!ReadFile(Handle_Of(fd), into, chunk, &got, nullptr)) {
        if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        Failed();
        return -1;
    }
    return got;
}

bool Sync(int fd)
{
    return FlushFileBuffers(Handle_Of(fd)) || Failed();
}

bool Close(int fd)
{
    return _close(fd) == 0;
}

bool Remove(const Name& name)
{
    return DeleteFileW(name.c_str()) || Failed();
}

bool Link(const Name& existing, const Name& second)
{
    // CreateHardLinkW takes the new name first, the reverse of this function's parameter order.
    return CreateHardLinkW(second.c_str(), existing.c_str(), nullptr) || Failed();
}

bool Replace(const Name& from, const Name& to)
{
    // Without MOVEFILE_COPY_ALLOWED, a move to another volume fails with ERROR_NOT_SAME_DEVICE,
    // which becomes EXDEV, instead of copying the file.
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           Failed();
}

bool Rename_No_Replace(const Name& from, const Name& to)
{
    // Without MOVEFILE_REPLACE_EXISTING, an existing target makes the move fail with
    // ERROR_ALREADY_EXISTS, which Errno_Of turns into EEXIST.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) || Failed();
}

bool Make_Folder(const Name& name)
{
    return CreateDirectoryW(name.c_str(), nullptr) || Failed();
}

bool Sync_File(const Name& name)
{
    // Windows flushes a file through a handle that may write it.
    const HANDLE handle = CreateFileW(
        name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Failed();
    const bool synced = FlushFileBuffers(handle) || Failed();
    const int code = errno;
    CloseHandle(handle);
    errno = code;
    return synced;
}

void Sync_File_System(const Name&)
{
    // No call of the kind here: the files are flushed one by one.
}

bool Sync_Folder(const Name&)
{
    // A rename done with MOVEFILE_WRITE_THROUGH is on the disk when it returns.
    return true;
}

qint64 Process_Id()
{
    return qint64(GetCurrentProcessId());
}

bool Process_Gone(qint64 process)
{
    // Process numbers are 32-bit on Windows. The bound keeps the DWORD cast below from cutting a
    // larger number down to another process's number.
    if (process <= 0 || process > qint64(MAXDWORD) || process == Process_Id())
        return false;
    const HANDLE handle =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, DWORD(process));
    // Any other failure, such as access being denied, leaves the process counted as running.
    if (!handle)
        return GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    DWORD code = 0;
    // A process that has ended can still be opened while handles to it remain, so its exit code
    // decides: STILL_ACTIVE means it runs.
    const bool ended = GetExitCodeProcess(handle, &code) && code != STILL_ACTIVE;
    CloseHandle(handle);
    return ended;
}

QString Error_Text(int code)
{
    // The same words as on the other systems, where the C library here words them otherwise.
    switch (code) {
    case ENOENT:
        return QStringLiteral("No such file or directory");
    case EACCES:
        return QStringLiteral("Permission denied");
    case EEXIST:
        return QStringLiteral("File exists");
    case ENOSPC:
        return QStringLiteral("No space left on device");
    case EISDIR:
        return QStringLiteral("Is a directory");
    case ENOTDIR:
        return QStringLiteral("Not a directory");
    case ELOOP:
        return QStringLiteral("Too many levels of symbolic links");
    case ENOTSUP:
        return QStringLiteral("Operation not supported");
    case EFBIG:
        return QStringLiteral("File too large");
    case ENOMEM:
        return QStringLiteral("Cannot allocate memory");
    case EIO:
        return QStringLiteral("Input/output error");
    case EBUSY:
        return QStringLiteral("Device or resource busy");
    case EINVAL:
        return QStringLiteral("Invalid argument");
    case EXDEV:
        return QStringLiteral("Invalid cross-device link");
    case ENAMETOOLONG:
        return QStringLiteral("File name too long");
    case EMFILE:
        return QStringLiteral("Too many open files");
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

} // namespace Os
