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

QString Text_Table::Filled(int n, const QList<int>& values) const
{
    QString text = Text(n);
    const QString mark = QStringLiteral("%d");
    if (values.size() == 1)
        return text.replace(mark, QString::number(values.first()));
    qsizetype at = 0;
    for (const int value : values) {
        at = text.indexOf(mark, at);
        if (at < 0)
            break;
        const QString number = QString::number(value);
        text.replace(at, mark.size(), number);
        at += number.size();
    }
    return text;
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
