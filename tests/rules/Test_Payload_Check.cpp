/*
 * Tests for Check_Config_LoraWAN, which reads a parameter file and an access-rule file and returns
 * a Payload_Check verdict. The three helpers in the anonymous namespace build small XML files,
 * which Temp_Program writes to disk before each call. Verdict covers files that parse.
 * Missing_Files covers absent files. Unreadable covers files that do not parse, and checks the
 * File_Problem the call fills in.
 */
#include "Temp_Program.h"
#include "rules/Payload_Check.h"

#include <QTest>

// Needed so Payload_Check can serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Payload_Check)

namespace {

// An empty payload_element yields a parameter file with no LoRa_Payload_Size element, which the
// "payload element missing" rows rely on.
QByteArray Par_Gen(const QByteArray& payload_element)
{
    return "<Par_Gen>\n  <LoRa_RF_Band>EU868</LoRa_RF_Band>\n  " + payload_element +
           "\n  <LoRa_FPort>Fixed</LoRa_FPort>\n</Par_Gen>\n<!--SW_VERSION = 1.002-->\n";
}

// Every file built here also carries an enabled downlink row with NumByte 9999, so any downlink
// check would fail the rows that expect Conforms.
QByteArray Rules(const QByteArray& uplink_rows)
{
    return "<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink>\n" + uplink_rows +
           "  </LoRaWAN_Uplink>\n  <LoRaWAN_Downlink>\n    <row Enable=\"Y\" StartByte=\"0\" "
           "NumByte=\"9999\" FPort=\"\" Mnemonic=\"\"/>\n  </LoRaWAN_Downlink>\n"
           "</LoRaWAN_Set_Access>\n<!--SW_VERSION = 1.002-->\n";
}

// Builds one uplink row with StartByte fixed at 0, leaving Enable and NumByte exactly as given,
// blanks included.
QByteArray Up(const QByteArray& enable, const QByteArray& num_byte)
{
    return "    <row Enable=\"" + enable + "\" StartByte=\"0\" NumByte=\"" + num_byte +
           "\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" FPort=\"\" Mnemonic=\"\"/>\n";
}

const QByteArray Payload_51 = "<LoRa_Payload_Size>51</LoRa_Payload_Size>";

} // namespace

class Test_Payload_Check : public QObject {
    Q_OBJECT

private slots:
    // Both files present and parseable: the verdict follows the enabled uplink byte counts.
    void Verdict_data()
    {
        QTest::addColumn<QByteArray>("par_gen");
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<Payload_Check>("expected");
        const auto ok = Payload_Check::Conforms;
        const auto bad = Payload_Check::Not_Conforming;

        // With payload 51, 49 bytes conform and 50 do not, so the largest count that passes is 49.
        QTest::newRow("payload 51, 49 bytes") << Par_Gen(Payload_51) << Rules(Up("Y", "49")) << ok;
        QTest::newRow("payload 51, 50 bytes") << Par_Gen(Payload_51) << Rules(Up("Y", "50")) << bad;
        QTest::newRow("zero bytes") << Par_Gen(Payload_51) << Rules(Up("Y", "0")) << ok;
        QTest::newRow("negative bytes") << Par_Gen(Payload_51) << Rules(Up("Y", "-1")) << bad;
        // "$10" is hex 16 and passes, while "0x32" is hex 50 and fails like the decimal 50 row, so
        // both hex spellings are read as numbers.
        QTest::newRow("hex bytes within") << Par_Gen(Payload_51) << Rules(Up("Y", "$10")) << ok;
        QTest::newRow("hex bytes beyond") << Par_Gen(Payload_51) << Rules(Up("Y", "0x32")) << bad;
        // A leading blank still parses as 20, but a trailing blank makes the count unreadable and
        // so not conforming.
        QTest::newRow("leading blank accepted")
            << Par_Gen(Payload_51) << Rules(Up("Y", " 20")) << ok;
        QTest::newRow("trailing blank is not a number")
            << Par_Gen(Payload_51) << Rules(Up("Y", "20 ")) << bad;
        QTest::newRow("empty count of an enabled rule")
            << Par_Gen(Payload_51) << Rules(Up("Y", "")) << bad;
        QTest::newRow("enabled rule without NumByte")
            << Par_Gen(Payload_51) << Rules("    <row Enable=\"Y\" StartByte=\"0\"/>\n") << bad;
        // Every rule the image builder packs is checked, however its Enable is written.
        QTest::newRow("lower-case enable checked")
            << Par_Gen(Payload_51) << Rules(Up("y", "500")) << bad;
        QTest::newRow("padded enable checked")
            << Par_Gen(Payload_51) << Rules(Up(" Y", "500")) << bad;
        QTest::newRow("padded lower-case enable checked")
            << Par_Gen(Payload_51) << Rules(Up(" y ", "500")) << bad;
        QTest::newRow("rule without Enable checked")
            << Par_Gen(Payload_51) << Rules("    <row NumByte=\"500\"/>\n") << bad;
        // A disabled row is skipped even when its NumByte is not a number.
        QTest::newRow("disabled rule skipped")
            << Par_Gen(Payload_51) << Rules(Up("N", "abc")) << ok;
        // Only Enable values that trim and case-fold to "Y" are checked, as the three rows above
        // show; an empty Enable or "Yes" is skipped.
        QTest::newRow("empty enable skipped") << Par_Gen(Payload_51) << Rules(Up("", "500")) << ok;
        QTest::newRow("other word skipped") << Par_Gen(Payload_51) << Rules(Up("Yes", "500")) << ok;
        QTest::newRow("later rule fails")
            << Par_Gen(Payload_51) << Rules(Up("Y", "1") + Up("N", "") + Up("Y", "50")) << bad;
        QTest::newRow("no rules") << Par_Gen(Payload_51) << Rules("") << ok;
        // Passes although the downlink row asks for 9999 bytes, which shows that only uplink rows
        // are checked.
        QTest::newRow("downlink counts are not checked")
            << Par_Gen(Payload_51) << Rules(Up("Y", "3")) << ok;
        QTest::newRow("comment inside the list is no rule")
            << Par_Gen(Payload_51) << Rules("    <!-- note -->\n" + Up("Y", "3")) << ok;
        // A missing or non-numeric payload size fails only when some enabled uplink rule needs it;
        // with only disabled rules the result is still Conforms.
        QTest::newRow("payload element missing") << Par_Gen("") << Rules(Up("Y", "0")) << bad;
        QTest::newRow("payload not a number")
            << Par_Gen("<LoRa_Payload_Size>2x</LoRa_Payload_Size>") << Rules(Up("Y", "0")) << bad;
        QTest::newRow("payload missing, only disabled rules")
            << Par_Gen("") << Rules(Up("N", "0")) << ok;
        // Payload -2147483648 with a count of 2147483647 must fail. Any arithmetic on the payload
        // that wraps a 32-bit int could turn this into a pass.
        QTest::newRow("lowest payload does not wrap around")
            << Par_Gen("<LoRa_Payload_Size>-2147483648</LoRa_Payload_Size>")
            << Rules(Up("Y", "2147483647")) << bad;
    }
    void Verdict()
    {
        QFETCH(QByteArray, par_gen);
        QFETCH(QByteArray, rules);
        QFETCH(Payload_Check, expected);
        Temp_Program fx;
        const QString par = fx.Write_File(QStringLiteral("ParGen.xml"), par_gen);
        const QString set = fx.Write_File(QStringLiteral("LoRaWAN_SetAccess.xml"), rules);
        // Prefilled so the test can prove that a Conforms or Not_Conforming verdict leaves the
        // File_Problem as it was.
        File_Problem problem{QStringLiteral("untouched"), 0, QString()};
        QCOMPARE(Check_Config_LoraWAN(par, set, &problem), expected);
        QCOMPARE(problem.Path, QStringLiteral("untouched"));
    }

    void Missing_Files_data()
    {
        QTest::addColumn<bool>("with_par_gen");
        QTest::addColumn<bool>("with_rules");
        QTest::addColumn<Payload_Check>("expected");
        QTest::newRow("no rules file passes") << true << false << Payload_Check::Conforms;
        QTest::newRow("no files pass") << false << false << Payload_Check::Conforms;
        QTest::newRow("no parameter file: enabled rule fails")
            << false << true << Payload_Check::Not_Conforming;
    }
    // Path only names a file, and Write_File is called just for the files a row asks for, so the
    // others stay absent.
    void Missing_Files()
    {
        QFETCH(bool, with_par_gen);
        QFETCH(bool, with_rules);
        QFETCH(Payload_Check, expected);
        Temp_Program fx;
        const QString par = fx.Path(QStringLiteral("ParGen.xml"));
        const QString set = fx.Path(QStringLiteral("LoRaWAN_SetAccess.xml"));
        if (with_par_gen)
            fx.Write_File(QStringLiteral("ParGen.xml"), Par_Gen(Payload_51));
        if (with_rules)
            fx.Write_File(QStringLiteral("LoRaWAN_SetAccess.xml"), Rules(Up("Y", "0")));
        // Called without a File_Problem, so the check must also work when no problem report is
        // wanted.
        QCOMPARE(Check_Config_LoraWAN(par, set), expected);
    }

    // A file that cannot be read must stop the update and say which file and why.
    void Unreadable_data()
    {
        QTest::addColumn<QByteArray>("par_gen");
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<QString>("bad_file");
        // 0 means the reason is the parser's own text rather than a numbered message.
        QTest::addColumn<int>("reason");     // text number, 0: the parser's own words
        QTest::addColumn<QString>("detail"); // checked when given
        const QString par = QStringLiteral("ParGen.xml");
        const QString set = QStringLiteral("LoRaWAN_SetAccess.xml");
        QTest::newRow("rules not well-formed")
            << Par_Gen(Payload_51) << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink>") << set << 0
            << QString();
        // An empty file counts as not well-formed, so its reason comes from the parser.
        QTest::newRow("rules empty file")
            << Par_Gen(Payload_51) << QByteArray() << set << 0 << QString();
        QTest::newRow("rules without uplink list")
            << Par_Gen(Payload_51)
            << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Downlink/></LoRaWAN_Set_Access>") << set
            << 1304 << QString();
        // A declaration or a comment ahead of the root element is refused with the same reason,
        // 91, in both files.
        QTest::newRow("rules with a declaration ahead of the root")
            << Par_Gen(Payload_51) << "<?xml version=\"1.0\"?>\n" + Rules(Up("Y", "0")) << set << 91
            << QString();
        QTest::newRow("parameter file not well-formed")
            << QByteArray("<Par_Gen><LoRa_Payload_Size>51</Par_Gen>") << Rules(Up("N", "0")) << par
            << 0 << QString();
        QTest::newRow("parameter file with a declaration ahead of the root")
            << "<?xml version=\"1.0\"?>\n" + Par_Gen(Payload_51) << Rules(Up("Y", "0")) << par << 91
            << QString();
        QTest::newRow("parameter file with a comment ahead of the root")
            << "<!-- edited -->" + Par_Gen(Payload_51) << Rules("") << par << 91 << QString();
    }
    void Unreadable()
    {
        QFETCH(QByteArray, par_gen);
        QFETCH(QByteArray, rules);
        QFETCH(QString, bad_file);
        QFETCH(int, reason);
        QFETCH(QString, detail);
        Temp_Program fx;
        const QString par = fx.Write_File(QStringLiteral("ParGen.xml"), par_gen);
        const QString set = fx.Write_File(QStringLiteral("LoRaWAN_SetAccess.xml"), rules);
        File_Problem problem;
        // Unreadable names the failing file's full path, as fx.Path builds it.
        QCOMPARE(Check_Config_LoraWAN(par, set, &problem), Payload_Check::Unreadable);
        QCOMPARE(problem.Path, fx.Path(bad_file));
        QCOMPARE(problem.Reason, reason);
        // Without a text number, the reader says what it found in its own words.
        QCOMPARE(problem.Detail.isEmpty() && problem.Reason_Parts.Parts.isEmpty(), reason != 0);
        if (!detail.isEmpty())
            QCOMPARE(problem.Detail, detail);
    }
};

// Runs the tests without a GUI application. The moc include that follows is required because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(Test_Payload_Check)
#include "Test_Payload_Check.moc"
