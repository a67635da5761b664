#pragma once
// The program settings file Fabricor.xml: last configuration, device address, language and the
// four option flags.

#include <QString>

struct Program_Settings {
    QString Conf_Name;
    QString Device_IP_Address = QStringLiteral("192.168.2.205");
    QString Language_Name = QStringLiteral("English");
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Enable_Auto_Size = false;

    bool operator==(const Program_Settings&) const = default;
};

// Reads the file. A missing or unparsable file gives all defaults; every value is looked up on
// its own and takes its default when its element is missing or holds more than plain text.
Program_Settings Read_Settings(const QString& path);

// Writes the whole file. On failure returns false with the platform's error text.
bool Write_Settings(const QString& path, const Program_Settings& settings,
                    QString* error = nullptr);
