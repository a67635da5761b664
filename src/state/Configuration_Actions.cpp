#include "state/Configuration_Actions.h"

#include "state/AppState.h"
#include "state/Configuration_Texts.h"
#include "state/Configurations.h"

#include "common/Message_Box.h"
#include "common/Staging_Folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

using namespace Configuration_Text;

// Nothing when the desktop has a trash the folder can go to. On desktops that follow the
// freedesktop.org trash layout, the user's own trash serves whenever the folder's disk has none;
// Qt moves a folder whose trash it cannot make into the working folder instead, so that trash
// must exist first.
std::optional<Fault> Check_Trash()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString trash = data + QStringLiteral("/Trash");
    if (!data.isEmpty() && QDir().mkpath(trash + QStringLiteral("/files")) &&
        QDir().mkpath(trash + QStringLiteral("/info")))
        return std::nullopt;
    return Fault(Not_Trashed).Add_Text(No_Trash).Add_Words(QDir::toNativeSeparators(trash));
#else
    return std::nullopt;
#endif
}

// Makes none active when folder was the active configuration.
void Forget_If_Active(Session_State& session, const QString& folder)
{
    if (session.Active_Conf_Folder == folder)
        session.Activate_Configuration(QString(), QString());
}

} // namespace

std::optional<Fault> Rename_Configuration(const QString& projects_folder, Session_State& session,
                                          const QString& old_name, const QString& new_name)
{
    if (!Is_Configuration_Folder(projects_folder, old_name))
        return Missing_Configuration(old_name);
    if (new_name == old_name)
        return std::nullopt;
    if (auto refusal = Check_New_Configuration(projects_folder, new_name, old_name))
        return refusal;
    const QString from = projects_folder + u'/' + old_name;
    QString error;
    if (!Rename_No_Replace(from, projects_folder + u'/' + new_name, &error))
        return Fault(Not_Renamed).Add_Words(error);
    if (session.Active_Conf_Folder == from)
        session.Activate_Configuration(projects_folder, new_name);
    return std::nullopt;
}

std::optional<Fault> Trash_Configuration(const QString& projects_folder, Session_State& session,
                                         const QString& name)
{
    if (!Is_Configuration_Folder(projects_folder, name))
        return Missing_Configuration(name);
    if (auto fault = Check_Trash())
        return fault;
    const QString folder = projects_folder + u'/' + name;
    QFile trash(folder);
    if (!trash.moveToTrash())
        return Fault(Not_Trashed).Add_Words(trash.errorString());
    Forget_If_Active(session, folder);
    return std::nullopt;
}

std::optional<Fault> Remove_Configuration(const QString& projects_folder, Session_State& session,
                                          const QString& name)
{
    if (!Is_Configuration_Folder(projects_folder, name))
        return Missing_Configuration(name);
    const QString folder = projects_folder + u'/' + name;
    const bool removed = QDir(folder).removeRecursively();
    // What could be removed is gone, so the configuration is no longer whole either way.
    Forget_If_Active(session, folder);
    if (!removed)
        return Fault(Not_Removed).Add_Words(name);
    return std::nullopt;
}

std::optional<Fault> Delete_Configuration(const QString& projects_folder, Session_State& session,
                                          const QString& name, const Text_Table& texts,
                                          Message_Box& ask)
{
    if (!Is_Configuration_Folder(projects_folder, name))
        return Missing_Configuration(name);
    if (!ask.Ask_Yes_No(texts.Text(Fault(Ask_Trash).Add_Words(name))))
        return std::nullopt;
    // The folder is there: whatever kept it from the trash, removing it for good is offered.
    std::optional<Fault> fault = Trash_Configuration(projects_folder, session, name);
    if (!fault)
        return fault;
    const Fault question =
        Fault(*fault).Add_Words(QStringLiteral("\n\n")).Add_Text(Ask_Remove).Add_Words(name);
    if (!ask.Ask_Yes_No(texts.Text(question)))
        return std::nullopt;
    return Remove_Configuration(projects_folder, session, name);
}
