#pragma once
// The program settings file Fabricor.xml next to the executable: the last configuration and the
// options the program remembers between runs.

#include "texts/Language_File.h"

#include <QSize>
#include <QString>

inline const QString Settings_File_Name = QStringLiteral("Fabricor.xml");

// What the program remembers between runs besides the last configuration, with the values of a
// first start.
struct Program_Options {
    QString Device_IP_Address = QStringLiteral("192.168.2.205");
    QString Language_Name = English_Language;
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Enable_Auto_Size = false;
    // The size the user last gave the rules editor; empty until then.
    QSize Rules_Window_Size;

    bool operator==(const Program_Options&) const = default;
};

// The content of the file.
struct Program_Settings : Program_Options {
    QString Conf_Name;

    bool operator==(const Program_Settings&) const = default;
};

// Reads the file. A missing or unparsable file gives all defaults; every value is looked up on
// its own and takes its default when its element is missing or holds more than plain text.
Program_Settings Read_Settings(const QString& path);

// Writes the whole file. On failure returns false with the platform's error text.
bool Write_Settings(const QString& path, const Program_Settings& settings,
                    QString* error = nullptr);
