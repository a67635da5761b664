#include "common/Atomic_Save.h"

#include "common/File_Access.h"

#include <QSaveFile>

bool Atomic_Save(const QString& path, const QByteArray& data, QString* error)
{
    if (!Check_Write_Target(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(data) != data.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
