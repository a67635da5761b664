/*
 * Tests Find_Rules_Fault, which returns the first out-of-range cell among the enabled rules as a
 * Fault; the default Text_Table turns that Fault into text. Faults is data-driven: each row gives
 * the port mode, the payload size and the uplink and downlink rules. Make_Table builds both tables
 * from these inputs. The expected text is "Error row N" followed by the column's bound message, or
 * it is empty when nothing is wrong. A last test fills a variable-port table up to its last rule
 * row.
 */
#include "rules/Rules_Check.h"
#include "texts/Text_Table.h"

#include <QTest>

namespace {

// A table reset for its port mode, with rules given as their data columns joined by '|'.
Rules_Table Make_Table(Rules_Table::Kind kind, bool fport_fixed, const QStringList& rules)
{
    // Reset comes first, so the row count matches the port mode before any cell is set.
    Rules_Table table(kind);
    table.Reset(Rules_Table_Rows(fport_fixed));
    // In fixed-port mode the FPort column is hidden, and the checker then leaves it unchecked.
    table.Set_Column_Hidden(table.FPort_Column(), fport_fixed);
    // Column 0 holds no data: cells go from column 1, and rule k goes to row k + 1. Cells missing
    // from the string become empty through value().
    for (int k = 0; k < rules.size(); ++k) {
        const QStringList cells = rules[k].split(u'|');
        for (int c = 1; c < table.Column_Count(); ++c)
            table.Set_Cell(k + 1, c, cells.value(c - 1));
    }
    return table;
}

// Uplink columns: Enable|Start|Num|OnChange|OnCMD|OnTimer|Time|FPort|Mnemonic.
// Downlink columns: Enable|Start|Num|FPort|Mnemonic.
const QString Up_Ok = QStringLiteral("Y|0|10|Y|N|N||5|ok");
const QString Down_Ok = QStringLiteral("Y|0|10|5|ok");

// Exact default texts of the checker's faults. U2 and D2 end where the bound is printed, and each
// data row appends that bound.
const QString U1 = QStringLiteral("!! [LoraWAN Uplink] Start Byte must be between 0 and 1536");
const QString U2 = QStringLiteral("!! [LoraWAN Uplink] Number Byte must be between 0 and ");
const QString U3 = QStringLiteral("!! [LoraWAN Uplink] Time (s) must be between 30 and 86400");
const QString U4 = QStringLiteral("!! [LoraWAN Uplink] FPort must be between 1 and 223");
const QString D1 = QStringLiteral("!! [LoraWAN Downlink] Start Byte must be between 0 and 1536");
const QString D2 = QStringLiteral("!! [LoraWAN Downlink] Number Byte must be between 0 and ");
const QString D3 = QStringLiteral("!! [LoraWAN Downlink] FPort must be between 1 and 223");

// The message of a fault; empty when there is none.
QString Message(const Text_Table& texts, const std::optional<Fault>& fault)
{
    return fault ? texts.Text(*fault) : QString();
}

QString Row(int r)
{
    // Prefix naming the table row at fault, 1 for the first rule.
    return QStringLiteral("Error row ") + QString::number(r);
}

} // namespace

class Test_Rules_Check : public QObject {
    Q_OBJECT

    Text_Table Texts;

private slots:
    // Texts are filled once and shared by every test function.
    void initTestCase() { Texts.Fill_Default_Texts(); }

    void Faults_data()
    {
        QTest::addColumn<bool>("fport_fixed");
        QTest::addColumn<int>("payload");
        QTest::addColumn<QStringList>("uplink");
        QTest::addColumn<QStringList>("downlink");
        QTest::addColumn<QString>("expected");

        // Without enabled rules, no bound is checked, so even a zero payload size passes.
        QTest::newRow("no rules") << true << 51 << QStringList() << QStringList() << QString();
        QTest::newRow("no rules, no payload size")
            << true << 0 << QStringList() << QStringList() << QString();
        // Bounds are inclusive: start byte 1536, Num. Byte 0 and 49 (51 - 2), time 30 and 86400,
        // ports 1 and 223 all pass.
        QTest::newRow("bounds reached")
            << false << 51 << QStringList{"Y|1536|49|N|N|Y|30|1|", "Y|0|0|N|N|Y|86400|223|"}
            << QStringList{"Y|1536|49|223|", "Y|0|0|1|"} << QString();
        // A rule whose Enable is not "Y" is skipped entirely, even with unparsable cells and an
        // empty Enable.
        QTest::newRow("disabled rule is not checked")
            << false << 51 << QStringList{"N|abc|-5|N|N|Y|1|0|", "|abc|x|N|N|Y|1|0|"}
            << QStringList{"N|abc|x|0|"} << QString();
        // Enable is compared after trimming and is case-sensitive: "y" is off and " Y " is on.
        QTest::newRow("lower-case y is disabled")
            << true << 51 << QStringList{"y|2000|||||||"} << QStringList() << QString();
        QTest::newRow("padded Y is enabled")
            << true << 51 << QStringList{" Y |2000|||||||"} << QStringList() << Row(1) + U1;
        QTest::newRow("start byte 1537, third row")
            << true << 51 << QStringList{Up_Ok, Up_Ok, "Y|1537|1|||||"} << QStringList()
            << Row(3) + U1;
        // The start byte must parse as a number in range: "-1" and a lone "-" fail. A leading
        // blank and '$' hex both pass, and $600 is 1536, the top bound.
        QTest::newRow("start byte negative")
            << true << 51 << QStringList{"Y|-1|1||||||"} << QStringList() << Row(1) + U1;
        QTest::newRow("start byte a lone minus")
            << true << 51 << QStringList{"Y|-|1||||||"} << QStringList() << Row(1) + U1;
        QTest::newRow("start byte leading blank accepted")
            << true << 51 << QStringList{"Y| 5|1||||||"} << QStringList() << QString();
        QTest::newRow("start byte in hex accepted")
            << true << 51 << QStringList{"Y|$600|1||||||"} << QStringList() << QString();
        // The Num. Byte bound is payload - 2, so 51 gives 49. Unlike a leading blank on the start
        // byte, a trailing blank fails, and so does an empty cell.
        QTest::newRow("num byte above payload - 2")
            << true << 51 << QStringList{"Y|0|50||||||"} << QStringList() << Row(1) + U2 + "49";
        QTest::newRow("num byte trailing blank")
            << true << 51 << QStringList{"Y|0|10 ||||||"} << QStringList() << Row(1) + U2 + "49";
        QTest::newRow("num byte empty")
            << true << 51 << QStringList{"Y|0|||||||"} << QStringList() << Row(1) + U2 + "49";
        // Payload 0 gives bound -2, so even 0 bytes fails. INT_MIN - 2 prints as -2147483650, so
        // the bound is computed wider than int.
        QTest::newRow("no payload size: bound -2")
            << true << 0 << QStringList{"Y|0|0||||||"} << QStringList() << Row(1) + U2 + "-2";
        QTest::newRow("lowest payload size does not wrap")
            << true << std::numeric_limits<int>::min() << QStringList{"Y|0|2147483647||||||"}
            << QStringList() << Row(1) + U2 + "-2147483650";
        // Time is checked only when On Timer is "Y" after trimming, and only against 30..86400.
        QTest::newRow("time 29") << true << 51 << QStringList{"Y|0|1|||Y|29||"} << QStringList()
                                 << Row(1) + U3;
        QTest::newRow("time 86401")
            << true << 51 << QStringList{"Y|0|1|||Y|86401||"} << QStringList() << Row(1) + U3;
        QTest::newRow("time empty with timer on")
            << true << 51 << QStringList{"Y|0|1|||Y|||"} << QStringList() << Row(1) + U3;
        QTest::newRow("padded timer Y checks the time")
            << true << 51 << QStringList{"Y|0|1||| Y|5||"} << QStringList() << Row(1) + U3;
        QTest::newRow("time not checked with timer off")
            << true << 51 << QStringList{"Y|0|1|||N|||", "Y|0|1||||x||"} << QStringList()
            << QString();
        // A hidden FPort is not checked in either table, so even 999 passes.
        QTest::newRow("fixed port: hidden port not checked")
            << true << 51 << QStringList{"Y|0|1|||||0|"} << QStringList{"Y|0|1|999|"} << QString();
        // With a shown FPort, the port must be 1..223 in both tables, and an empty port fails.
        QTest::newRow("variable port: uplink port 0")
            << false << 51 << QStringList{Up_Ok, "Y|0|1|||||0|"} << QStringList() << Row(2) + U4;
        QTest::newRow("variable port: uplink port 224")
            << false << 51 << QStringList{"Y|0|1|||||224|"} << QStringList() << Row(1) + U4;
        QTest::newRow("variable port: empty port")
            << false << 51 << QStringList{"Y|0|1||||||"} << QStringList() << Row(1) + U4;
        QTest::newRow("downlink start byte") << true << 51 << QStringList{Up_Ok}
                                             << QStringList{Down_Ok, "Y|1537|1||"} << Row(2) + D1;
        QTest::newRow("downlink num byte")
            << true << 30 << QStringList{Up_Ok} << QStringList{"Y|0|29||"} << Row(1) + D2 + "28";
        QTest::newRow("downlink port 224")
            << false << 51 << QStringList{Up_Ok} << QStringList{"Y|0|1|224|"} << Row(1) + D3;
        QTest::newRow("downlink port 0")
            << false << 51 << QStringList{Up_Ok} << QStringList{"Y|0|1|0|"} << Row(1) + D3;
        // Within one rule, the start byte is checked before Num. Byte, time and port.
        QTest::newRow("first fault of a rule wins")
            << false << 51 << QStringList{"Y|2000|500|||Y|1|0|"} << QStringList() << Row(1) + U1;
        // Uplink rules are all checked before any downlink rule.
        QTest::newRow("uplink before downlink")
            << true << 51 << QStringList{Up_Ok, Up_Ok, "Y|0|99||||||"} << QStringList{"Y|2000|1||"}
            << Row(3) + U2 + "49";
        // A start byte of only blanks ends the list, so no rule below it is checked in either
        // table.
        QTest::newRow("list ends at the first blank start byte")
            << true << 51 << QStringList{Up_Ok, "Y| \t|1||||||", "Y|2000|1||||||"}
            << QStringList{"Y||||", "Y|2000|1||"} << QString();
    }
    void Faults()
    {
        QFETCH(bool, fport_fixed);
        QFETCH(int, payload);
        QFETCH(QStringList, uplink);
        QFETCH(QStringList, downlink);
        QFETCH(QString, expected);
        // Both tables are built in the same port mode, as the checker sees them.
        const Rules_Table up = Make_Table(Rules_Table::Kind::Uplink, fport_fixed, uplink);
        const Rules_Table down = Make_Table(Rules_Table::Kind::Downlink, fport_fixed, downlink);
        QCOMPARE(Message(Texts, Find_Rules_Fault(up, down, payload)), expected);
    }

    // The last row of a full table is checked like any other.
    void Full_Table_Last_Row()
    {
        // 222 good rules and a bad last one make 223, the rule rows of a variable-port table; the
        // fault must still be found in row 223.
        QStringList rules;
        for (int k = 0; k < 222; ++k)
            rules << Up_Ok;
        rules << "Y|0|1|||||224|";
        const Rules_Table up = Make_Table(Rules_Table::Kind::Uplink, false, rules);
        const Rules_Table down = Make_Table(Rules_Table::Kind::Downlink, false, {});
        QCOMPARE(up.Rule_Rows(), 223);
        QCOMPARE(Message(Texts, Find_Rules_Fault(up, down, 51)), Row(223) + U4);
    }
};

QTEST_GUILESS_MAIN(Test_Rules_Check)
#include "Test_Rules_Check.moc"
