#pragma once
// Saves into a folder nobody sees yet, synced together before it is published (Atomic_Save).

#include <QString>
#include <QStringList>

// Many files written into a folder that nobody sees yet (a staging folder) need not reach the disk
// one by one: while a Deferred_Sync lives, the saves of its thread into files below its folder
// skip their syncs and are remembered; Sync() then syncs each of those files, then every folder
// from theirs up to the folder itself, once, before the folder is published. Saves elsewhere are
// synced as always.
class Deferred_Sync {
public:
    explicit Deferred_Sync(const QString& folder);
    ~Deferred_Sync();
    Deferred_Sync(const Deferred_Sync&) = delete;
    Deferred_Sync& operator=(const Deferred_Sync&) = delete;

    // True when path lies below the folder of the Deferred_Sync in force on this thread, which
    // then remembers it.
    static bool Defer(const QString& path);

    // Syncs what was saved below the folder: each file, then the folders. False with the path
    // that failed and the system's reason.
    bool Sync(QString* error = nullptr, QString* failed_path = nullptr);

private:
    QString Folder;
    QStringList Files;
    Deferred_Sync* Outer;
};
