#include "report/Report_Pdf.h"

#include "common/Atomic_Save.h"
#include "common/Identity.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString Cell(const char* tag, const QString& text)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), Escaped(text));
}

QString Caption_Value_Table(const QList<Report_Row>& rows)
{
    QString html = QStringLiteral("<table cellspacing='0' cellpadding='3'>");
    for (const Report_Row& row : rows)
        html += QStringLiteral("<tr><td width='45%'><b>") + Escaped(row.Caption) +
                QStringLiteral("</b></td>") + Cell("td", row.Value) + QStringLiteral("</tr>");
    return html + QStringLiteral("</table>");
}

QString Grid(const Report_Table& table)
{
    QString html = QStringLiteral("<h2>") + Escaped(table.Title) + QStringLiteral("</h2>");
    if (table.Rows.isEmpty())
        return html + Cell("p", table.Empty_Text);
    html += QStringLiteral("<table border='1' cellspacing='0' cellpadding='2' width='100%'><tr>");
    for (const QString& header : table.Headers)
        html += Cell("th", header);
    html += QStringLiteral("</tr>");
    for (const QStringList& row : table.Rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row)
            html += Cell("td", cell);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString Report_Html(const Commissioning_Report& report)
{
    QString html = QStringLiteral("<html><body>") + Cell("h1", report.Title) +
                   Caption_Value_Table(report.Heading);
    if (!report.Note.isEmpty())
        html += QStringLiteral("<p><i>") + Escaped(report.Note) + QStringLiteral("</i></p>");
    for (const Report_Section& section : report.Sections)
        html += Cell("h2", section.Title) + Caption_Value_Table(section.Rows);
    for (const Report_Table& table : report.Tables)
        html += Grid(table);
    return html + QStringLiteral("</body></html>");
}

} // namespace

QByteArray Report_Pdf_Bytes(const Commissioning_Report& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(report.Title);
        writer.setCreator(Window_Title.trimmed() + u' ' + Software_Version);
        QTextDocument document;
        // Letters stay letters (no ligatures), so the text of the PDF can be searched and copied.
        QFont font = document.defaultFont();
        font.setStyleStrategy(QFont::PreferNoShaping);
        document.setDefaultFont(font);
        document.setDefaultStyleSheet(
            QStringLiteral("h1 { font-size: 16pt; } h2 { font-size: 12pt; margin-top: 12px; } "
                           "th { background-color: #e0e0e0; white-space: nowrap; }"));
        document.setHtml(Report_Html(report));
        document.print(&writer);
    }
    return bytes;
}

bool Write_Report_Pdf(const Commissioning_Report& report, const QString& path, QString* error)
{
    return Atomic_Save(path, Report_Pdf_Bytes(report), error,
                       report.Keys_Shown ? File_Access::Owner_Only : File_Access::Default);
}
