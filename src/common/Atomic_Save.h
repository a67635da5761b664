#pragma once
// Every file the program writes goes through here: the new content replaces the old file only
// once it is completely on disk, so a crash or a full disk never leaves half a file.

#include <QByteArray>
#include <QString>

// Writes data to path. On failure returns false and puts the platform's error text into error
// (when given); the previous file, if any, is left as it was. Nothing is written through a
// symbolic link (Check_Write_Target).
bool Atomic_Save(const QString& path, const QByteArray& data, QString* error = nullptr);
