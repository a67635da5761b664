#pragma once
// Who this program is, and where its maker lives on the web.

#include "common/Build_Version.h"

#include <QString>

inline const QString Software_Code = QStringLiteral("CFX4410");
inline const QString Software_Description = QStringLiteral("Modbus Slave / LoRaWAN - Converter");
// The version is set once, in project() of CMakeLists.txt.
inline const QString Software_Version = QStringLiteral(FAB_SOFTWARE_VERSION);
inline const QString Window_Title =
    QStringLiteral("Tarnwell - Configurator CFX4410 Modbus Slave / LoRaWAN ");
inline const QString Document_Code = QStringLiteral("DCX4410");

// The maker's web host; every maker address is built from it.
inline const QString Maker_Host = QStringLiteral("www.tarnwell.example");
inline const QString Maker_Home_Page =
    QStringLiteral("http://") + Maker_Host + QStringLiteral("/HOME/default.asp?frompg=CFX4410");
inline const QString Maker_Download_Page =
    QStringLiteral("http://") + Maker_Host + QStringLiteral("/Home/download/download.asp#GWX4410");
inline const QString Version_Service_Path = QStringLiteral("/home/download/GetversionSW.asp");

// The comment written after the root of every project file.
inline const QString Project_File_Comment = QStringLiteral("SW_VERSION = ") + Software_Version;
