#pragma once
// The commissioning report as a PDF file, laid out by Qt's text document and PDF writer, the map
// of the data area drawn into it by the map's own painter. Needs a QGuiApplication (the offscreen
// platform will do: nothing is shown), for the fonts.

#include "report/Report_Content.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The report as the bytes of a PDF document, A4.
QByteArray Report_Pdf_Bytes(const Commissioning_Report& report);

// Writes the report to path, replacing that file whole; a report that holds the keys is readable
// by its owner alone. False with the system's reason in error.
bool Write_Report_Pdf(const Commissioning_Report& report, const QString& path,
                      QString* error = nullptr);

// Builds the report of the configuration folder (Build_Commissioning_Report), with its sheet, its
// update history and its installer as author (Read_Report_Extras), and writes it to path. Otherwise
// the fault Report_Text::Not_Written with what is wrong.
std::optional<Fault> Write_Commissioning_Report(const QString& folder, const Text_Table& texts,
                                                bool with_keys, const QDateTime& date,
                                                const QString& path);
