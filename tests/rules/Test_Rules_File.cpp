/*
 * Tests Save_Rules_File and Load_Rules_File on files in a Temp_Program folder. Fresh builds tables
 * and Fill fills them. Files to load are either saved by the code or built by hand with File_Of
 * and Rows_Of. The tests pin the exact bytes written, round trips of awkward texts, dropped
 * characters, defaults for missing attributes and the rules left out when tables are full. They
 * also cover each way a load fails and the error of a failed save. A load returns a
 * Rules_Load_Report with an Outcome, a count of rules not loaded and, when unreadable, a Problem.
 */
#include "Temp_Program.h"
#include "Tricky_Texts.h"
#include "common/Identity.h"
#include "rules/Rules_File.h"

#include <QTest>

namespace {

using Kind = Rules_Table::Kind;

Rules_Table Fresh(Kind kind, int rows = Fixed_Port_Rows)
{
    // Reset sets the row count; the default of Fixed_Port_Rows holds 256 rules, as Capacity shows.
    Rules_Table table(kind);
    table.Reset(rows);
    return table;
}

// Rule k goes to row k + 1 from column 1, and cells missing from a rule become empty through
// value().
void Fill(Rules_Table& table, const QList<QStringList>& rules)
{
    for (int k = 0; k < rules.size(); ++k)
        for (int c = 1; c < table.Column_Count(); ++c)
            table.Set_Cell(k + 1, c, rules[k].value(c - 1));
}

QStringList Row(const Rules_Table& table, int row)
{
    // Includes column 0, the rule index, so index cells are compared too.
    QStringList cells;
    for (int c = 0; c < table.Column_Count(); ++c)
        cells << table.Cell(row, c);
    return cells;
}

QByteArray File_Of(const QByteArray& uplink_rows, const QByteArray& downlink_rows)
{
    // Uplink list before downlink inside the root, with a version comment after the root, as a
    // saved file has.
    return "<LoRaWAN_Set_Access>\n<LoRaWAN_Uplink>\n" + uplink_rows +
           "</LoRaWAN_Uplink>\n<LoRaWAN_Downlink>\n" + downlink_rows +
           "</LoRaWAN_Downlink>\n</LoRaWAN_Set_Access>\n<!--SW_VERSION = 1.002-->\n";
}

// Rule k gets start byte k, so a loaded row's start byte tells which rule it came from.
QByteArray Rows_Of(int count)
{
    QByteArray rows;
    for (int k = 0; k < count; ++k)
        rows += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(k) + "\" NumByte=\"1\"/>\n";
    return rows;
}

} // namespace

class Test_Rules_File : public QObject {
    Q_OBJECT

private slots:
    void Empty_Tables_Write_Both_Lists()
    {
        Temp_Program fx;
        const QString path = fx.Path(QStringLiteral("LoRaWAN_SetAccess.xml"));
        QString error;
        QVERIFY(Save_Rules_File(path, Fresh(Kind::Uplink), Fresh(Kind::Downlink), &error));
        // Empty tables still write both lists, as empty elements, and the file ends with the
        // project comment after the root.
        QCOMPARE(Read_File(path), QByteArray("<LoRaWAN_Set_Access>\n"
                                             "  <LoRaWAN_Uplink />\n"
                                             "  <LoRaWAN_Downlink />\n"
                                             "</LoRaWAN_Set_Access>\n"
                                             "<!--" +
                                             Project_File_Comment.toUtf8() + "-->\n"));
    }

    // Every attribute, in order, with the cell texts untouched; the list ends at the first
    // blank Start Byte.
    void Written_Exactly()
    {
        Temp_Program fx;
        const QString path = fx.Path(QStringLiteral("LoRaWAN_SetAccess.xml"));
        Rules_Table up = Fresh(Kind::Uplink);
        Rules_Table down = Fresh(Kind::Downlink);
        // The second rule's " 5" and empty cells are written as they are. The third rule's start
        // byte is only blanks, which ends the list, so that rule is not written.
        Fill(up, {{"Y", "0", "10", "Y", "N", "Y", "60", "7", "Boiler"},
                  {"N", " 5", "", "", "", "", "", "", ""},
                  {"Y", "   ", "1", "Y", "Y", "Y", "30", "1", "after a blank start"}});
        // An empty Enable and an unparsable Num. Byte are written unchecked; <, & and " are
        // escaped.
        Fill(down, {{"", "$10", "x", "", "a<b & \"c\""}});
        QVERIFY(Save_Rules_File(path, up, down));
        QCOMPARE(
            Read_File(path),
            QByteArray("<LoRaWAN_Set_Access>\n"
                       "  <LoRaWAN_Uplink>\n"
                       "    <row Enable=\"Y\" StartByte=\"0\" NumByte=\"10\" OnChange=\"Y\" "
                       "OnCMD=\"N\" OnTimer=\"Y\" Time=\"60\" FPort=\"7\" Mnemonic=\"Boiler\" />\n"
                       "    <row Enable=\"N\" StartByte=\" 5\" NumByte=\"\" OnChange=\"\" "
                       "OnCMD=\"\" OnTimer=\"\" Time=\"\" FPort=\"\" Mnemonic=\"\" />\n"
                       "  </LoRaWAN_Uplink>\n"
                       "  <LoRaWAN_Downlink>\n"
                       "    <row Enable=\"\" StartByte=\"$10\" NumByte=\"x\" FPort=\"\" "
                       "Mnemonic=\"a&lt;b &amp; &quot;c&quot;\" />\n"
                       "  </LoRaWAN_Downlink>\n"
                       "</LoRaWAN_Set_Access>\n"
                       "<!--" +
                       Project_File_Comment.toUtf8() + "-->\n"));
    }

    // Save then load gives back every cell of every saved rule, whatever the user typed, in every
    // attribute.
    void Round_Trip_data()
    {
        // Add_Tricky_Text_Rows must also add the "text" column, since Round_Trip fetches it and no
        // column is added here.
        Add_Tricky_Text_Rows();
        QTest::newRow("plain") << QStringLiteral("Pump 3");
        // U+0085 and DEL are allowed in XML and must come back unchanged.
        QTest::newRow("controls XML allows") << QStringLiteral("a\u0085b\x7f");
    }
    void Round_Trip()
    {
        QFETCH(QString, text);
        Temp_Program fx;
        const QString path = fx.Path(QStringLiteral("LoRaWAN_SetAccess.xml"));
        // Variable-port tables hold fewer rows; Round_Trip compares every row, those never filled
        // as well.
        Rules_Table up = Fresh(Kind::Uplink, Variable_Port_Rows);
        Rules_Table down = Fresh(Kind::Downlink, Variable_Port_Rows);
        // The Start Byte must not be blank, or the list ends there.
        const QString start = QStringLiteral("1") + text;
        // Values that the checker rejects ("x10", "-1", " Y ", lower-case "y") go in too, because
        // saving and loading do not check them. The text also goes into every column, boxes
        // included.
        Fill(up, {{"Y", "0", "10", "Y", "", "N", "", "223", text},
                  {" Y ", "x10", "-1", "y", "N", "Y", "86400", "", text},
                  {text, start, text, text, text, text, text, text, text}});
        Fill(down, {{"N", "1536", "0", "1", text}, {text, start, text, text, text}});
        QVERIFY(Save_Rules_File(path, up, down));

        Rules_Table up_back = Fresh(Kind::Uplink, Variable_Port_Rows);
        Rules_Table down_back = Fresh(Kind::Downlink, Variable_Port_Rows);
        const Rules_Load_Report report = Load_Rules_File(path, up_back, down_back);
        QCOMPARE(report.Result, Rules_Load_Report::Outcome::Loaded);
        QCOMPARE(report.Not_Loaded, 0);
        for (int r = 0; r < Variable_Port_Rows; ++r) {
            QCOMPARE(Row(up_back, r), Row(up, r));
            QCOMPARE(Row(down_back, r), Row(down, r));
        }
    }

    // The few characters XML cannot hold at all are left out, so the file always reads back.
    void Characters_Xml_Cannot_Hold_Are_Left_Out_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read_back");
        // Control characters below 0x20 are dropped, while DEL (0x7F) stays.
        QTest::newRow("control characters") << QStringLiteral("a\x01"
                                                              "b\x1f\x7f")
                                            << QStringLiteral("ab\x7f");
        // U+FFFE and U+FFFF are dropped.
        QTest::newRow("non-characters") << QStringLiteral("a\uFFFE"
                                                          "b\uFFFF")
                                        << QStringLiteral("ab");
    }
    void Characters_Xml_Cannot_Hold_Are_Left_Out()
    {
        QFETCH(QString, text);
        QFETCH(QString, read_back);
        Temp_Program fx;
        const QString path = fx.Path(QStringLiteral("LoRaWAN_SetAccess.xml"));
        Rules_Table up = Fresh(Kind::Uplink);
        Rules_Table down = Fresh(Kind::Downlink);
        Fill(up, {{"Y", "0", "10", "Y", "N", "N", "", "", text}});
        Fill(down, {{"N", "1536", "0", "1", text}});
        QVERIFY(Save_Rules_File(path, up, down));
        Rules_Table up_back = Fresh(Kind::Uplink);
        Rules_Table down_back = Fresh(Kind::Downlink);
        QCOMPARE(Load_Rules_File(path, up_back, down_back).Result,
                 Rules_Load_Report::Outcome::Loaded);
        QCOMPARE(up_back.Cell(1, Uplink_Col::Mnemonic), read_back);
        QCOMPARE(down_back.Cell(1, Downlink_Col::Mnemonic), read_back);
    }

    void Missing_Attributes_Take_Their_Values()
    {
        Temp_Program fx;
        const QString path =
            fx.Write_File(QStringLiteral("LoRaWAN_SetAccess.xml"),
                          File_Of("<row/>\n<row Enable=\"y\" Mnemonic=\"m\" Unknown=\"z\"/>\n",
                                  "<row StartByte=\"4\"/>\n"));
        Rules_Table up = Fresh(Kind::Uplink);
        Rules_Table down = Fresh(Kind::Downlink);
        QCOMPARE(Load_Rules_File(path, up, down).Result, Rules_Load_Report::Outcome::Loaded);
        // A loaded row with no attributes gets Enable "Y", "N" in the three boxes, and empty other
        // cells. Row 3 was never loaded and keeps its fresh empty boxes, so the "N" comes from
        // loading.
        QCOMPARE(Row(up, 1), (QStringList{"0", "Y", "", "", "N", "N", "N", "", "", ""}));
        QCOMPARE(Row(up, 2), (QStringList{"1", "y", "", "", "N", "N", "N", "", "", "m"}));
        QCOMPARE(Row(up, 3), (QStringList{"2", "Y", "", "", "", "", "", "", "", ""}));
        // Downlink rules have no boxes, so only Enable takes a default.
        QCOMPARE(Row(down, 1), (QStringList{"0", "Y", "4", "", "", ""}));
        QCOMPARE(Row(down, 2), (QStringList{"1", "Y", "", "", "", ""}));
    }

    // Rules beyond the tables' rows are counted, not loaded; the rest keeps its place.
    void Capacity_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("uplink_rules");
        QTest::addColumn<int>("downlink_rules");
        QTest::addColumn<int>("not_loaded");
        // The count of rules not loaded sums both lists. A fixed-port table holds 256 rules per
        // list, so 257 gives 1. A variable-port table holds 223, so 256 gives 33, and 224 and 230
        // give 1 + 7 = 8.
        QTest::newRow("256 rules, fixed port") << Fixed_Port_Rows << 256 << 256 << 0;
        QTest::newRow("256 uplink rules, variable port") << Variable_Port_Rows << 256 << 0 << 33;
        QTest::newRow("both lists over, variable port") << Variable_Port_Rows << 224 << 230 << 8;
        QTest::newRow("257 rules, fixed port") << Fixed_Port_Rows << 257 << 0 << 1;
    }
    void Capacity()
    {
        QFETCH(int, rows);
        QFETCH(int, uplink_rules);
        QFETCH(int, downlink_rules);
        QFETCH(int, not_loaded);
        Temp_Program fx;
        const QString path = fx.Write_File(QStringLiteral("LoRaWAN_SetAccess.xml"),
                                           File_Of(Rows_Of(uplink_rules), Rows_Of(downlink_rules)));
        Rules_Table up = Fresh(Kind::Uplink, rows);
        Rules_Table down = Fresh(Kind::Downlink, rows);
        const Rules_Load_Report report = Load_Rules_File(path, up, down);
        QCOMPARE(report.Result, Rules_Load_Report::Outcome::Loaded);
        QCOMPARE(report.Not_Loaded, not_loaded);
        // Loading keeps the row count; rules fill at most rows - 1 rows.
        QCOMPARE(up.Row_Count(), rows);
        QCOMPARE(up.Rule_Rows(), qMin(uplink_rules, rows - 1));
        QCOMPARE(down.Rule_Rows(), qMin(downlink_rules, rows - 1));
        // The last row's index is rows - 2. When the list fills the table, that row's start byte
        // from Rows_Of equals it, so rules kept their order with no gaps.
        QCOMPARE(up.Cell(rows - 1, 0), QString::number(rows - 2));
        if (uplink_rules >= rows - 1)
            QCOMPARE(up.Cell(rows - 1, Start_Byte_Column), QString::number(rows - 2));
    }

    void Not_Loaded_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        // Expected text number of the Problem, 0 when the reader states what it found in Detail or
        // Reason_Parts.
        QTest::addColumn<int>("reason");     // text number, 0: the reader's own words
        QTest::addColumn<QString>("detail"); // checked when given
        QTest::newRow("missing file") << QByteArray() << false << 0 << QString();
        QTest::newRow("not well-formed")
            << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\"/>") << true << 0
            << QString();
        // An empty file exists, so it counts as unreadable, not missing.
        QTest::newRow("empty file") << QByteArray() << true << 0 << QString();
        QTest::newRow("no uplink list")
            << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Downlink><row StartByte=\"1\"/>"
                          "</LoRaWAN_Downlink></LoRaWAN_Set_Access>")
            << true << 1304 << QString();
        // Anything before the root, even an XML declaration or a comment, makes the file
        // unreadable with its own text number.
        QTest::newRow("declaration ahead of the root")
            << "<?xml version=\"1.0\"?>" + File_Of(Rows_Of(1), Rows_Of(1)) << true << 91
            << QString();
        QTest::newRow("comment ahead of the root")
            << "<!-- x -->" + File_Of(Rows_Of(1), Rows_Of(1)) << true << 91 << QString();
    }
    void Not_Loaded()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(int, reason);
        QFETCH(QString, detail);
        Temp_Program fx;
        const QString name = QStringLiteral("LoRaWAN_SetAccess.xml");
        const QString path = exists ? fx.Write_File(name, content) : fx.Path(name);
        Rules_Table up = Fresh(Kind::Uplink);
        Rules_Table down = Fresh(Kind::Downlink);
        const Rules_Load_Report report = Load_Rules_File(path, up, down);
        // Missing only when no file exists at the path; every other failure is Unreadable with the
        // path in Problem.
        QCOMPARE(report.Result, exists ? Rules_Load_Report::Outcome::Unreadable
                                       : Rules_Load_Report::Outcome::Missing);
        if (exists) {
            QCOMPARE(report.Problem.Path, path);
            QCOMPARE(report.Problem.Reason, reason);
            // Without a text number, the reader says what it found in its own words.
            QCOMPARE(report.Problem.Detail.isEmpty() && report.Problem.Reason_Parts.Parts.isEmpty(),
                     reason != 0);
        }
        if (!detail.isEmpty())
            QCOMPARE(report.Problem.Detail, detail);
        // A failed load leaves both tables without rules, and row 1 in its fresh state.
        QCOMPARE(up.Rule_Rows(), 0);
        QCOMPARE(down.Rule_Rows(), 0);
        QCOMPARE(Row(up, 1), (QStringList{"0", "Y", "", "", "", "", "", "", "", ""}));
    }

    void Comments_In_A_List_Are_Not_Rules()
    {
        Temp_Program fx;
        const QString path = fx.Write_File(
            QStringLiteral("LoRaWAN_SetAccess.xml"),
            File_Of("<!-- first -->\n<row StartByte=\"7\"/>\n<?pi x?>\n<row StartByte=\"8\"/>\n",
                    ""));
        Rules_Table up = Fresh(Kind::Uplink);
        Rules_Table down = Fresh(Kind::Downlink);
        QCOMPARE(Load_Rules_File(path, up, down).Result, Rules_Load_Report::Outcome::Loaded);
        QCOMPARE(up.Cell(1, Start_Byte_Column), QStringLiteral("7"));
        QCOMPARE(up.Cell(2, Start_Byte_Column), QStringLiteral("8"));
    }

    // A folder that cannot hold the file (here: a plain file stands where the folder should
    // be) makes the save fail with the platform's reason.
    void Failed_Save_Reports_The_Error()
    {
        Temp_Program fx;
        // A plain file named conf stands where the folder for the save path should be.
        fx.Write_File(QStringLiteral("conf"), "not a folder");
        QString error;
        QVERIFY(!Save_Rules_File(fx.Path(QStringLiteral("conf/LoRaWAN_SetAccess.xml")),
                                 Fresh(Kind::Uplink), Fresh(Kind::Downlink), &error));
        // Only checks that some error text came back; its wording is the platform's.
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(Test_Rules_File)
#include "Test_Rules_File.moc"
