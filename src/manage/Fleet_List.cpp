/*
 * Reads and writes the device list as delimited text. Parsing strips a UTF-8 byte order mark,
 * decodes the text, takes the separator from the header, and splits records while honouring
 * quotes. It then checks the header against Fleet_Columns and pads every row to the column count.
 * Byte_Order_Mark, Separator and Line_End are recorded so that Fleet_List_Bytes writes the list
 * back in the same form. Value and Set_Value address cells by column name, and Set_Value adds a
 * column to every row when needed. Read_Fleet_List wraps the parse with the file read and puts the
 * path into a fault.
 */
#include "manage/Fleet_List.h"

#include "common/File_Access.h"
#include "manage/Fleet_Texts.h"

#include <QStringDecoder>

const QStringList& Fleet_Columns()
{
    namespace C = Fleet_Column;
    // A header name is accepted only when its lower-case form is in this list.
    static const QStringList columns{C::Name,      C::Dev_EUI,       C::Join_EUI,  C::App_Key,
                                     C::Dev_Addr,  C::Nwk_S_Key,     C::App_S_Key, C::IP_Address,
                                     C::Modbus_ID, C::Serial_Number, C::Site,      C::Customer};
    return columns;
}

QString Fleet_List::Value(const Fleet_Row& row, const char* column) const
{
    // A missing column or a row too short gives an empty text, the same as an empty cell.
    const qsizetype k = Columns.indexOf(QLatin1String(column));
    return k < 0 || k >= row.Values.size() ? QString() : row.Values[k];
}

void Fleet_List::Set_Value(int row, const char* column, const QString& value)
{
    qsizetype k = Columns.indexOf(QLatin1String(column));
    // A new column is appended and every row is resized, so each row stays as long as Columns; row
    // must already be a valid index.
    if (k < 0) {
        Columns.append(QLatin1String(column));
        k = Columns.size() - 1;
        for (Fleet_Row& each : Rows)
            each.Values.resize(Columns.size());
    }
    Rows[row].Values[k] = value;
}

namespace {

// One record of the text: its values and the line it begins on.
struct Record {
    int Line = 0;
    QStringList Values;
};

// Splits text into records by separator; false, with the line of the open quote, when a quote is
// not closed.
bool Split_Records(const QString& text, QChar separator, QList<Record>& records, int& open_line)
{
    // Counts text lines, including line breaks inside quotes, so each record's Line is where it
    // begins in the file.
    int line = 1;
    qsizetype k = 0;
    const qsizetype n = text.size();
    while (k < n) {
        Record record;
        record.Line = line;
        bool end_of_record = false;
        while (!end_of_record) {
            QString value;
            // A quote opens quoting only at the very start of a value; a quote anywhere else is
            // ordinary text.
            if (k < n && text[k] == u'"') {
                const int quote_line = line;
                ++k;
                bool closed = false;
                while (k < n) {
                    const QChar c = text[k++];
                    if (c == u'"') {
                        // Inside quotes a doubled quote stands for one quote: "a""b" gives a"b.
                        if (k < n && text[k] == u'"') {
                            value += u'"';
                            ++k;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    // A line break inside quotes stays in the value and advances the line count.
                    if (c == u'\n')
                        ++line;
                    value += c;
                }
                if (!closed) {
                    open_line = quote_line;
                    return false;
                }
                // What follows the closing quote up to the separator stays with the value, as
                // spreadsheets read it.
            }
            // Text after a closing quote joins the value: "ab"c gives abc.
            while (k < n && text[k] != separator && text[k] != u'\n' && text[k] != u'\r')
                value += text[k++];
            // Each value is trimmed, whether it was quoted or not.
            record.Values.append(value.trimmed());
            if (k < n && text[k] == separator) {
                ++k;
                continue;
            }
            // A record ends at \r\n, at \n, or at a lone \r; a file ending in a line break yields
            // no extra empty record.
            if (k < n && text[k] == u'\r')
                ++k;
            if (k < n && text[k] == u'\n')
                ++k;
            ++line;
            end_of_record = true;
        }
        records.append(record);
    }
    return true;
}

// The separator the header row uses: ";" when it holds one outside quotes, else ",".
QChar Header_Separator(const QString& text)
{
    // Only the header line is scanned, with quotes respected; one semicolon outside quotes picks
    // ";" even when commas are present.
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u';')
            return u';';
    }
    return u',';
}

bool All_Empty(const QStringList& values)
{
    return std::all_of(values.begin(), values.end(), [](const QString& v) { return v.isEmpty(); });
}

} // namespace

namespace {

std::optional<Fault> Parse_Into(const QByteArray& bytes, Fleet_List& list)
{
    QByteArray data = bytes;
    // The mark is recorded so that Fleet_List_Bytes writes it back.
    if (data.startsWith("\xEF\xBB\xBF")) {
        list.Byte_Order_Mark = true;
        data.remove(0, 3);
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    // Invalid UTF-8 is refused rather than decoded with replacement characters.
    if (decoder.hasError())
        return Fault(Fleet_Text::Not_UTF8);

    list.Separator = Header_Separator(text);
    // CRLF is chosen only when the header line ends in \r\n; the header_end > 0 test keeps the
    // index from being -1.
    const qsizetype header_end = text.indexOf(u'\n');
    if (header_end > 0 && text[header_end - 1] == u'\r')
        list.Line_End = QStringLiteral("\r\n");
    QList<Record> records;
    int open_line = 0;
    if (!Split_Records(text, list.Separator, records, open_line))
        return Fault(Fleet_Text::Quote_Not_Closed, {open_line});
    // An empty text, or a first record with only empty values, has no header.
    if (records.isEmpty() || All_Empty(records.first().Values))
        return Fault(Fleet_Text::No_Header);

    QStringList unknown;
    for (const QString& name : records.first().Values) {
        // Names are compared in lower case, so "Name" and "NAME" are the same column twice; an
        // empty name is reported as "" among the unknown columns.
        const QString column = name.toLower();
        if (list.Columns.contains(column))
            return Fault(Fleet_Text::Column_Twice).Add_Words(name);
        if (!Fleet_Columns().contains(column))
            unknown.append(name.isEmpty() ? QStringLiteral("\"\"") : name);
        list.Columns.append(column);
    }
    if (!unknown.isEmpty())
        return Fault(Fleet_Text::Unknown_Columns).Add_Words(unknown.join(QStringLiteral(", ")));
    if (!list.Columns.contains(QLatin1String(Fleet_Column::Name)))
        return Fault(Fleet_Text::No_Name_Column);

    for (qsizetype r = 1; r < records.size(); ++r) {
        Record& record = records[r];
        // Blank lines are skipped, but the rows keep the text's line numbers.
        if (All_Empty(record.Values))
            continue;
        // Empty values after the last column (a spreadsheet's trailing separators) are no values.
        while (record.Values.size() > list.Columns.size() && record.Values.last().isEmpty())
            record.Values.removeLast();
        if (record.Values.size() > list.Columns.size())
            return Fault(Fleet_Text::Too_Many_Values, {record.Line});
        // Shorter rows are padded with empty values up to the column count.
        record.Values.resize(list.Columns.size());
        list.Rows.append({record.Line, record.Values});
    }
    if (list.Rows.isEmpty())
        return Fault(Fleet_Text::No_Device);
    return std::nullopt;
}

} // namespace

std::optional<Fault> Parse_Fleet_List(const QByteArray& bytes, Fleet_List& list)
{
    Fleet_List read;
    const std::optional<Fault> fault = Parse_Into(bytes, read);
    // On any fault the caller's list is left empty, never half read.
    list = fault ? Fleet_List{} : read;
    return fault;
}

std::optional<Fault> Read_Fleet_List(const QString& path, Fleet_List& list)
{
    list = Fleet_List{};
    QByteArray bytes;
    File_Problem problem;
    switch (Read_Program_File(path, bytes, &problem, Max_Fleet_List_Size)) {
    case File_Read::Read:
        break;
    case File_Read::Missing:
        return File_Fault(Missing_File_Problem(path));
    case File_Read::Refused:
        return File_Fault(problem);
    }
    if (auto fault = Parse_Fleet_List(bytes, list)) {
        File_Problem wrong;
        wrong.Path = path;
        // The parse fault becomes the reason given after the file's path.
        wrong.Reason_Parts = *fault;
        return File_Fault(wrong);
    }
    return std::nullopt;
}

namespace {

QString Quoted(const QString& value, QChar separator)
{
    // Quoted when the value holds the separator, a quote or a line break, or has blanks at either
    // end: He said "x" becomes "He said ""x""".
    const bool needs = value.contains(separator) || value.contains(u'"') || value.contains(u'\n') ||
                       value.contains(u'\r') || value != value.trimmed();
    if (!needs)
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QByteArray Fleet_List_Bytes(const Fleet_List& list)
{
    QString text;
    auto add = [&](const QStringList& values) {
        QStringList quoted;
        for (const QString& value : values)
            quoted.append(Quoted(value, list.Separator));
        text += quoted.join(list.Separator) + list.Line_End;
    };
    add(list.Columns);
    for (const Fleet_Row& row : list.Rows)
        add(row.Values);
    // The byte order mark is put back only when the read list had one.
    QByteArray bytes = list.Byte_Order_Mark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    return bytes + text.toUtf8();
}
