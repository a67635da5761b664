/*
 * Manages the configuration folders inside the projects folder: checks names for new ones,
 * creates, lists, sorts and duplicates them, and clears temporary leftovers. The name checks build
 * in layers: Check_New_Configuration_Name looks at the text alone, and Check_New_Configuration
 * adds the entries the folder already holds. Create_Configuration, Free_Configuration_Name and
 * Duplicate_Configuration call Check_New_Configuration before they touch the disk.
 * Duplicate_Configuration assembles the copy in a staging folder, lets an optional adjustment
 * change it, and only then publishes it under the new name. Order_Key gives the sort and the
 * case-clash check the same upper-case comparison.
 */
#include "state/Configurations.h"

#include "state/Configuration_Texts.h"
#include "state/Project_Files.h"

#include "common/Atomic_Save.h"
#include "common/File_Access.h"
#include "common/Staging_Folder.h"
#include "common/Text_Utils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <algorithm>

namespace {

using namespace Configuration_Text;

// Characters that folder names on some desktop system cannot hold, besides the separators and
// the control characters.
const QString Unportable_Characters = QStringLiteral("<>:\"|?*/\\");

// Names some desktop systems keep for devices, with or without an extension.
bool Is_Device_Name(const QString& name)
{
    // The stem is the text before the first dot, so "com1.txt" gives "COM1" and "nul.tar.gz" gives
    // "NUL".
    const QString stem = name.section(u'.', 0, 0).toUpper();
    static const QStringList plain = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                      QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (plain.contains(stem))
        return true;
    // The stem must have exactly four characters with a last digit from 1 to 9, so "COM0" and
    // "COM10" pass.
    return stem.size() == 4 &&
           (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem[3] >= u'1' && stem[3] <= u'9';
}

bool Is_Portable_Name(const QString& name)
{
    // A leading dot is also refused because List_Configurations skips such folders, so the new
    // configuration would never be listed.
    if (Is_Blank(name) || name.startsWith(u'.') || name.endsWith(u'.') || name.endsWith(u' '))
        return false;
    // The check runs on each UTF-16 unit: codes 0 to 31 and 127 are the control characters.
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127 || Unportable_Characters.contains(c))
            return false;
    return !Is_Device_Name(name);
}

// Each character in upper case on its own, so names compare as the folders of a file system that
// ignores case order them.
QString Order_Key(const QString& name)
{
    // Each QChar maps to exactly one QChar, so the key always keeps the name's length.
    QString key = name;
    for (QChar& c : key)
        c = c.toUpper();
    return key;
}

// Copies the named files of folder from into folder to (which exists), each keeping its mode; the
// copies are readable by their owner alone until they get it, since the files may hold keys.
// Otherwise the fault of the file that cannot be read, or the system's reason when the copies
// cannot be written.
std::optional<Fault> Copy_Files(const QString& from, const QString& to, const QStringList& names)
{
    // Every file is read into memory before anything is written, so a read failure returns before
    // the target folder changes.
    QList<Save_File> files;
    QList<QFile::Permissions> modes;
    for (const QString& name : names) {
        const QString source = from + u'/' + name;
        QByteArray data;
        File_Problem problem;
        if (Read_Program_File(source, data, &problem) != File_Read::Read)
            return Fault(Not_Copied).Add(File_Fault(problem));
        files.append({to + u'/' + name, data, File_Mode::Owner_Only});
        modes.append(QFile::permissions(source));
    }
    QString error;
    if (!Atomic_Save(files, &error))
        return Fault(Not_Copied).Add_Words(error);
    // The source modes are applied only after the save, so the files stay owner-only while they
    // are written.
    for (qsizetype i = 0; i < files.size(); ++i)
        QFile::setPermissions(files[i].Path, modes[i]);
    return std::nullopt;
}

// The names of the regular files directly in folder.
QStringList File_Names(const QString& folder)
{
    // Subfolders and symbolic links are not listed, so only the plain files at the top of bin are
    // copied.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
}

} // namespace

Fault Missing_Configuration(const QString& name)
{
    return Fault(No_Such_Configuration).Add_Words(name);
}

bool Is_Configuration_Folder(const QString& projects_folder, const QString& name)
{
    const QFileInfo folder(projects_folder + u'/' + name);
    // isDir follows links, so the isSymLink test is what keeps a link to a folder out.
    return Is_Plain_File_Name(name) && !folder.isSymLink() && folder.isDir();
}

std::optional<Fault> Check_New_Configuration_Name(const QString& name)
{
    if (name.isEmpty())
        return Fault(Name_Empty);
    // Bytes that were no UTF-8 reach here as replacement characters (or lone surrogates): the
    // folder would not get the name the user gave.
    if (!name.isValidUtf16() || name.contains(QChar::ReplacementCharacter))
        return Fault(Name_Not_UTF8);
    if (!Is_Portable_Name(name))
        return Fault(Name_Not_Valid);
    return std::nullopt;
}

std::optional<Fault> Check_New_Configuration(const QString& projects_folder, const QString& name,
                                             const QString& renamed)
{
    if (auto refusal = Check_New_Configuration_Name(name))
        return refusal;
    // exists follows links and is false for a dangling one, so isSymLink also catches a link whose
    // target is gone.
    if (QFileInfo::exists(projects_folder + u'/' + name) ||
        QFileInfo(projects_folder + u'/' + name).isSymLink())
        return Fault(Folder_Exists);
    // On a file system that ignores case the two would be one folder.
    const QStringList entries =
        QDir(projects_folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Files and hidden entries count as well: with "Plant A" present, "PLANT a" is refused with
    // Name_Case_Clash naming "Plant A". Skipping renamed lets "plant" be renamed to "Plant".
    for (const QString& entry : entries)
        if (entry != renamed && Order_Key(entry) == Order_Key(name))
            return Fault(Name_Case_Clash).Add_Words(entry);
    return std::nullopt;
}

std::optional<Fault> Create_Configuration(const QString& projects_folder, const QString& name)
{
    if (auto refusal = Check_New_Configuration(projects_folder, name))
        return refusal;
    const QString folder = projects_folder + u'/' + name;
    // A folder that cannot be created is reported as an invalid name.
    if (!QDir().mkdir(folder))
        return Fault(Name_Not_Valid);
    QDir().mkpath(folder + u'/' + Bin_Folder_Name);
    return std::nullopt;
}

QStringList List_Configurations(const QString& projects_folder)
{
    QStringList names;
    QDirIterator it(projects_folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        // Dot names are dropped, matching the leading-dot refusal in Check_New_Configuration_Name.
        if (!name.startsWith(u'.'))
            names.append(name);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QString key_a = Order_Key(a);
        const QString key_b = Order_Key(b);
        // Ties on the key fall back to the plain comparison, where capitals come first: "beta",
        // "alpha", "Alpha" sort to "Alpha", "alpha", "beta".
        return key_a != key_b ? key_a < key_b : a < b;
    });
    return names;
}

void Remove_Configuration_Leftovers(const QString& projects_folder)
{
    Remove_Staging_Leftovers(projects_folder);
    Remove_Save_Leftovers(projects_folder);
    // Only listed folders are cleaned, so dot folders and linked folders are left alone.
    for (const QString& name : List_Configurations(projects_folder)) {
        const QString folder = projects_folder + u'/' + name;
        Remove_Save_Leftovers(folder);
        const QFileInfo bin(folder + u'/' + Bin_Folder_Name);
        if (bin.isDir() && !bin.isSymLink())
            Remove_Save_Leftovers(bin.filePath());
    }
}

int Search_Open_Conf(const QStringList& names, const QString& name)
{
    // An exact match wins over a case-only one: with names {"plant", "Plant"}, searching for
    // "Plant" gives 1, not 0.
    if (const qsizetype exact = names.indexOf(name); exact >= 0)
        return int(exact);
    const QString wanted = Upper_Text(name);
    for (int i = 0; i < names.size(); ++i)
        if (Upper_Text(names[i]) == wanted)
            return i;
    return -1;
}

int Preselected_Configuration(const QStringList& names, const QString& name)
{
    const int found = Search_Open_Conf(names, name);
    // For an empty list the -1 of the search passes through. For a non-empty list with no match,
    // the first entry (0) is chosen.
    return found >= 0 || names.isEmpty() ? found : 0;
}

QString Free_Configuration_Name(const QString& projects_folder, const QString& source)
{
    // The number after the stem must be 1 to 9999 without a leading zero, so "Plant (07)" does not
    // match and is offered as "Plant (07) (2)".
    static const QRegularExpression numbered(QStringLiteral("^(.*) \\(([1-9][0-9]{0,3})\\)$"));
    QString stem = source;
    int next = 2;
    const QRegularExpressionMatch match = numbered.match(source);
    // A source that is only " (3)" has an empty stem, so it is kept whole and offered as " (3)
    // (2)".
    if (match.hasMatch() && !match.captured(1).isEmpty()) {
        stem = match.captured(1);
        next = match.captured(2).toInt() + 1;
    }
    // "Plant A (9999)" starts at 10000, so the loop never runs and the source comes back
    // unchanged.
    for (int n = next; n <= 9999; ++n) {
        const QString name = QStringLiteral("%1 (%2)").arg(stem).arg(n);
        // A name counts as free only if it passes every check: a stem that fails the name rules
        // makes each candidate fail and returns source.
        if (!Check_New_Configuration(projects_folder, name))
            return name;
    }
    return source;
}

std::optional<Fault> Duplicate_Configuration(const QString& projects_folder, const QString& source,
                                             const QString& name, const Copy_Adjustment& adjust)
{
    if (!Is_Configuration_Folder(projects_folder, source))
        return Missing_Configuration(source);
    if (auto refusal = Check_New_Configuration(projects_folder, name))
        return refusal;

    const QString from = projects_folder + u'/' + source;
    // The copy is built here and appears under name only at Publish, so a return before that
    // leaves no folder named name.
    Staging_Folder copy(projects_folder);
    if (!copy.Valid())
        return Fault(Not_Copied).Add(File_Fault({projects_folder, 0, copy.Error()}));
    QStringList names;
    // A dangling link is still listed, so Copy_Files reports it instead of leaving it out of the
    // copy.
    for (const QString& file : Configuration_File_Names())
        if (QFileInfo::exists(from + u'/' + file) || QFileInfo(from + u'/' + file).isSymLink())
            names.append(file);
    if (auto fault = Copy_Files(from, copy.Path(), names))
        return fault;
    const QString bin_from = from + u'/' + Bin_Folder_Name;
    const QString bin_to = copy.Path() + u'/' + Bin_Folder_Name;
    // The copy always gets a bin folder, even when the source has none, as Create_Configuration
    // makes one.
    if (!QDir().mkdir(bin_to))
        return Fault(Not_Copied).Add_Words(QDir::toNativeSeparators(bin_to));
    const QFileInfo bin(bin_from);
    // A bin that is a link is not followed, so the copy keeps its empty bin.
    if (bin.isDir() && !bin.isSymLink()) {
        if (auto fault = Copy_Files(bin_from, bin_to, File_Names(bin_from)))
            return fault;
        // The mode is set after the files are written, so a read-only source mode cannot block
        // those writes.
        QFile::setPermissions(bin_to, QFile::permissions(bin_from));
    }
    // adjust runs inside the unpublished copy, so its fault leaves nothing under the new name.
    if (adjust)
        if (auto fault = adjust(copy.Path()))
            return fault;
    // The folder mode is set last, after adjust has written, for the same reason as the bin mode.
    QFile::setPermissions(copy.Path(), QFile::permissions(from));
    QString error;
    if (!copy.Publish(name, &error))
        return Fault(Not_Copied).Add(File_Fault({projects_folder + u'/' + name, 0, error}));
    return std::nullopt;
}
