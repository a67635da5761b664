#include "report/Report_Pdf.h"

#include "common/Atomic_Save.h"
#include "common/File_Access.h"
#include "common/Identity.h"
#include "report/Report_Texts.h"
#include "rules/Map_Painter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace {

// The map's place in the document: an image of this size in the page's pixels, drawn by the
// map's painter in these units, whatever the resolution of the page.
constexpr int Map_Width = 520; // within the text width of an A4 page
constexpr int Map_Height = 170;
constexpr int Map_Font_Pixels = 9;
const QString Map_Source = QStringLiteral("data-area-map");

// Draws the map where the document holds its image.
class Map_Object : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    Map_Object(const Data_Area_Map& map, const QList<Map_Legend_Entry>& legend)
        : Map(map), Legend(legend)
    {
    }

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat&) override
    {
        return QSizeF(Map_Width, Map_Height) * Scale(document);
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                    const QTextFormat&) override
    {
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(Scale(document), Scale(document));
        QFont font = document->defaultFont();
        font.setPixelSize(Map_Font_Pixels);
        const QRectF area(0, 0, Map_Width, Map_Height);
        Paint_Map(*painter, Map, Lay_Out_Map(Map, area, QFontMetricsF(font).height()), Legend, font,
                  Qt::white);
        painter->restore();
    }

private:
    // Page pixels per unit of the map: the document is laid out for the page's resolution.
    static double Scale(const QTextDocument* document)
    {
        const QPaintDevice* device = document->documentLayout()->paintDevice();
        return device ? device->logicalDpiX() / 96.0 : 1.0;
    }

    const Data_Area_Map& Map;
    const QList<Map_Legend_Entry>& Legend;
};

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

QString Lines(const QStringList& lines)
{
    QString html;
    for (const QString& line : lines)
        html += Cell("p", line);
    return html;
}

QString Grid(const Report_Table& table)
{
    QString html = Cell("h2", table.Title);
    if (table.Rows.isEmpty()) {
        html += Cell("p", table.Empty_Text);
    } else {
        html +=
            QStringLiteral("<table border='1' cellspacing='0' cellpadding='2' width='100%'><tr>");
        for (const QString& header : table.Headers)
            html += Cell("th", header);
        html += QStringLiteral("</tr>");
        for (const QStringList& row : table.Rows) {
            html += QStringLiteral("<tr>");
            for (const QString& cell : row)
                html += Cell("td", cell);
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
    }
    return html + Lines(table.Notes);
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
    html += Cell("h2", report.Map_Title) +
            QStringLiteral("<p><img src='%1' width='%2' height='%3'></p>")
                .arg(Map_Source)
                .arg(Map_Width)
                .arg(Map_Height) +
            Lines(report.Map_Notes);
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
        // The report's one image is the map, drawn by its painter.
        Map_Object map(report.Map, report.Map_Legend);
        document.documentLayout()->registerHandler(QTextFormat::ImageObject, &map);
        document.setHtml(Report_Html(report));
        document.print(&writer);
    }
    return bytes;
}

bool Write_Report_Pdf(const Commissioning_Report& report, const QString& path, QString* error)
{
    return Atomic_Save(path, Report_Pdf_Bytes(report), error,
                       report.Keys_Shown ? File_Mode::Owner_Only : File_Mode::Default);
}

std::optional<Fault> Write_Commissioning_Report(const QString& folder, const Text_Table& texts,
                                                bool with_keys, const QDateTime& date,
                                                const QString& path)
{
    Commissioning_Report report;
    if (auto fault = Build_Commissioning_Report(folder, texts, with_keys, date, report))
        return Fault(Report_Text::Not_Written).Add(*fault);
    QString error;
    if (!Write_Report_Pdf(report, path, &error))
        return Fault(Report_Text::Not_Written).Add(File_Fault({path, 0, error}));
    return std::nullopt;
}

#include "Report_Pdf.moc"
