#pragma once
// The job file of the external updater, Ethernet_Update.xml next to the executable: which device
// to reach and which files go to which device addresses.

#include <QString>
#include <pugixml.hpp>

// What the update dialog tells the job at the moment of writing it.
struct Update_Job_Fields {
    QString Device_Address;     // the four octet fields joined with "." as typed
    int Option_Index = 0;       // 0 firmware and configuration, 1 firmware, 2 configuration
    bool Read_Back = false;     // the read-back check box
    QString Master_Folder;      // where the firmware image lies ("/" separators)
    QString Active_Conf_Folder; // the configuration whose images go to the device
};

inline const QString Update_Job_File_Name = QStringLiteral("Ethernet_Update.xml");
inline const QString Updater_File_Name = QStringLiteral("Ethernet_Update.exe");
inline const QString Firmware_File_Name = QStringLiteral("SimX4410.sim");

// True when the job of option_index sends the configuration's two images to the device.
bool Job_Sends_Images(int option_index);

// Replaces the whole content of doc with the job for fields.
void Build_Update_Job(pugi::xml_document& doc, const Update_Job_Fields& fields);

// Writes the job for fields to path, replacing any earlier file; on failure error receives the
// platform's reason.
bool Save_Update_Job(const QString& path, const Update_Job_Fields& fields,
                     QString* error = nullptr);
