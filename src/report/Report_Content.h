#pragma once
// What the commissioning report of a configuration says, as captions, values and tables in the
// current language, with the airtime budget of its uplink rules and the map of its data area;
// the PDF writer lays it out.

#include "common/Fault.h"
#include "rules/Data_Area_Map.h"
#include "texts/Text_Table.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct Report_Row {
    QString Caption;
    QString Value;
};

struct Report_Section {
    QString Title;
    QList<Report_Row> Rows;
};

struct Report_Table {
    QString Title;
    QStringList Headers;
    QList<QStringList> Rows;
    QString Empty_Text; // shown in place of a table without rows
    QStringList Notes;  // lines under the table
};

// What the report takes besides the configuration's files; a part left empty is left out.
struct Report_Extras {
    QList<Report_Row> Commissioning_Sheet; // the sheet's captions and values, in its order
    QStringList Update_History;            // the history's last lines, oldest first
    QString Author;                        // who the PDF names as its author; empty: the program
};

// How many lines of the update history the report lists at most (the last ones).
inline constexpr int Report_History_Lines = 10;

// The extras of the configuration in folder as its files hold them: its commissioning sheet, a
// caption and value for each field that is filled in (none for an empty sheet), the last
// Report_History_Lines lines of its update history (date, address, option, checksums, outcome,
// in the language of texts) and its installer as the author. The fault "<path>: <reason>" of a
// sheet or history file that exists but cannot be read; extras is then empty.
std::optional<Fault> Read_Report_Extras(const QString& folder, const Text_Table& texts,
                                        Report_Extras& extras);

struct Commissioning_Report {
    QString Title;
    QString Author;        // the PDF's author
    QString Configuration; // the configuration's name, in every page's header
    QString Page_Of;       // "Page %d of %d", for every page's footer
    // Configuration, program and version, date, the images' checksums.
    QList<Report_Row> Heading;
    QString Sheet_Title;            // over the commissioning sheet
    QList<Report_Row> Sheet;        // empty: no sheet
    QString History_Title;          // over the update history
    QStringList History;            // empty: no history
    QStringList Signatures;         // a signature line for each (installer, customer)
    QString Signature_Note;         // under each signature line
    QString Settings_Title;         // over the settings
    QStringList Settings_Headers;   // the two columns of the settings
    QString Note;                   // under the heading: that the keys are hidden, or nothing
    bool Keys_Shown = false;        // the report holds the keys in clear
    QList<Report_Section> Sections; // LoRaWAN, Modbus slave, Ethernet
    QList<Report_Table> Tables;     // uplink rules, downlink rules, airtime budget
    QString Map_Title;
    Data_Area_Map Map; // drawn under its title
    QList<Map_Legend_Entry> Map_Legend;
    // The rules whose blocks share bytes, reach above the last start byte or are refused, a line
    // for each of these marks of the legend.
    QStringList Map_Notes;
};

// The report of the configuration folder, dated date. Keys that are set read as hidden unless
// with_keys. The rules tables show the columns of the rules editor (the port column only when the
// rules carry their own port) and every rule of the file; when the parameter file can be read,
// the budget table one line per enabled uplink rule, with the radio settings, the totals per day
// and every finding under it, a finding that several rules share told once with their numbers.
// The first page holds the heading, the extras' sheet and history and the signature lines. The
// fault
// "<file>: <what is wrong>" when the folder is none or a file exists but cannot be read.
std::optional<Fault> Build_Commissioning_Report(const QString& folder, const Text_Table& texts,
                                                bool with_keys, const QDateTime& date,
                                                Commissioning_Report& report,
                                                const Report_Extras& extras = {});
