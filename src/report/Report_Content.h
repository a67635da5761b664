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

struct Commissioning_Report {
    QString Title;
    QList<Report_Row> Heading;      // configuration, program and version, date
    QString Note;                   // under the heading: that the keys are hidden, or nothing
    bool Keys_Shown = false;        // the report holds the keys in clear
    QList<Report_Section> Sections; // LoRaWAN, Modbus slave, Ethernet
    QList<Report_Table> Tables;     // uplink rules, downlink rules, airtime budget
    QString Map_Title;
    Data_Area_Map Map; // drawn under its title
    QList<Map_Legend_Entry> Map_Legend;
    // The blocks that share bytes, reach above the last start byte or are refused.
    QStringList Map_Notes;
};

// The report of the configuration folder, dated date. Keys that are set read as hidden unless
// with_keys. The rules tables show the columns of the rules editor (the port column only when the
// rules carry their own port) and every rule of the file; when the parameter file can be read,
// the budget table one line per enabled uplink rule, with the radio settings, the totals per day
// and every finding under it. The fault
// "<file>: <what is wrong>" when the folder is none or a file exists but cannot be read.
std::optional<Fault> Build_Commissioning_Report(const QString& folder, const Text_Table& texts,
                                                bool with_keys, const QDateTime& date,
                                                Commissioning_Report& report);
