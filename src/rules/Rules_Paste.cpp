/*
 * Moves rule cells between a Rules_Table and tab-separated clipboard text. Split_Values parses the
 * text into lines of values, honouring double-quoted values. Paste_Rules_Text places those values
 * from a given cell, checking each with Check_Value. Copy_Rules_Text writes a block back out,
 * quoting through Quoted so that Split_Values reads it again. A multi-cell paste is built in a
 * copy of the table and assigned only when every line passes, so a fault leaves the table as it
 * was.
 */
#include "rules/Rules_Paste.h"

#include "common/Text_Utils.h"
#include "rules/Rules_Texts.h"

namespace {

// The lines of text and their tab-separated values. A value that begins with a double quote runs
// to the closing one and may hold tabs, line breaks and doubled quotes. The line break after the
// last line ends it; it starts no line of its own.
QList<QStringList> Split_Values(const QString& text)
{
    QList<QStringList> lines;
    QStringList line;
    QString value;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only a quote at the start of a value opens quoting; a quote later in a value is kept as an
    // ordinary character.
    bool value_started = false;
    while (i < n) {
        const QChar ch = text[i];
        if (!value_started && ch == u'"') {
            // A quoted value: up to the quote that is not doubled.
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    // Two quotes in a row stand for one literal quote: "a""b" gives a"b.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        value += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // Any text after the closing quote, up to the next tab or line break, is added to the
            // same value.
            value_started = true;
            continue;
        }
        if (ch == u'\t') {
            line << value;
            value.clear();
            value_started = false;
            ++i;
            continue;
        }
        if (ch == u'\r' || ch == u'\n') {
            line << value;
            lines << line;
            line.clear();
            value.clear();
            value_started = false;
            // CR LF counts as one break; a lone CR or a lone LF also ends a line.
            i += (ch == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
            continue;
        }
        value += ch;
        value_started = true;
        ++i;
    }
    // Keeps a last line that has no trailing break. Nothing follows the final break in "a\tb\n",
    // so it gives one line [a, b], and empty text gives no line at all.
    if (value_started || !line.isEmpty())
        lines << (line << value);
    return lines;
}

int Header_Text(const Rules_Table& table, int column)
{
    return table.Which() == Rules_Table::Kind::Uplink ? Rules_Text::Uplink_Headers[column]
                                                      : Rules_Text::Downlink_Headers[column];
}

Fault Line_Fault(int line, int row)
{
    return Fault(Rules_Text::Paste_Line, {line, row - 1});
}

// What a cell of column takes of value: a check-box cell Y, N or nothing, any other a line.
std::optional<Fault> Check_Value(const Rules_Table& table, int column, QString& value, int line,
                                 int row)
{
    // Check marks are trimmed and uppercased in place, so " y " is stored as Y and a blank mark
    // stays empty.
    if (table.Is_Check_Column(column)) {
        const QString mark = Trim_Text(value).toUpper();
        if (!mark.isEmpty() && mark != QLatin1String("Y") && mark != QLatin1String("N"))
            return Line_Fault(line, row)
                .Add_Text(Header_Text(table, column))
                .Add_Text(Rules_Text::Paste_Not_Ticked)
                .Add_Words(u'"' + value + QStringLiteral("\"."));
        value = mark;
        return std::nullopt;
    }
    // Any other cell takes any text on one line; tabs and breaks can only arrive inside a quoted
    // value.
    if (value.contains(u'\n') || value.contains(u'\r') || value.contains(u'\t'))
        return Line_Fault(line, row)
            .Add_Text(Header_Text(table, column))
            .Add_Text(Rules_Text::Paste_Line_Break);
    return std::nullopt;
}

QString Quoted(const QString& value)
{
    // Quotes only what Split_Values would otherwise split, or would take as a quoted start. For
    // example a<tab>b becomes "a<tab>b", and "x becomes """x".
    if (!value.contains(u'\t') && !value.contains(u'\n') && !value.contains(u'\r') &&
        !value.startsWith(u'"'))
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

std::optional<Fault> Paste_Rules_Text(Rules_Table& table, int row, int column, const QString& text)
{
    const QList<QStringList> lines = Split_Values(text);
    // Empty text, or a start row outside 1 to Row_Count() - 1, pastes nothing and reports no
    // fault.
    if (lines.isEmpty() || row < 1 || row >= table.Row_Count())
        return std::nullopt;
    QList<int> columns; // the shown data columns, in order
    for (int c = 1; c < table.Column_Count(); ++c)
        if (!table.Is_Column_Hidden(c))
            columns << c;

    // Lines are written into this copy, and table is replaced only at the end.
    Rules_Table pasted = table;
    const auto nothing_pasted = [](Fault fault) {
        return fault.Add_Text(Rules_Text::Paste_Nothing_Pasted);
    };
    // A single value goes into the target cell alone. When only one column is shown, it takes the
    // line path and lands in that column, whatever column was given.
    if (lines.size() == 1 && lines[0].size() == 1 && columns.size() > 1) {
        // The target column matters only on this path; an out-of-range one is ignored without a
        // fault.
        if (column < 1 || column >= table.Column_Count())
            return std::nullopt;
        QString value = lines[0][0];
        if (auto fault = Check_Value(table, column, value, 1, row))
            return nothing_pasted(*fault);
        table.Set_Cell(row, column, value);
        return std::nullopt;
    }
    for (int k = 0; k < lines.size(); ++k) {
        const int line = k + 1;
        const int r = row + k;
        if (r >= table.Row_Count())
            return nothing_pasted(
                Line_Fault(line, r).Add_Text(Rules_Text::Paste_No_Room, {table.Row_Count() - 2}));
        QStringList values = lines[k];
        // Each line must hold exactly one value per shown column; the fault lists the shown
        // columns' headers, separated by commas.
        if (values.size() != columns.size()) {
            Fault fault = Line_Fault(line, r).Add_Text(Rules_Text::Paste_Value_Count,
                                                       {int(values.size()), int(columns.size())});
            for (int i = 0; i < columns.size(); ++i) {
                if (i > 0)
                    fault.Add_Words(QStringLiteral(", "));
                fault.Add_Text(Header_Text(table, columns[i]));
            }
            return nothing_pasted(fault.Add_Words(QStringLiteral(".")));
        }
        for (int i = 0; i < columns.size(); ++i) {
            // Check_Value may rewrite values[i], normalising check marks, before the value is
            // stored.
            if (auto fault = Check_Value(table, columns[i], values[i], line, r))
                return nothing_pasted(*fault);
            pasted.Set_Cell(r, columns[i], values[i]);
        }
    }
    table = pasted;
    return std::nullopt;
}

QString Copy_Rules_Text(const Rules_Table& table, int top, int left, int bottom, int right)
{
    QString text;
    // The bounds are clipped to rows and columns from 1 up to the table's counts. Hidden columns
    // are skipped, so each copied line has the shape a paste expects.
    for (int r = std::max(top, 1); r <= bottom && r < table.Row_Count(); ++r) {
        QStringList values;
        for (int c = std::max(left, 1); c <= right && c < table.Column_Count(); ++c)
            if (!table.Is_Column_Hidden(c))
                values << Quoted(table.Cell(r, c));
        // Every row ends with a line break, which Split_Values does not turn into an extra empty
        // line.
        text += values.join(u'\t') + u'\n';
    }
    return text;
}
