#pragma once
// One configuration folder read as the editors and the image builder read it, and its values
// told as the windows label them. The comparison and the commissioning report build on it.

#include "common/Fault.h"
#include "device/Bank_Images.h"
#include "manage/Commissioning_Sheet.h"
#include "params/Par_Gen.h"
#include "rules/Rules_Table.h"
#include "texts/Text_Table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct Configuration_Content {
    Par_Gen_Fields Parameters;
    Par_Gen_Source Parameters_Source = Par_Gen_Source::Missing;
    bool FPort_Fixed = true; // the rules carry no port of their own
    Rules_Table Uplink{Rules_Table::Kind::Uplink};
    Rules_Table Downlink{Rules_Table::Kind::Downlink};
    int Uplink_Rules = 0; // rules of the file, in rows 1 ..
    int Downlink_Rules = 0;
    Bin_Images Images;                 // built in memory as the update step builds them
    std::optional<Fault> Images_Fault; // why the images cannot be built
    Commissioning_Sheet Sheet;         // empty when the configuration has none
};

// Reads the parameter file, the rules file and the commissioning sheet of folder as the editors do
// (a missing file gives the defaults, no rules, an empty sheet) and builds both images in memory.
// The fault "<file>: <what is wrong>" when folder is not a folder or a file exists but cannot be
// read; an image build that fails is not a fault here but recorded in Images_Fault.
std::optional<Fault> Read_Configuration(const QString& folder, Configuration_Content& content);

// Runs the readers of the files of folder: the same faults as Read_Configuration.
std::optional<Fault> Check_Configuration_Files(const QString& folder);

// The panel of the parameter window a parameter stands in.
using Field_Group = Par_Gen_Group;

// Text number of the group's panel title in the parameter window.
int Field_Group_Title(Field_Group group);

struct Field_Row {
    Field_Group Group;
    QString Caption;  // the label of the parameter window
    QString Value;    // as shown: list items with their tabs as blanks, positions as their items,
                      // check boxes Yes or No, addresses in dots
    bool Key = false; // a LoRaWAN session or application key (Par_Gen_Field::Key)
    QStringList Parts{}; // the texts the value is made of, as stored: an address's four octets,
                         // otherwise the value alone
    QString Device{};    // for a hexadecimal field the device image carries, the bytes it takes
                         // when they are not the text itself; empty otherwise
};

// Every parameter, one row per row of the parameter window (Par_Gen_Field::Row), in its order.
QList<Field_Row> Parameter_Rows(const Par_Gen_Fields& fields, const Text_Table& texts);

// True when two rows of the same parameter hold the same texts, part by part.
bool Same_Stored(const Field_Row& first, const Field_Row& second);

// Value of a row as it may be shown, followed by the bytes the device gets when they differ from
// it. A key that is set reads as Content_Text::Hidden unless show_keys, followed only by the
// remark that the device gets other bytes.
QString Shown_Value(const Field_Row& row, bool show_keys, const Text_Table& texts);

// Column headers of a rules table, from column 0 (the rule number) on.
QStringList Rule_Headers(Rules_Table::Kind kind, const Text_Table& texts);

// The cells of a rule row, from column 0 on, as they stand.
QStringList Rule_Cells(const Rules_Table& table, int row);
