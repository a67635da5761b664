#include "report/Report_Pdf.h"

#include "common/Atomic_Save.h"
#include "common/File_Access.h"
#include "common/Identity.h"
#include "report/Report_Texts.h"
#include "rules/Map_Painter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTextOption>

namespace {

// The page: A4, the body within these margins, the header and footer lines in the margins above
// and below it (millimetres).
constexpr double Page_Width_Mm = 210;
constexpr double Page_Height_Mm = 297;
constexpr double Side_Margin_Mm = 14;
constexpr double Top_Margin_Mm = 18;
constexpr double Bottom_Margin_Mm = 16;
constexpr double Header_Line_Mm = 13; // from the top, the header's base line
constexpr double Footer_Line_Mm = 8;  // from the bottom, the footer's base line
constexpr int Page_Resolution = 300;

// The map's place in the document: the text width, this high, drawn by the map's painter in
// units of a screen of 96 dots per inch, whatever the resolution of the page.
constexpr double Map_Height = 300;
constexpr double Map_Fallback_Width = 680;
constexpr int Map_Font_Pixels = 12; // the axis numbers one pixel smaller
const QString Map_Source = QStringLiteral("data-area-map");

// Draws the map where the document holds its image, across the text width.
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
        return QSizeF(Width(document), Map_Height) * Scale(document);
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                    const QTextFormat&) override
    {
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(Scale(document), Scale(document));
        QFont font = document->defaultFont();
        font.setPixelSize(Map_Font_Pixels);
        const QRectF area(0, 0, Width(document), Map_Height);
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

    // The text width in the map's units, a little short of it so that the image never wraps.
    static double Width(const QTextDocument* document)
    {
        const double page = document->pageSize().width();
        if (page <= 0)
            return Map_Fallback_Width;
        return (page - 2 * document->documentMargin()) / Scale(document) - 4;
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

const QString Grid_Start =
    QStringLiteral("<table class='grid' border='1' cellspacing='0' cellpadding='0' width='100%'>");

QString Header_Row(const QStringList& headers)
{
    QString html = QStringLiteral("<thead><tr>");
    for (const QString& header : headers)
        html += Cell("th", header);
    return html + QStringLiteral("</tr></thead>");
}

// Captions in bold beside their values, without a frame.
QString Caption_Value_Table(const QList<Report_Row>& rows)
{
    QString html = QStringLiteral("<table cellspacing='0' cellpadding='2' width='100%'>");
    for (const Report_Row& row : rows)
        html += QStringLiteral("<tr><td width='32%'><b>") + Escaped(row.Caption) +
                QStringLiteral("</b></td>") + Cell("td", row.Value) + QStringLiteral("</tr>");
    return html + QStringLiteral("</table>");
}

// Lines as a list, in the smaller print of the notes.
QString Items(const QStringList& lines)
{
    if (lines.isEmpty())
        return QString();
    QString html = QStringLiteral("<ul>");
    for (const QString& line : lines)
        html += Cell("li", line);
    return html + QStringLiteral("</ul>");
}

// A table whose header row stands again at the top of every page it runs on.
QString Grid(const Report_Table& table)
{
    QString html = Cell("h2", table.Title);
    if (table.Rows.isEmpty()) {
        html += Cell("p", table.Empty_Text);
    } else {
        html += Grid_Start + Header_Row(table.Headers) + QStringLiteral("<tbody>");
        for (const QStringList& row : table.Rows) {
            html += QStringLiteral("<tr>");
            for (const QString& cell : row)
                html += Cell("td", cell);
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</tbody></table>");
    }
    return html + Items(table.Notes);
}

// The settings: one two-column table, each panel's title a row across both columns.
QString Settings_Grid(const Commissioning_Report& report)
{
    QString html = Cell("h1", report.Settings_Title) + Grid_Start +
                   Header_Row(report.Settings_Headers) + QStringLiteral("<tbody>");
    for (const Report_Section& section : report.Sections) {
        html += QStringLiteral("<tr><td colspan='2' class='group'><b>") + Escaped(section.Title) +
                QStringLiteral("</b></td></tr>");
        for (const Report_Row& row : section.Rows)
            html += QStringLiteral("<tr><td width='40%'>") + Escaped(row.Caption) +
                    QStringLiteral("</td>") + Cell("td", row.Value) + QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table>");
}

// A line to sign on for each signer, side by side, with the signer and what to write under it.
QString Signature_Lines(const Commissioning_Report& report)
{
    QString html = QStringLiteral("<table cellspacing='0' cellpadding='6' width='100%'><tr>");
    for (const QString& signer : report.Signatures)
        html += QStringLiteral("<td><br/><br/><br/>______________________________<br/><b>") +
                Escaped(signer) + QStringLiteral("</b><br/>") + Escaped(report.Signature_Note) +
                QStringLiteral("</td>");
    return html + QStringLiteral("</tr></table>");
}

QString First_Page(const Commissioning_Report& report)
{
    QString html = Cell("h1", report.Title) + Caption_Value_Table(report.Heading);
    if (!report.Note.isEmpty())
        html += QStringLiteral("<p><i>") + Escaped(report.Note) + QStringLiteral("</i></p>");
    if (!report.Sheet.isEmpty())
        html += Cell("h2", report.Sheet_Title) + Caption_Value_Table(report.Sheet);
    if (!report.History.isEmpty())
        html += Cell("h2", report.History_Title) + Items(report.History);
    return html + Signature_Lines(report);
}

QString Report_Html(const Commissioning_Report& report)
{
    QString html = QStringLiteral("<html><body>") + First_Page(report) +
                   QStringLiteral("<p style='page-break-before: always'></p>") +
                   Settings_Grid(report);
    for (const Report_Table& table : report.Tables)
        html += Grid(table);
    // The map on a page of its own, under its title, with the notes.
    html += QStringLiteral("<h2 style='page-break-before: always'>") + Escaped(report.Map_Title) +
            QStringLiteral("</h2><p><img src='%1'></p>").arg(Map_Source) + Items(report.Map_Notes);
    return html + QStringLiteral("</body></html>");
}

// A text as a PDF string: UTF-16 with its byte-order mark, in hexadecimal.
QByteArray Pdf_String(const QString& text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

// The value of key in a PDF dictionary's text ("/Root 5 0 R": "5 0 R"); empty when missing.
QByteArray Dictionary_Value(const QByteArray& dictionary, const QByteArray& key)
{
    const qsizetype at = dictionary.indexOf('/' + key);
    if (at < 0)
        return {};
    qsizetype end = at + key.size() + 1;
    qsizetype stop = end;
    while (stop < dictionary.size() && dictionary[stop] != '/' && dictionary[stop] != '>')
        ++stop;
    // An array ([<...> <...>]) runs to its closing bracket.
    const QByteArray value = dictionary.mid(end, stop - end).trimmed();
    if (value.startsWith('[')) {
        const qsizetype close = dictionary.indexOf(']', end);
        return close < 0 ? QByteArray() : dictionary.mid(end, close + 1 - end).trimmed();
    }
    return value;
}

// The document with a new information dictionary that names its author besides its title and
// creator, appended as an incremental update (the bytes written stay as they are). The document
// unchanged when its trailer cannot be read.
QByteArray With_Document_Information(const QByteArray& pdf, const QString& title,
                                     const QString& author, const QString& creator)
{
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    const qsizetype start_xref = pdf.lastIndexOf("startxref");
    if (trailer < 0 || start_xref < trailer)
        return pdf;
    const QByteArray dictionary = pdf.mid(trailer, start_xref - trailer);
    bool size_ok = false;
    bool xref_ok = false;
    const int size = Dictionary_Value(dictionary, "Size").toInt(&size_ok);
    const QByteArray root = Dictionary_Value(dictionary, "Root");
    const qint64 previous =
        pdf.mid(start_xref + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&xref_ok);
    if (!size_ok || !xref_ok || root.isEmpty())
        return pdf;

    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qint64 object_at = pdf.size() + update.size();
    update +=
        QByteArray::number(size) + " 0 obj\n<<\n/Title " + Pdf_String(title) + "\n/Author " +
        Pdf_String(author) + "\n/Creator " + Pdf_String(creator) + "\n/Producer " +
        Pdf_String(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())) +
        "\n/CreationDate (D:" +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
        "Z)\n>>\nendobj\n";
    const qint64 xref_at = pdf.size() + update.size();
    update += "xref\n" + QByteArray::number(size) + " 1\n" +
              QByteArray::number(object_at).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Root " + root +
              "\n/Info " + QByteArray::number(size) + " 0 R\n/Prev " +
              QByteArray::number(previous) + '\n';
    const QByteArray id = Dictionary_Value(dictionary, "ID");
    if (!id.isEmpty())
        update += "/ID " + id + '\n';
    update += ">>\nstartxref\n" + QByteArray::number(xref_at) + "\n%%EOF\n";
    return pdf + update;
}

double Pixels(double mm)
{
    return mm / 25.4 * Page_Resolution;
}

// The header (the configuration at the left, the report's title at the right, a rule under
// them) and the footer (page n of m at the right) of one page.
void Paint_Page_Frame(QPainter& p, const Commissioning_Report& report, const QFont& font, int page,
                      int pages)
{
    p.save();
    p.setFont(font);
    p.setPen(QColor(60, 60, 60));
    const double left = Pixels(Side_Margin_Mm);
    const double right = Pixels(Page_Width_Mm - Side_Margin_Mm);
    const double width = right - left;
    const QFontMetricsF metrics(font, p.device());
    const double header = Pixels(Header_Line_Mm);
    const QRectF header_box(left, header - metrics.ascent(), width, metrics.height());
    p.drawText(header_box, Qt::AlignLeft | Qt::AlignTop, report.Configuration);
    p.drawText(header_box, Qt::AlignRight | Qt::AlignTop, report.Title);
    const double rule = header + metrics.descent() + Pixels(1);
    p.drawLine(QPointF(left, rule), QPointF(right, rule));

    QString page_of = report.Page_Of;
    page_of.replace(page_of.indexOf(QStringLiteral("%d")), 2, QString::number(page));
    page_of.replace(page_of.indexOf(QStringLiteral("%d")), 2, QString::number(pages));
    const double footer = Pixels(Page_Height_Mm - Footer_Line_Mm);
    const QRectF footer_box(left, footer - metrics.ascent(), width, metrics.height());
    p.drawLine(QPointF(left, footer_box.top() - Pixels(1)),
               QPointF(right, footer_box.top() - Pixels(1)));
    p.drawText(footer_box, Qt::AlignRight | Qt::AlignTop, page_of);
    p.restore();
}

} // namespace

QByteArray Report_Pdf_Bytes(const Commissioning_Report& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString creator = Window_Title.trimmed() + u' ' + Software_Version;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(Page_Resolution);
        QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                           QPageLayout::Millimeter);
        layout.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(layout);
        writer.setTitle(report.Title);
        writer.setCreator(creator);

        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        // Letters stay letters (no ligatures), so the text of the PDF can be searched and copied.
        QFont font = document.defaultFont();
        font.setStyleStrategy(QFont::PreferNoShaping);
        font.setPointSizeF(9);
        document.setDefaultFont(font);
        // Lines break between words only: a number or a word is never cut in two.
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        document.setDefaultTextOption(option);
        document.setDefaultStyleSheet(QStringLiteral(
            "h1 { font-size: 14pt; } h2 { font-size: 11pt; margin-top: 10px; } "
            "table.grid { font-size: 6pt; border-collapse: collapse; } "
            "td, th { padding-left: 3px; padding-right: 3px; } "
            "th { background-color: #e0e0e0; } td.group { background-color: #f0f0f0; } "
            "li { font-size: 8pt; }"));
        // The report's one image is the map, drawn by its painter.
        Map_Object map(report.Map, report.Map_Legend);
        document.documentLayout()->registerHandler(QTextFormat::ImageObject, &map);

        const QRectF body(QPointF(Pixels(Side_Margin_Mm), Pixels(Top_Margin_Mm)),
                          QPointF(Pixels(Page_Width_Mm - Side_Margin_Mm),
                                  Pixels(Page_Height_Mm - Bottom_Margin_Mm)));
        document.setDocumentMargin(0);
        document.setPageSize(body.size());
        document.setHtml(Report_Html(report));

        QFont frame_font = font;
        frame_font.setPointSizeF(7.5);
        QPainter painter(&writer);
        const int pages = document.pageCount();
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            Paint_Page_Frame(painter, report, frame_font, page + 1, pages);
            painter.save();
            const QRectF shown(0, page * body.height(), body.width(), body.height());
            painter.translate(body.left(), body.top() - shown.top());
            painter.setClipRect(shown);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = shown;
            document.documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    return With_Document_Information(bytes, report.Title, report.Author, creator);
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
    Report_Extras extras;
    if (auto fault = Read_Report_Extras(folder, texts, extras))
        return Fault(Report_Text::Not_Written).Add(*fault);
    Commissioning_Report report;
    if (auto fault = Build_Commissioning_Report(folder, texts, with_keys, date, report, extras))
        return Fault(Report_Text::Not_Written).Add(*fault);
    QString error;
    if (!Write_Report_Pdf(report, path, &error))
        return Fault(Report_Text::Not_Written).Add(File_Fault({path, 0, error}));
    return std::nullopt;
}

#include "Report_Pdf.moc"
