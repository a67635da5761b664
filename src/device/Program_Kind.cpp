/*
 * Decides whether a file is a Windows executable from its first two bytes, finds a Wine on PATH or
 * in fixed places, and from both plans how the runner launches the program.
 */
#include "device/Program_Kind.h"

#include <QFile>
#include <QFileInfo>

Program_Kind Kind_Of_Program(const QString& path)
{
    QFile file(path);
    // A folder or unreadable file is Native; a file shorter than two bytes yields fewer bytes than
    // "MZ" and is Native too.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return Program_Kind::Native;
    return file.read(2) == "MZ" ? Program_Kind::Windows : Program_Kind::Native;
}

namespace {

bool Is_Program(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString Find_Wine(const QByteArray& path_variable, const QStringList& places)
{
    const QStringList folders = QFile::decodeName(path_variable).split(u':', Qt::SkipEmptyParts);
    // Every PATH folder is searched for "wine" before any is searched for "wine64"; empty PATH
    // entries are skipped, so they never stand for the current folder.
    for (const QString& name : {QStringLiteral("wine"), QStringLiteral("wine64")})
        for (const QString& folder : folders)
            if (QString candidate = folder + u'/' + name; Is_Program(candidate))
                return candidate;
    for (const QString& place : places)
        if (Is_Program(place))
            return place;
    return {};
}

Program_Launch Plan_Launch(const QString& program, Program_Kind kind, bool windows_system,
                           const QString& wine)
{
    using Way = Program_Launch::Way;
    if (kind != Program_Kind::Windows || windows_system)
        return {Way::Directly, program, {}, {}};
    if (wine.isEmpty())
        return {Way::Needs_Wine, program, {}, {}};
    const QFileInfo file(program);
    // The program is given as an absolute path because Wine runs in the program's own folder,
    // where a relative path such as "tools/upd.exe" would no longer resolve.
    return {Way::Through_Wine, wine, {file.absoluteFilePath()}, file.absolutePath()};
}
