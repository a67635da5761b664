/*
 * Data-driven Qt tests pin down the region table functions: maximum payload lookup by band and
 * data rate item, the leading data rate number of an item, the exact text layout of each band's
 * items, the band list with its sub-band flags, and empty results for unknown bands. Each slot
 * ending in _data adds named rows, and the slot of the same name without that suffix reads them
 * with QFETCH and runs once per row.
 */
#include "params/Region_Table.h"

#include <QRegularExpression>
#include <QTest>

class Test_Region_Table : public QObject {
    Q_OBJECT

private slots:
    // A lookup hits only when band and item text both match exactly, blank versus tab included;
    // every miss expects 0. For example, the EU868 item 4 with a blank where the tab belongs
    // expects 0 rather than 222.
    void Max_Payload_Lookups_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("data_rate");
        QTest::addColumn<int>("expected");

        QTest::newRow("EU868 tab item") << "EU868"
                                        << "4 -\tLoRa: SF8/125kHz 3125 [bit/s]" << 222;
        QTest::newRow("EU868 blank item") << "EU868"
                                          << "6 - LoRa: SF7/250kHz 11000 [bit/s]" << 222;
        QTest::newRow("EU868 item with blank for tab") << "EU868"
                                                       << "4 - LoRa: SF8/125kHz 3125 [bit/s]" << 0;
        QTest::newRow("AS923 above standard") << "AS923"
                                              << "4\t- LoRa: SF8/125kHz 3125 [bit/s]" << 230;
        QTest::newRow("AS923 slowest") << "AS923"
                                       << "0\t- LoRa: SF12/125kHz 250 [bit/s]" << 59;
        QTest::newRow("US915 tab item") << "US915"
                                        << "0  -\tLoRa: SF10/125kHz 980 [bit/s]" << 11;
        // US915 and US915-Hybrid items differ only by the tab after the dash. The blank variant
        // belongs to Hybrid, so it gives 0 under US915, and the tab variant gives 0 under Hybrid.
        QTest::newRow("US915 blank twin belongs to Hybrid")
            << "US915"
            << "0  - LoRa: SF10/125kHz 980 [bit/s]" << 0;
        QTest::newRow("Hybrid blank item") << "US915-Hybrid"
                                           << "0  - LoRa: SF10/125kHz 980 [bit/s]" << 11;
        QTest::newRow("Hybrid with US915 tab item") << "US915-Hybrid"
                                                    << "0  -\tLoRa: SF10/125kHz 980 [bit/s]" << 0;
        QTest::newRow("US915 largest") << "US915"
                                       << "3  -\tLoRa: SF7/125kHz 5470 [bit/s]" << 242;
        QTest::newRow("AU915 data rate 8 at position 7")
            << "AU915"
            << "8  - LoRa: SF12/500kHz 980 [bit/s]" << 33;
        QTest::newRow("AU915 two-digit rate") << "AU915"
                                              << "10 - LoRa: SF10/500kHz 3900 [bit/s]" << 222;
        QTest::newRow("KR920 first item blank") << "KR920"
                                                << "0 - LoRa: SF12/125kHz 250 [bit/s]" << 51;
        QTest::newRow("IN865 FSK") << "IN865"
                                   << "7 -\tFSK: 50kbps 50000 [bit/s]" << 222;
        QTest::newRow("item of another band") << "AS923"
                                              << "4 -\tLoRa: SF8/125kHz 3125 [bit/s]" << 0;
        // Band names are compared case- and blank-sensitively: lower case, a trailing blank and an
        // empty name each expect 0.
        QTest::newRow("band in lower case") << "eu868"
                                            << "4 -\tLoRa: SF8/125kHz 3125 [bit/s]" << 0;
        QTest::newRow("band with trailing blank") << "EU868 "
                                                  << "4 -\tLoRa: SF8/125kHz 3125 [bit/s]" << 0;
        QTest::newRow("empty band") << ""
                                    << "4 -\tLoRa: SF8/125kHz 3125 [bit/s]" << 0;
        QTest::newRow("empty data rate") << "EU868"
                                         << "" << 0;
    }
    // Both forms are checked: the text must be the decimal of the same number, so a miss must give
    // "0" and not an empty string.
    void Max_Payload_Lookups()
    {
        QFETCH(QString, band);
        QFETCH(QString, data_rate);
        QFETCH(int, expected);
        QCOMPARE(int(Find_Max_PayLoad(band, data_rate)), expected);
        QCOMPARE(Max_Payload_Text(band, data_rate), QString::number(expected));
    }

    // The number before the first "-" of each item is what the device receives as the data
    // rate; the offered rates differ from band to band.
    void Data_Rate_Numbers_Per_Band_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("AS923") << "AS923" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("AU915") << "AU915" << QList<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
        QTest::newRow("EU868") << "EU868" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("KR920") << "KR920" << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("IN865") << "IN865" << QList<int>{0, 1, 2, 3, 4, 5, 7};
        QTest::newRow("US915") << "US915" << QList<int>{0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13};
        QTest::newRow("US915-Hybrid")
            << "US915-Hybrid" << QList<int>{0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13};
    }
    // Collects the leading number of each item in list order, so the comparison also checks order
    // and gaps, such as AU915 skipping 7 and US915 skipping 5 to 7.
    void Data_Rate_Numbers_Per_Band()
    {
        QFETCH(QString, band);
        QFETCH(QList<int>, numbers);
        QList<int> found;
        for (const QString& item : Change_LoRa_DataRate(band))
            found.append(LoRa_Data_Rate_Number(item));
        QCOMPARE(found, numbers);
    }

    // Texts that are no item of any band, as a hand-edited parameter file may hold them.
    void Data_Rate_Number_Of_Other_Texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("no dash") << "5 LoRa: SF7/125kHz" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters before the dash") << "DR5 - LoRa" << 0;
        QTest::newRow("tab and blanks around the number") << "\t 12 \t- x" << 12;
        QTest::newRow("first dash counts") << "3 - SF7 - 9" << 3;
    }
    void Data_Rate_Number_Of_Other_Texts()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(LoRa_Data_Rate_Number(text), expected);
    }

    // Each band separates number and description in its own way; one blank or tab off makes a
    // different item that the image builder and stored files no longer match.
    void Item_Text_Layout_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QStringList>("separators");
        // Text between the number and the description, per position.
        const QString as_tab = QStringLiteral("\t- ");
        const QString blank_tab = QStringLiteral(" -\t");
        const QString blank_blank = QStringLiteral(" - ");
        QTest::newRow("AS923") << "AS923" << QStringList(8, as_tab);
        QTest::newRow("AU915") << "AU915"
                               << (QStringList(9, QStringLiteral("  - ")) +
                                   QStringList(4, blank_blank));
        QTest::newRow("EU868") << "EU868"
                               << (QStringList(6, blank_tab) + QStringList(2, blank_blank));
        QTest::newRow("KR920") << "KR920" << (QStringList{blank_blank} + QStringList(5, blank_tab));
        QTest::newRow("IN865") << "IN865" << (QStringList{blank_blank} + QStringList(6, blank_tab));
        QTest::newRow("US915") << "US915"
                               << (QStringList(7, QStringLiteral("  -\t")) +
                                   QStringList(4, blank_blank));
        QTest::newRow("US915-Hybrid")
            << "US915-Hybrid"
            << (QStringList(7, QStringLiteral("  - ")) + QStringList(4, blank_blank));
    }
    void Item_Text_Layout()
    {
        QFETCH(QString, band);
        QFETCH(QStringList, separators);
        // Group 2 is the run of blanks, tabs and dashes between the number and the description.
        // The description must be a LoRa spreading factor from 7 to 12 with a 125, 250 or 500 kHz
        // bandwidth, or the single FSK entry, followed by " [bit/s]" at the end.
        static const QRegularExpression item_form(QStringLiteral(
            R"(^(\d+)([ \t-]+)(LoRa: SF(7|8|9|10|11|12)/(125|250|500)kHz \d+|FSK: 50kbps 50000) \[bit/s\]$)"));
        const QStringList items = Change_LoRa_DataRate(band);
        // The size check comes first, so separators[i] in the loop stays in range.
        QCOMPARE(items.size(), separators.size());
        for (int i = 0; i < items.size(); ++i) {
            const QRegularExpressionMatch m = item_form.match(items[i]);
            // QVERIFY2 prints the offending item when it does not fit the pattern.
            QVERIFY2(m.hasMatch(), qPrintable(items[i]));
            QCOMPARE(m.captured(2), separators[i]);
        }
    }

    void Band_List_And_Sub_Bands()
    {
        // The list order is fixed, because positions in it are used by the sub-band check below.
        QCOMPARE(LoRa_Band_Names(), (QStringList{"AS923", "AU915", "EU868", "KR920", "IN865",
                                                 "US915", "US915-Hybrid"}));
        // Only positions 5 and 6 (US915 and US915-Hybrid) report a sub band. The out-of-range
        // positions -1 and 7 must report false.
        for (int position = -1; position <= 7; ++position)
            QCOMPARE(LoRa_Band_Has_Sub_Band(position), position == 5 || position == 6);
    }

    void Unknown_Band_Gives_Empty_List_data()
    {
        QTest::addColumn<QString>("band");
        QTest::newRow("empty") << "";
        QTest::newRow("lower case") << "us915";
        QTest::newRow("leading blank") << " EU868";
        // A name that is only a prefix of a real band, such as "US915-", must not match any band.
        QTest::newRow("prefix of a band") << "US915-";
    }
    void Unknown_Band_Gives_Empty_List()
    {
        QFETCH(QString, band);
        QVERIFY(Change_LoRa_DataRate(band).isEmpty());
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
// QTEST_GUILESS_MAIN runs the tests without a GUI application.
QTEST_GUILESS_MAIN(Test_Region_Table)
#include "Test_Region_Table.moc"
