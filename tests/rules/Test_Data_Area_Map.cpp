/*
 * Checks Build_Data_Area_Map, which turns an uplink table, a downlink table and a payload size
 * into a map. The map holds blocks of bytes with lanes, shared ranges and marks, plus totals. It
 * also checks Map_Legend and Map_Block_Hint, which word that map with the texts of a Text_Table.
 * Each data-driven test turns pipe-separated rule lines into tables with Uplink_Table and
 * Downlink_Table and builds the map. It then compares one of these: the Describe text, the totals,
 * the legend texts or one block's hint. Describe follows map order, so every expected list also
 * fixes that order, with uplink blocks before downlink blocks.
 */
#include "Rules_Fixture.h"
#include "rules/Data_Area_Map.h"
#include "texts/Text_Table.h"

#include <QTest>

namespace {

// One block as "U3 10+4 @1", then " off" for a disabled rule, " shares 2: 12-13" for the bytes
// it shares and with how many blocks, " above" when it reaches above the last start byte,
// " refused" when the rules check refuses its Start Byte or Num. Byte.
QStringList Describe(const Data_Area_Map& map)
{
    QStringList out;
    for (const Map_Block& b : map.Blocks) {
        // Row is one-based, so Row - 1 prints the rule number that the tables show from 0.
        QString d = QStringLiteral("%1%2 %3+%4 @%5")
                        .arg(b.Kind == Rules_Table::Kind::Uplink ? QStringLiteral("U")
                                                                 : QStringLiteral("D"))
                        .arg(b.Row - 1)
                        .arg(b.Bytes.First)
                        .arg(b.Bytes.Count)
                        .arg(b.Lane);
        if (!b.Enabled)
            d += QStringLiteral(" off");
        // Shared holds the merged bytes a block has in common with other blocks, while
        // Sharing_Blocks counts those blocks rather than the ranges.
        if (b.Sharing_Blocks > 0) {
            QStringList ranges;
            // End() lies one past the last byte, so each shared range prints as first-last
            // inclusive: bytes 5 to 9 print as 5-9.
            for (const Byte_Range& r : b.Shared)
                ranges << QStringLiteral("%1-%2").arg(r.First).arg(r.End() - 1);
            d += QStringLiteral(" shares %1: %2").arg(b.Sharing_Blocks).arg(ranges.join(u','));
        }
        if (b.Above_Last_Start)
            d += QStringLiteral(" above");
        if (b.Refused())
            d += QStringLiteral(" refused");
        out << d;
    }
    return out;
}

// The payload size of the tests: Num. Byte up to 240.
constexpr int Max_Payload = 242;

} // namespace

class Test_Data_Area_Map : public QObject {
    Q_OBJECT

private slots:
    void Blocks_data()
    {
        QTest::addColumn<QStringList>("uplink");
        QTest::addColumn<QStringList>("downlink");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("no rules") << QStringList() << QStringList() << QStringList();
        // U0 covers bytes 0-9 and D0 covers 5-14, so each shares 5-9 with one block; both sit on
        // lane 0 because lanes are counted per table.
        QTest::newRow("uplink and downlink share bytes")
            << QStringList{"Y|0|10||||||temp"} << QStringList{"Y|5|10||set"}
            << QStringList{"U0 0+10 @0 shares 1: 5-9", "D0 5+10 @0 shares 1: 5-9"};
        // Every pair overlaps, U0 and U2 at bytes 8-9, so each block takes its own lane; U1 merges
        // 5-9 from U0 and 8-14 from U2 into the single range 5-14.
        QTest::newRow("three blocks in a chain")
            << QStringList{"Y|0|10|||||", "Y|5|10|||||", "Y|8|12|||||"} << QStringList()
            << QStringList{"U0 0+10 @0 shares 2: 5-9", "U1 5+10 @1 shares 2: 5-14",
                           "U2 8+12 @2 shares 2: 8-14"};
        // A range ends one past its last byte, so 0+10 and 10+10 touch without overlapping and
        // both stay on lane 0.
        QTest::newRow("blocks that touch share nothing")
            << QStringList{"Y|0|10|||||", "Y|10|10|||||"} << QStringList{"Y|20|5||"}
            << QStringList{"U0 0+10 @0", "U1 10+10 @0", "D0 20+5 @0"};
        // U0's shared parts stay apart as 2-4 and 20-25, where 20-25 merges D1's 20-24 with D2's
        // 24-25; D1 and D2 overlap at byte 24, so D2 moves to lane 1.
        QTest::newRow("shared parts apart within one block")
            << QStringList{"Y|0|30|||||"} << QStringList{"Y|2|3||", "Y|20|5||", "Y|24|2||"}
            << QStringList{"U0 0+30 @0 shares 3: 2-4,20-25", "D0 2+3 @0 shares 1: 2-4",
                           "D1 20+5 @0 shares 2: 20-24", "D2 24+2 @1 shares 2: 24-25"};
        // An empty Enable counts as disabled, as N does. The disabled U0 still takes lane 0 and
        // pushes U1 to lane 1, yet neither shares; D1 at 1600+250 gets no above or refused mark.
        QTest::newRow("disabled blocks share nothing and are never marked")
            << QStringList{"N|0|10|||||", "Y|0|10|||||"}
            << QStringList{"|1530|20||", "N|1600|250||"}
            << QStringList{"U0 0+10 @0 off", "U1 0+10 @1", "D0 1530+20 @0 off",
                           "D1 1600+250 @0 off"};
        // 5+0 lies inside U0's 0-9 and takes lane 1 though it shares nothing; 10+0 starts where U0
        // ends and stays on lane 0.
        QTest::newRow("block of no bytes shares nothing and keeps its own place")
            << QStringList{"Y|0|10|||||", "Y|5|0|||||", "Y|10|0|||||"} << QStringList()
            << QStringList{"U0 0+10 @0", "U1 5+0 @1", "U2 10+0 @0"};
        // 1527+10 reaches byte 1536 and is marked above; 1526+10 ends at 1535 and is not, and
        // 1536+0 holds no byte.
        QTest::newRow("above the last start byte is accepted")
            << QStringList{"Y|1526|10|||||", "Y|1527|10|||||", "Y|1536|0|||||"} << QStringList()
            << QStringList{"U0 1526+10 @0 shares 1: 1527-1535",
                           "U1 1527+10 @1 shares 1: 1527-1535 above", "U2 1536+0 @0"};
        // With Max_Payload 242, a Num. Byte of 240 is the longest accepted and 241 is refused; a
        // Start Byte of 1536 passes while 1537 is refused even with no bytes.
        QTest::newRow("the longest accepted block, and one byte more")
            << QStringList{"Y|1536|240|||||"} << QStringList{"Y|0|241||", "Y|1537|0||"}
            << QStringList{"U0 1536+240 @0 above", "D0 0+241 @0 refused",
                           "D1 1537+0 @0 above refused"};
        // "x" as Start Byte and -1 as Num. Byte give no block but keep the rows counted, so the
        // third rule still prints as U2; the expected 4+16 shows $10 read as 16; the blank " "
        // ends the list, so the last rule gives no block.
        QTest::newRow("the list ends at the first blank Start Byte; no number, no block")
            << QStringList{"Y|x|4|||||", "Y|4|-1|||||", "Y|4|$10|||||", "Y| |4|||||", "Y|0|4|||||"}
            << QStringList{"Y|0|5||"}
            << QStringList{"U2 4+16 @0 shares 1: 4-4", "D0 0+5 @0 shares 1: 4-4"};
    }
    // The whole Describe text is compared, so any change in block order, lane, shared range or
    // mark fails here.
    void Blocks()
    {
        QFETCH(QStringList, uplink);
        QFETCH(QStringList, downlink);
        QFETCH(QStringList, expected);
        const Data_Area_Map map =
            Build_Data_Area_Map(Uplink_Table(uplink), Downlink_Table(downlink), Max_Payload);
        QCOMPARE(Describe(map), expected);
    }

    void Totals_data()
    {
        QTest::addColumn<QStringList>("uplink");
        QTest::addColumn<QStringList>("downlink");
        QTest::addColumn<int>("max_payload");
        QTest::addColumn<qint64>("axis_end");
        QTest::addColumn<int>("uplink_lanes");
        QTest::addColumn<int>("downlink_lanes");
        QTest::addColumn<int>("sharing");
        QTest::addColumn<int>("above_last_start");
        QTest::addColumn<int>("refused");

        // With payload 51 and no rules, the axis ends at 1536 + 49, the last start byte plus the
        // longest Num. Byte that this payload allows.
        QTest::newRow("empty: to the end of the longest accepted block")
            << QStringList() << QStringList() << 51 << qint64(1536 + 49) << 0 << 0 << 0 << 0 << 0;
        // 1536+240 ends exactly at the axis end, 1776.
        QTest::newRow("the largest payload size") << QStringList{"Y|1536|240|||||"} << QStringList()
                                                  << 242 << qint64(1776) << 1 << 0 << 0 << 1 << 0;
        // A payload of 0 refuses nothing. The disabled 0+200 still widens the axis to 1536 + 200
        // and takes a second uplink lane, but only the two enabled blocks count as sharing.
        QTest::newRow("no payload size: area plus the longest block, nothing refused")
            << QStringList{"Y|0|49|||||", "N|0|200|||||"} << QStringList{"Y|0|10||"} << 0
            << qint64(1736) << 2 << 1 << 2 << 0 << 0;
        // 2000+5 pushes the axis end to 2005. It and the downlink 1535+2, which reaches byte 1536,
        // are both above, but only the start of 2000 is refused.
        QTest::newRow("a block far past the area widens the axis")
            << QStringList{"Y|2000|5|||||"} << QStringList{"Y|1535|2||"} << 242 << qint64(2005) << 1
            << 1 << 0 << 2 << 1;
    }
    // The Enabled_ counts leave disabled blocks out, while lanes and the axis end count them too.
    void Totals()
    {
        QFETCH(QStringList, uplink);
        QFETCH(QStringList, downlink);
        QFETCH(int, max_payload);
        const Data_Area_Map map =
            Build_Data_Area_Map(Uplink_Table(uplink), Downlink_Table(downlink), max_payload);
        QTEST(map.Axis_End, "axis_end");
        QTEST(map.Uplink_Lanes, "uplink_lanes");
        QTEST(map.Downlink_Lanes, "downlink_lanes");
        QTEST(map.Enabled_Blocks_Sharing, "sharing");
        QTEST(map.Enabled_Blocks_Above_Last_Start, "above_last_start");
        QTEST(map.Enabled_Blocks_Refused, "refused");
    }

    // The legend names the colours of the blocks the map has, the bytes above the last start byte
    // always, the shared and the refused bytes when the map has them, in the language of the
    // texts.
    void Legend_data()
    {
        QTest::addColumn<QStringList>("uplink");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("downlink");
        QTest::newRow("nothing shared or refused")
            << QStringList{"Y|0|10|||||"} << QStringList{"uplink rule", "above the last start byte"}
            << QStringList{};
        QTest::newRow("shared and refused")
            << QStringList{"Y|0|10|||||", "Y|5|241|||||"}
            << QStringList{"uplink rule", "above the last start byte", "shared bytes",
                           "refused by the rules check"}
            << QStringList{};
        // The disabled 1600+241 would be refused if it were enabled, yet it adds no refused entry
        // to the legend.
        QTest::newRow("a disabled refused block is not")
            << QStringList{"N|1600|241|||||"}
            << QStringList{"disabled rule", "above the last start byte"} << QStringList{};
        QTest::newRow("both tables, one disabled")
            << QStringList{"Y|0|10|||||"}
            << QStringList{"uplink rule", "downlink rule", "disabled rule",
                           "above the last start byte"}
            << QStringList{"Y|20|4||", "N|30|4||"};
        QTest::newRow("no rules") << QStringList{} << QStringList{"above the last start byte"}
                                  << QStringList{};
    }
    void Legend()
    {
        QFETCH(QStringList, uplink);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, downlink);
        // The default texts give the English wording that the expected lists spell out.
        Text_Table texts;
        texts.Fill_Default_Texts();
        QStringList shown;
        for (const Map_Legend_Entry& e : Map_Legend(
                 Build_Data_Area_Map(Uplink_Table(uplink), Downlink_Table(downlink), Max_Payload),
                 texts))
            shown << e.Text;
        QCOMPARE(shown, expected);
    }

    // A full table of blocks that all share the same bytes: every block sees every other.
    void Full_Tables_All_Sharing()
    {
        // Starts 0 to 7 with 40 bytes each overlap every other uplink at bytes 7-39, and the
        // uplinks together cover the downlinks' 0-46. So each of the 512 blocks shares with the
        // other 511, its shared range is its whole block, and the uplinks need 256 lanes.
        QStringList rules;
        for (int k = 0; k < 256; ++k)
            rules << QStringLiteral("Y|%1|40|||||").arg(k % 8);
        const Data_Area_Map map = Build_Data_Area_Map(
            Uplink_Table(rules), Downlink_Table(QStringList(256, "Y|0|47||")), Max_Payload);
        QCOMPARE(map.Blocks.size(), 512);
        QCOMPARE(map.Enabled_Blocks_Sharing, 512);
        QCOMPARE(map.Uplink_Lanes, 256);
        for (const Map_Block& b : map.Blocks) {
            QCOMPARE(b.Sharing_Blocks, 511);
            QCOMPARE(b.Shared, QList<Byte_Range>{b.Bytes});
        }
    }

    void Hints_data()
    {
        QTest::addColumn<QStringList>("uplink");
        QTest::addColumn<QStringList>("downlink");
        QTest::addColumn<int>("block");
        QTest::addColumn<QString>("expected");
        // 1530+10 runs to byte 1539, and the downlinks at 1532 and 1534 are single shared bytes,
        // listed one by one.
        QTest::newRow("uplink sharing and above the last start byte")
            << QStringList{"Y|1530|10||||||Boiler"} << QStringList{"Y|1532|1||", "Y|1534|1||"} << 0
            << "LoRaWAN Uplink 0 - Boiler\nStart Byte: 1530   Num. Byte: 10\n"
               "Shares bytes with other enabled blocks: 2 (1532, 1534)\n"
               "Above the last start byte (1536), up to byte 1539";
        // 1540 is above 1536, and 241 is above the 240 that payload 242 allows; the block ends at
        // 1540 + 241 - 1 = 1780.
        QTest::newRow("refused Start Byte and Num. Byte")
            << QStringList{"Y|1540|241|||||"} << QStringList() << 0
            << "LoRaWAN Uplink 0\nStart Byte: 1540   Num. Byte: 241\n"
               "Refused by the rules check: Start Byte above 1536\n"
               "Refused by the rules check: Num. Byte above the payload limit\n"
               "Above the last start byte (1536), up to byte 1780";
        // Block 1 is D1, whose Mnemonic is a single space, so its heading carries no name.
        QTest::newRow("downlink without a name")
            << QStringList() << QStringList{"Y|7|2||", "Y|0|3|| "} << 1
            << "LoRaWAN Downlink 1\nStart Byte: 0   Num. Byte: 3";
        // The disabled U1 overlaps U0, yet its hint has no sharing line, only Disabled rule.
        QTest::newRow("disabled rule")
            << QStringList{"Y|0|10|||||", "N|0|10||||||Spare"} << QStringList() << 1
            << "LoRaWAN Uplink 1 - Spare\nStart Byte: 0   Num. Byte: 10\nDisabled rule";
    }
    void Hints()
    {
        QFETCH(QStringList, uplink);
        QFETCH(QStringList, downlink);
        QFETCH(int, block);
        QFETCH(QString, expected);
        Text_Table texts;
        texts.Fill_Default_Texts();
        const Data_Area_Map map =
            Build_Data_Area_Map(Uplink_Table(uplink), Downlink_Table(downlink), Max_Payload);
        // Blocks are indexed in map order, with uplinks first.
        QCOMPARE(Map_Block_Hint(map.Blocks[block], texts), expected);
    }
};

QTEST_GUILESS_MAIN(Test_Data_Area_Map)
#include "Test_Data_Area_Map.moc"
