/*
 * Sets up the fixture's program folders under its temporary directory and gives tests helpers to
 * write, read and list files there.
 */
#include "Temp_Program.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// State is built from Dir.path(), which works because Dir is declared before State, and members
// are constructed in declaration order.
Temp_Program::Temp_Program() : State(std::make_unique<AppState>(Dir.path()))
{
    QDir().mkpath(State->Projects_Folder);
    QDir().mkpath(State->Master_Folder);
    QDir().mkpath(State->Language_Folder);
    // As installed, the firmware the default update option sends is in MASTER.
    Write_File(QStringLiteral("MASTER/SimX4410.sim"), QByteArrayLiteral("firmware"));
}

void Temp_Program::Make_Active_Configuration(const QString& name)
{
    QDir().mkpath(State->Projects_Folder + u'/' + name + QStringLiteral("/bin"));
    State->Activate_Configuration(name);
}

QString Temp_Program::Write_File(const QString& relative, const QByteArray& content) const
{
    const QString path = Path(relative);
    // Parent folders are made first so any relative path can be written. A failed open writes
    // nothing but still returns the path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

QByteArray Read_File(const QString& path)
{
    QFile file(path);
    // Empty both for an empty file and for one that cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Everything_Below(const QString& folder)
{
    QStringList all;
    // Hidden and System entries are included so nothing a test leaves behind is missed. Sorting
    // makes two listings comparable whatever the iteration order.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all.append(it.next());
    all.sort();
    return all;
}
