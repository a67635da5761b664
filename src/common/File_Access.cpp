/*
 * Opens and reads the program's own files, refusing symbolic links, anything that is not a regular
 * file and content over a size limit. Each refusal becomes a File_Problem, which File_Fault
 * renders as a Fault. Open must come before Read: Open records the path and the size seen on the
 * opened descriptor, and Read uses that size to check the limit and to size its buffer.
 */
#include "common/File_Access.h"

#include "common/File_Texts.h"
#include "common/Os_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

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
    // Reason 0 marks a refusal whose Detail holds the system's text; File_Fault then shows those
    // words in place of a table text.
    return Refuse(problem, path, 0, Os::Error_Text(error_code));
}

// The reason a file with these properties is not opened, or 0 when it may be.
int Refusal_Of(const Os::Info& info)
{
    if (info.Type == Os::Kind::Link)
        return File_Text::Symbolic_Link;
    if (info.Type != Os::Kind::Regular)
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
        Os::Close(Fd);
}

File_Read Program_File::Open(const QString& path, File_Problem* problem)
{
    Path = path;
    const Os::Name name = Os::Native(path);
    Os::Info info;
    if (!Os::Look(name, info)) {
        // A missing name, or a path whose folder part is not a folder, counts as missing rather
        // than refused.
        if (errno == ENOENT || errno == ENOTDIR)
            return File_Read::Missing;
        return Refuse_System(problem, path, errno);
    }
    if (const int reason = Refusal_Of(info))
        return Refuse_Reason(problem, path, reason);

    // The name may have been given to something else since: open without following a link and
    // without waiting for a writer, then judge what was opened.
    Fd = Os::Open_Read(name);
    if (Fd < 0) {
        if (errno == ELOOP)
            return Refuse_Reason(problem, path, File_Text::Symbolic_Link);
        return Refuse_System(problem, path, errno);
    }
    // The opened descriptor is judged rather than the name, so a swap between the first Look and
    // Open is still caught.
    if (!Os::Look(Fd, info))
        return Refuse_System(problem, path, errno);
    if (const int reason = Refusal_Of(info))
        return Refuse_Reason(problem, path, reason);
    Opened_Size = info.Size;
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
    // Checked against the size seen at open, before any memory is allocated.
    if (Opened_Size > limit)
        return too_large();

    // One byte more than the size shows a file that grew while it was read.
    bytes.resize(qsizetype(Opened_Size) + 1);
    qsizetype total = 0;
    for (;;) {
        // A full buffer doubles but never grows past limit + 1, so growth beyond the limit shows
        // as total > limit. For size 10 and limit 15, the buffer starts at 11 and then grows to
        // min(22, 16) = 16.
        if (total == bytes.size())
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, qsizetype(limit) + 1));
        const qint64 got = Os::Read(Fd, bytes.data() + total, bytes.size() - total);
        if (got < 0) {
            const int error_code = errno;
            bytes.clear();
            return Refuse_System(problem, Path, error_code);
        }
        // End of file. The result holds what actually arrived, which may differ from Opened_Size.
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
    return {path, 0, Os::Error_Text(ENOENT)};
}

File_Read Read_Program_File(const QString& path, QByteArray& bytes, File_Problem* problem,
                            int limit)
{
    // Cleared here as well, because Program_File::Read is skipped when Open fails and a Missing or
    // Refused result must leave no old bytes.
    bytes.clear();
    Program_File file;
    const File_Read opened = file.Open(path, problem);
    return opened == File_Read::Read ? file.Read(bytes, problem, limit) : opened;
}

bool Check_Write_Target(const QString& path, QString* error)
{
    Os::Info info;
    // A name that cannot be looked at passes here. Only something existing that is not a regular
    // file is refused: ELOOP for a link, EISDIR for a folder, ENOTSUP for anything else.
    if (!Os::Look(Os::Native(path), info) || info.Type == Os::Kind::Regular)
        return true;
    // Whoever reports the failure names path.
    if (error)
        *error = Os::Error_Text(info.Type == Os::Kind::Link     ? ELOOP
                                : info.Type == Os::Kind::Folder ? EISDIR
                                                                : ENOTSUP);
    return false;
}

bool Check_Own_Folder(const QString& path, QString* error)
{
    const QString folder = QFileInfo(path).path();
    Os::Info info;
    // Only the file's immediate folder is checked, and only for being a symbolic link. Unlike
    // Check_Write_Target, the message already names the folder.
    if (!Os::Look(Os::Native(folder), info) || info.Type != Os::Kind::Link)
        return true;
    if (error)
        *error = QDir::toNativeSeparators(folder) + QStringLiteral(": ") + Os::Error_Text(ELOOP);
    return false;
}

bool Is_Plain_File_Name(const QString& name)
{
    // Refuses empty names, either separator, "." and "..", and an embedded NUL, so the name cannot
    // point outside the folder it is joined to.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(QChar(0));
}
