#pragma once
// A program folder in a fresh temporary directory, with an AppState on it and stand-ins for every
// edge (Fake_Edges: the message boxes go to a recorder). Removed with everything in it when the
// fixture ends.

#include "Fake_Edges.h"
#include "state/AppState.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

struct Temp_Program : Fake_Edges {
    Temp_Program();

    QTemporaryDir Dir;
    std::unique_ptr<AppState> State;

    QString Path(const QString& relative) const { return Dir.path() + u'/' + relative; }

    // Creates the folders of a configuration and makes it active.
    void Make_Active_Configuration(const QString& name);

    // Writes a file (making its folders) and returns its path.
    QString Write_File(const QString& relative, const QByteArray& content) const;
};

QByteArray Read_File(const QString& path);

// The paths of every entry below folder, hidden ones and links too, sorted: to see that an action
// created or left nothing.
QStringList Everything_Below(const QString& folder);
