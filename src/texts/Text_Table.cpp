#include "texts/Text_Table.h"

void Text_Table::Fill_Default_Texts()
{
    Entries.clear();
    Entries.reserve(Text_Table_Size);
    const QString filler = QStringLiteral(" ");
    for (int n = 0; n < Text_Table_Size; ++n) {
        const char* text = Default_Text(n);
        Entries.append(text ? QString::fromUtf8(text) : filler);
    }
}

void Text_Table::Set(int n, const QString& text)
{
    if (n >= 0 && n < Entries.size())
        Entries[n] = text;
}

namespace {

// text with its "%d" marks filled: one value fills every mark, several fill them in order (a
// value never lands inside an earlier one); a mark without a value stays, a value without its
// mark is left out.
QString Fill_Marks(QString text, const QStringList& values)
{
    const QString mark = QStringLiteral("%d");
    if (values.size() == 1)
        return text.replace(mark, values.first());
    qsizetype at = 0;
    for (const QString& value : values) {
        at = text.indexOf(mark, at);
        if (at < 0)
            break;
        text.replace(at, mark.size(), value);
        at += value.size();
    }
    return text;
}

} // namespace

QString Text_Table::Filled(int n, const QList<int>& values) const
{
    QStringList numbers;
    for (const int value : values)
        numbers.append(QString::number(value));
    return Fill_Marks(Text(n), numbers);
}

QString Text_Table::Format(int n, int value) const
{
    return Filled(n, {value});
}

QString Text_Table::Format(int n, int first, int second) const
{
    return Filled(n, {first, second});
}

QString Text_Table::Text(const Fault& fault) const
{
    QString text;
    for (const Fault::Part& part : fault.Parts)
        text += part.Is_Words ? part.Words : Filled(part.Text, part.Values);
    return text;
}

QString Text_Table::Format_Values(int n, const QStringList& values) const
{
    return Fill_Marks(Text(n), values);
}
