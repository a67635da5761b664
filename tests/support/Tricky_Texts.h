#pragma once
// Texts that every writer must give back character for character: line ends and tabs that a
// reader would normalise, blanks a trimming reader would drop, markup characters, letters outside
// ASCII. Adds the column "text" and one row per text to the running _data() function.

#include <QString>
#include <QTest>

inline void Add_Tricky_Text_Rows()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("carriage return") << QStringLiteral("a\rb");
    QTest::newRow("carriage return at the end") << QStringLiteral("ab\r");
    QTest::newRow("only a carriage return") << QStringLiteral("\r");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb");
    QTest::newRow("line feed") << QStringLiteral("a\nb");
    QTest::newRow("tabs") << QStringLiteral("\ta\tb\t");
    QTest::newRow("blanks at both ends") << QStringLiteral("  two  ");
    QTest::newRow("only blanks") << QStringLiteral("   ");
    QTest::newRow("markup characters") << QStringLiteral("<row a=\"1\"/> & 'x' ]]>");
    QTest::newRow("entity-looking text") << QStringLiteral("&amp; &#13; &lt;");
    QTest::newRow("letters outside ASCII") << QString::fromUtf8("Température °C – Ä ß ✓ 😀");
}
