#include "state/Configurations.h"

#include "state/Configuration_Texts.h"

#include "common/File_Access.h"
#include "common/Text_Utils.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

bool Is_Configuration_Folder(const QString& projects_folder, const QString& name)
{
    const QFileInfo folder(projects_folder + u'/' + name);
    return Is_Plain_File_Name(name) && !folder.isSymLink() && folder.isDir();
}

std::optional<Fault> Create_Configuration(const QString& projects_folder, const QString& name)
{
    using namespace Configuration_Text;
    if (name.isEmpty())
        return Fault(Name_Empty);
    if (!Is_Plain_File_Name(name))
        return Fault(Name_Not_Valid);
    const QString folder = projects_folder + u'/' + name;
    if (QFileInfo(folder).isDir())
        return Fault(Folder_Exists);
    if (!QDir().mkdir(folder))
        return Fault(Name_Not_Valid);
    QDir().mkpath(folder + QStringLiteral("/bin"));
    return std::nullopt;
}

QStringList List_Configurations(const QString& projects_folder)
{
    QStringList names;
    QDirIterator it(projects_folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (!name.startsWith(u'.'))
            names.append(name);
    }
    return names;
}

int Search_Open_Conf(const QStringList& names, const QString& name)
{
    const QString wanted = Upper_Text(name);
    for (int i = 0; i < names.size(); ++i)
        if (Upper_Text(names[i]) == wanted)
            return i;
    return -1;
}
