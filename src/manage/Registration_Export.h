#pragma once
// The devices of configurations as The Things Stack imports them in bulk: a CSV file (";"
// between values, a header row) or a JSON stream of end devices, one object a line. Each device
// takes its DevEUI from the configuration's commissioning sheet, its JoinEUI, keys and device
// address from its parameters, and its frequency plan from its band.

#include "common/Fault.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class Registration_Format { TTN_CSV, TTN_JSON };

struct Registration_Options {
    Registration_Format Format = Registration_Format::TTN_CSV;
    QString Frequency_Plan;                            // empty: the band's
    QString LoRaWAN_Version = QStringLiteral("1.0.2"); // "1.0.2" or "1.0.3"
};

// The frequency plan The Things Stack names for a band and its sub-band (the list item "1" to
// "8", for the bands that have one): EU868 EU_863_870_TTN, US915 and US915-Hybrid
// US_902_928_FSB_<n>, AU915 AU_915_928_FSB_2, AS923 AS_923, KR920 KR_920_923_TTN, IN865
// IN_865_867. Empty for a band without a plan (or a US band without its sub-band).
QString Frequency_Plan_Of(const QString& band, const QString& sub_band);

// The MAC and PHY versions The Things Stack names for a LoRaWAN version: "1.0.2" gives MAC_V1_0_2
// and PHY_V1_0_2_REV_B, "1.0.3" MAC_V1_0_3 and PHY_V1_0_3_REV_A; empty for any other.
QString MAC_Version_Of(const QString& version);
QString PHY_Version_Of(const QString& version);

// A device ID The Things Stack takes, from a configuration's name: lower-case letters and digits,
// letters without their accents, single hyphens for everything else, none at either end, at most
// 36 characters; a name that gives fewer than 3 starts with "device-".
QString Device_ID_Of(const QString& name);

// One device to register.
struct Registration_Device {
    QString Name; // the configuration's
    QString ID;
    bool OTAA = true;
    QString Dev_EUI;
    QString Join_EUI;
    QString App_Key;   // OTAA
    QString Dev_Addr;  // ABP
    QString Nwk_S_Key; // ABP
    QString App_S_Key; // ABP
    QString Frequency_Plan;
};

// Reads the device of the configuration in folder (its name is the folder's). Refused, naming
// the configuration: a file that cannot be read, no DevEUI, no activation method, a key or
// address in use that is not all its hexadecimal digits, a band without a frequency plan when
// options name none.
std::optional<Fault> Read_Registration_Device(const QString& folder,
                                              const Registration_Options& options,
                                              Registration_Device& device);

// The file's content for the devices: the CSV's header names app_key when a device joins over the
// air, and dev_addr, app_s_key and nwk_s_key when one is personalised.
QByteArray Registration_Bytes(const QList<Registration_Device>& devices,
                              const Registration_Options& options);

// Reads every configuration of folders and writes their devices into file, readable by its owner
// alone, atomically; nothing is written when one is refused, when two give the same device ID or
// when the LoRaWAN version is unknown.
std::optional<Fault> Write_Registration(const QStringList& folders,
                                        const Registration_Options& options, const QString& file);
