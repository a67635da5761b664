#pragma once
// The commissioning report as a PDF file, laid out by Qt's text document and PDF writer. Needs a
// QGuiApplication (the offscreen platform will do: nothing is shown), for the fonts.

#include "manage/Report_Content.h"

#include <QByteArray>
#include <QString>

// The report as the bytes of a PDF document, A4.
QByteArray Report_Pdf_Bytes(const Commissioning_Report& report);

// Writes the report to path, replacing that file whole; a report that holds the keys is readable
// by its owner alone. False with the system's reason in error.
bool Write_Report_Pdf(const Commissioning_Report& report, const QString& path,
                      QString* error = nullptr);
