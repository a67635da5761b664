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

QString Text_Table::Format(int n, int value) const
{
    QString text = Text(n);
    return text.replace(QStringLiteral("%d"), QString::number(value));
}

QString Text_Table::Format_Values(int n, const QStringList& values) const
{
    const QString text = Text(n);
    const QLatin1String mark("%d");
    QString result;
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(mark, from);
        if (at < 0)
            break;
        result += QStringView(text).mid(from, at - from);
        result += value;
        from = at + mark.size();
    }
    result += QStringView(text).mid(from);
    return result;
}
