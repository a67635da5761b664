#pragma once
// What the commissioning report of a configuration says, as captions, values and tables in the
// current language; the PDF writer lays it out.

#include "texts/Text_Table.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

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
};

struct Commissioning_Report {
    QString Title;
    QList<Report_Row> Heading;      // configuration, program and version, date
    QString Note;                   // under the heading: that the keys are hidden, or nothing
    bool Keys_Shown = false;        // the report holds the keys in clear
    QList<Report_Section> Sections; // LoRaWAN, Modbus slave, Ethernet
    QList<Report_Table> Tables;     // uplink rules, downlink rules
    // Further sections and tables (the airtime budget's figures, the data-area map) are appended
    // to Sections and Tables before the report is written; the writer lays out whatever is there.
};

// The report of the configuration folder, dated date. Keys that are set read as text 240 unless
// with_keys. The rules tables show the columns of the rules editor (the port column only when the
// rules carry their own port) and every rule of the file. False, with the reason, when a file
// exists but cannot be read.
bool Build_Commissioning_Report(const QString& folder, const Text_Table& texts, bool with_keys,
                                const QDateTime& date, Commissioning_Report& report,
                                QString* problem = nullptr);
