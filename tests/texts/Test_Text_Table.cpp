#include "texts/Text_Table.h"

#include <QTest>

class Test_Text_Table : public QObject {
    Q_OBJECT

private slots:
    void Defaults()
    {
        Text_Table t;
        t.Fill_Default_Texts();
        QCOMPARE(t.Size(), 6300);
        QCOMPARE(t[0], QString("Begin"));
        QCOMPARE(t[318], QString("?"));
        QCOMPARE(t[322], QString(" "));
        QCOMPARE(t[6299], QString(" "));
        // Blanks at the ends are part of the texts: they separate joined parts.
        QCOMPARE(t[9], QString("None Configuration Opened "));
        QVERIFY(t[11].endsWith(": "));
        QCOMPARE(t[306], QString(" / "));
        QCOMPARE(t[103], t[203]);
    }

    void Refill_Discards_Replacements()
    {
        Text_Table t;
        t.Fill_Default_Texts();
        t.Set(12, "Info");
        t.Set(6300, "ignored");
        t.Set(-1, "ignored");
        QCOMPARE(t[12], QString("Info"));
        QCOMPARE(t.Size(), 6300);
        t.Fill_Default_Texts();
        QCOMPARE(t[12], QString("Information"));
        QCOMPARE(t.Size(), 6300);
    }

    void Every_Default_Is_Filled()
    {
        // An empty default would show as nothing at all: a slip in the block files.
        Text_Table t;
        t.Fill_Default_Texts();
        for (int n = 0; n < 6300; ++n)
            if (const char* d = Default_Text(n))
                QVERIFY2(*d != '\0', qPrintable(QString("text %1 is empty").arg(n)));
    }

    void Format()
    {
        Text_Table t;
        t.Fill_Default_Texts();
        t.Set(5, "between 1 and %d bytes");
        QCOMPARE(t.Format(5, 230), QString("between 1 and 230 bytes"));
        // Two numbers go in the order of their marks; a number without its mark is left out.
        t.Set(6, "row %d, %d rows");
        QCOMPARE(t.Format(6, 3, 12), QString("row 3, 12 rows"));
        t.Set(7, "only %d");
        QCOMPARE(t.Format(7, 4, 5), QString("only 4"));
    }

    // Each "%d" takes the next value; a value never lands inside an earlier one.
    void Format_Values_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two in order")
            << "%d of %d bytes" << QStringList{"15½", "16"} << "15½ of 16 bytes";
        QTest::newRow("value holding %d") << "%d and %d" << QStringList{"%d", "2"} << "%d and 2";
        QTest::newRow("fewer values")
            << "%d ms, %d ms, %d ms" << QStringList{"1,15", "4"} << "1,15 ms, 4 ms, %d ms";
        QTest::newRow("one value fills every mark") << "%d of %d" << QStringList{"½"} << "½ of ½";
        QTest::newRow("more values") << "gap %d ms" << QStringList{"4.01", "9"} << "gap 4.01 ms";
        QTest::newRow("no mark") << "plain" << QStringList{"1"} << "plain";
    }
    void Format_Values()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        QFETCH(QString, expected);
        Text_Table t;
        t.Fill_Default_Texts();
        t.Set(5, text);
        QCOMPARE(t.Format_Values(5, values), expected);
    }
};

QTEST_GUILESS_MAIN(Test_Text_Table)
#include "Test_Text_Table.moc"
