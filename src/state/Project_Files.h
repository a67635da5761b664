#pragma once
// Where the files of a configuration lie: its parameter file, its rules file and the folder of
// its device images, inside the configuration's folder.

#include <QString>
#include <QStringList>

struct Project_Files {
    QString Par_Gen;    // parameter file
    QString Set_Access; // rules file
    QString Bin_Folder; // device images

    bool operator==(const Project_Files&) const = default;
};

inline const QString Par_Gen_File_Name = QStringLiteral("ParGen.xml");
inline const QString Rules_File_Name = QStringLiteral("LoRaWAN_SetAccess.xml");
inline const QString Bin_Folder_Name = QStringLiteral("bin");
// The commissioning sheet (manage/Commissioning_Sheet.h): no image is built from it.
inline const QString Commissioning_File_Name = QStringLiteral("Commissioning.xml");

// The files that make a configuration what it is, as a copy or an archive carries them.
inline const QStringList& Configuration_File_Names()
{
    static const QStringList names = {Par_Gen_File_Name, Rules_File_Name, Commissioning_File_Name};
    return names;
}

// The files of the configuration in folder ("/" separators); none for an empty folder.
inline Project_Files Project_Files_Of(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    return {folder + u'/' + Par_Gen_File_Name, folder + u'/' + Rules_File_Name,
            folder + u'/' + Bin_Folder_Name};
}
