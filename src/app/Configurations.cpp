#include "app/Configurations.h"

#include "app/AppState.h"
#include "common/Atomic_Save.h"
#include "common/Staging_Folder.h"
#include "common/Text_Utils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <algorithm>

namespace {

// Characters that folder names on some desktop system cannot hold, besides the separators and
// the control characters.
const QString Unportable_Characters = QStringLiteral("<>:\"|?*/\\");

// Names some desktop systems keep for devices, with or without an extension.
bool Is_Device_Name(const QString& name)
{
    const QString stem = name.section(u'.', 0, 0).toUpper();
    static const QStringList plain = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                      QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (plain.contains(stem))
        return true;
    return stem.size() == 4 &&
           (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem[3] >= u'1' && stem[3] <= u'9';
}

bool Is_Portable_Name(const QString& name)
{
    if (Is_Blank(name) || name.startsWith(u'.') || name.endsWith(u'.') || name.endsWith(u' '))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127 || Unportable_Characters.contains(c))
            return false;
    return !Is_Device_Name(name);
}

// Each character in upper case on its own, so names compare as the folders of a file system that
// ignores case order them.
QString Order_Key(const QString& name)
{
    QString key = name;
    for (QChar& c : key)
        c = c.toUpper();
    return key;
}

// The checks a new name passes, as text number, or 0.
int New_Name_Refusal(const QString& projects_folder, const QString& name)
{
    if (const int refusal = Check_New_Configuration_Name(name))
        return refusal;
    if (QFileInfo::exists(projects_folder + u'/' + name))
        return Configuration_Text::Folder_Exists;
    return 0;
}

Conf_Outcome Missing(const QString& name)
{
    return {Configuration_Text::No_Such_Configuration, name};
}

// Copies the files of folder from into folder to (which exists), each keeping its mode; the
// copies are readable by their owner alone until they get it, since the files may hold keys.
// False with the source file and the reason when one cannot be read, with the reason alone when
// the copies cannot be written.
bool Copy_Files(const QString& from, const QString& to, const QStringList& names, QString* error)
{
    QList<Save_File> files;
    QList<QFile::Permissions> modes;
    for (const QString& name : names) {
        QFile source(from + u'/' + name);
        if (!source.open(QIODevice::ReadOnly)) {
            *error = source.fileName() + QStringLiteral(": ") + source.errorString();
            return false;
        }
        files.append({to + u'/' + name, source.readAll(), File_Access::Owner_Only});
        modes.append(source.permissions());
    }
    if (!Atomic_Save(files, error))
        return false;
    for (qsizetype i = 0; i < files.size(); ++i)
        QFile::setPermissions(files[i].Path, modes[i]);
    return true;
}

// The names of the regular files directly in folder.
QStringList File_Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
}

// Whether the desktop has a trash the folder can go to. On desktops that follow the freedesktop.org
// trash layout, the user's own trash serves whenever the folder's disk has none; Qt moves a folder
// whose trash it cannot make into the working folder instead, so that trash must exist first.
bool Trash_Ready(QString* reason)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString trash = data + QStringLiteral("/Trash");
    if (!data.isEmpty() && QDir().mkpath(trash + QStringLiteral("/files")) &&
        QDir().mkpath(trash + QStringLiteral("/info")))
        return true;
    *reason = QStringLiteral("no trash folder: ") + QDir::toNativeSeparators(trash);
    return false;
#else
    Q_UNUSED(reason);
    return true;
#endif
}

// Makes none active when folder was the active configuration.
void Forget_If_Active(AppState& state, const QString& folder)
{
    if (state.Active_Conf_Folder == folder)
        state.Activate_Configuration(QString());
}

} // namespace

bool Is_Configuration_Name(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(QChar(0));
}

int Check_New_Configuration_Name(const QString& name)
{
    if (name.isEmpty())
        return Configuration_Text::Name_Empty;
    return Is_Portable_Name(name) ? 0 : Configuration_Text::Name_Not_Valid;
}

int Create_Configuration(const QString& projects_folder, const QString& name)
{
    if (const int refusal = New_Name_Refusal(projects_folder, name))
        return refusal;
    const QString folder = projects_folder + u'/' + name;
    if (!QDir().mkdir(folder))
        return Configuration_Text::Name_Not_Valid;
    QDir().mkpath(folder + u'/' + Bin_Folder_Name);
    return 0;
}

QStringList List_Configurations(const QString& projects_folder)
{
    QStringList names;
    QDirIterator it(projects_folder, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (!name.startsWith(u'.'))
            names.append(name);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QString key_a = Order_Key(a);
        const QString key_b = Order_Key(b);
        return key_a != key_b ? key_a < key_b : a < b;
    });
    return names;
}

int Search_Open_Conf(const QStringList& names, const QString& name)
{
    if (const qsizetype exact = names.indexOf(name); exact >= 0)
        return int(exact);
    const QString wanted = Upper_Text(name);
    for (int i = 0; i < names.size(); ++i)
        if (Upper_Text(names[i]) == wanted)
            return i;
    return -1;
}

Conf_Outcome Duplicate_Configuration(const QString& projects_folder, const QString& source,
                                     const QString& name)
{
    const QString from = projects_folder + u'/' + source;
    if (!Is_Configuration_Name(source) || !QFileInfo(from).isDir())
        return Missing(source);
    if (const int refusal = New_Name_Refusal(projects_folder, name))
        return {refusal, {}};

    Staging_Folder copy(projects_folder);
    if (!copy.Valid())
        return {Configuration_Text::Not_Copied, copy.Error()};
    QString error;
    QStringList names;
    for (const QString& file : {Par_Gen_File_Name, Rules_File_Name})
        if (QFileInfo(from + u'/' + file).isFile())
            names.append(file);
    const QString bin_from = from + u'/' + Bin_Folder_Name;
    const QString bin_to = copy.Path() + u'/' + Bin_Folder_Name;
    if (!Copy_Files(from, copy.Path(), names, &error))
        return {Configuration_Text::Not_Copied, error};
    if (!QDir().mkdir(bin_to))
        return {Configuration_Text::Not_Copied, bin_to};
    if (QFileInfo(bin_from).isDir()) {
        if (!Copy_Files(bin_from, bin_to, File_Names(bin_from), &error))
            return {Configuration_Text::Not_Copied, error};
        QFile::setPermissions(bin_to, QFile::permissions(bin_from));
    }
    QFile::setPermissions(copy.Path(), QFile::permissions(from));
    if (!copy.Publish(name, &error))
        return {Configuration_Text::Not_Copied, error};
    return {};
}

Conf_Outcome Rename_Configuration(AppState& state, const QString& old_name, const QString& new_name)
{
    const QString from = state.Projects_Folder + u'/' + old_name;
    if (!Is_Configuration_Name(old_name) || !QFileInfo(from).isDir())
        return Missing(old_name);
    if (new_name == old_name)
        return {};
    if (const int refusal = New_Name_Refusal(state.Projects_Folder, new_name))
        return {refusal, {}};
    QString error;
    if (!Rename_No_Replace(from, state.Projects_Folder + u'/' + new_name, &error))
        return {Configuration_Text::Not_Renamed, error};
    if (state.Active_Conf_Folder == from)
        state.Activate_Configuration(new_name);
    return {};
}

Conf_Outcome Trash_Configuration(AppState& state, const QString& name)
{
    const QString folder = state.Projects_Folder + u'/' + name;
    if (!Is_Configuration_Name(name) || !QFileInfo(folder).isDir())
        return Missing(name);
    QString reason;
    if (!Trash_Ready(&reason))
        return {Configuration_Text::Not_Trashed, reason};
    QFile trash(folder);
    if (!trash.moveToTrash())
        return {Configuration_Text::Not_Trashed, trash.errorString()};
    Forget_If_Active(state, folder);
    return {};
}

Conf_Outcome Remove_Configuration(AppState& state, const QString& name)
{
    const QString folder = state.Projects_Folder + u'/' + name;
    if (!Is_Configuration_Name(name) || !QFileInfo(folder).isDir())
        return Missing(name);
    const bool removed = QDir(folder).removeRecursively();
    // What could be removed is gone, so the configuration is no longer whole either way.
    Forget_If_Active(state, folder);
    if (!removed)
        return {Configuration_Text::Not_Removed, name};
    return {};
}
