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
void Forget_If_Active(AppState& state, const QString& folder)
{
    if (state.Active_Conf_Folder == folder)
        state.Activate_Configuration(QString());
}

} // namespace

std::optional<Fault> Rename_Configuration(AppState& state, const QString& old_name,
                                          const QString& new_name)
{
    if (!Is_Configuration_Folder(state.Projects_Folder, old_name))
        return Missing_Configuration(old_name);
    if (new_name == old_name)
        return std::nullopt;
    if (auto refusal = Check_New_Configuration(state.Projects_Folder, new_name, old_name))
        return refusal;
    const QString from = state.Projects_Folder + u'/' + old_name;
    QString error;
    if (!Rename_No_Replace(from, state.Projects_Folder + u'/' + new_name, &error))
        return Fault(Not_Renamed).Add_Words(error);
    if (state.Active_Conf_Folder == from)
        state.Activate_Configuration(new_name);
    return std::nullopt;
}

std::optional<Fault> Trash_Configuration(AppState& state, const QString& name)
{
    if (!Is_Configuration_Folder(state.Projects_Folder, name))
        return Missing_Configuration(name);
    if (auto fault = Check_Trash())
        return fault;
    const QString folder = state.Projects_Folder + u'/' + name;
    QFile trash(folder);
    if (!trash.moveToTrash())
        return Fault(Not_Trashed).Add_Words(trash.errorString());
    Forget_If_Active(state, folder);
    return std::nullopt;
}

std::optional<Fault> Remove_Configuration(AppState& state, const QString& name)
{
    if (!Is_Configuration_Folder(state.Projects_Folder, name))
        return Missing_Configuration(name);
    const QString folder = state.Projects_Folder + u'/' + name;
    const bool removed = QDir(folder).removeRecursively();
    // What could be removed is gone, so the configuration is no longer whole either way.
    Forget_If_Active(state, folder);
    if (!removed)
        return Fault(Not_Removed).Add_Words(name);
    return std::nullopt;
}

std::optional<Fault> Delete_Configuration(AppState& state, const QString& name, Message_Box& ask)
{
    if (!Is_Configuration_Folder(state.Projects_Folder, name))
        return Missing_Configuration(name);
    if (!ask.Ask_Yes_No(state.Text(Fault(Ask_Trash).Add_Words(name))))
        return std::nullopt;
    // The folder is there: whatever kept it from the trash, removing it for good is offered.
    std::optional<Fault> fault = Trash_Configuration(state, name);
    if (!fault)
        return fault;
    const Fault question =
        Fault(*fault).Add_Words(QStringLiteral("\n\n")).Add_Text(Ask_Remove).Add_Words(name);
    if (!ask.Ask_Yes_No(state.Text(question)))
        return std::nullopt;
    return Remove_Configuration(state, name);
}
