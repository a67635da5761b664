#pragma once
// The job file of the external updater, Ethernet_Update.xml next to the executable: which device
// to reach and which files go to which device addresses.

#include "device/Update_Job_Format.h"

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

// Replaces the whole content of doc with the job for fields.
void Build_Update_Job(pugi::xml_document& doc, const Update_Job_Fields& fields);

// Writes the job for fields to path, replacing any earlier file; on failure error receives the
// platform's reason.
bool Save_Update_Job(const QString& path, const Update_Job_Fields& fields,
                     QString* error = nullptr);
