// The commissioning report written as a PDF and read back with pdftotext.

#include "Run_Program.h"
#include "Temp_Program.h"
#include "common/Identity.h"
#include "manage/Config_Content.h"
#include "params/Par_Gen.h"
#include "params/Region_Table.h"
#include "report/Report_Pdf.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <numeric>

namespace {

// Two uplink rules, the second disabled with an empty Time, and an empty downlink table; the
// escaped mnemonic must reach the PDF as the plain characters "Tank &" and "<pump>".
const QByteArray Rules =
    "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
    "<row Enable=\"Y\" StartByte=\"10\" NumByte=\"4\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" "
    "Time=\"900\" FPort=\"77\" Mnemonic=\"Tank &amp; &lt;pump&gt;\"/>"
    "<row Enable=\"N\" StartByte=\"321\" NumByte=\"2\" OnChange=\"N\" OnCMD=\"Y\" OnTimer=\"N\" "
    "Time=\"\" FPort=\"78\" Mnemonic=\"Valve\"/>"
    "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";

// A rules file with every row of both tables used: each rule on its own six bytes, sent every
// 900 s, named with a word and its number.
QByteArray Full_Rules()
{
    // Rule k starts at byte k * 6 in both tables, so rule 255 starts at 1530 and every uplink rule
    // shares its bytes with the downlink rule of the same number. The number in each mnemonic
    // equals the rule number, so the page checks can tell a rule whose line was split or mixed
    // with another.
    QByteArray xml = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>";
    for (int k = 0; k < 256; ++k)
        xml += QStringLiteral("<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"6\" OnChange=\"N\" "
                              "OnCMD=\"N\" OnTimer=\"Y\" Time=\"900\" FPort=\"2\" "
                              "Mnemonic=\"Temperature %2\"/>")
                   .arg(k * 6)
                   .arg(k)
                   .toUtf8();
    xml += "</LoRaWAN_Uplink><LoRaWAN_Downlink>";
    for (int k = 0; k < 256; ++k)
        xml += QStringLiteral("<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"6\" FPort=\"3\" "
                              "Mnemonic=\"Setpoint %2\"/>")
                   .arg(k * 6)
                   .arg(k)
                   .toUtf8();
    return xml + "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";
}

// Looks the program up on the executable search path; an empty result means it is absent.
bool Have_Program(const char* name)
{
    return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty();
}

} // namespace

class Test_Report_Pdf : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // init runs before each test function, so every test is skipped, rather than failed, on a
        // machine without the reader.
        if (!Have_Program("pdftotext"))
            QSKIP("pdftotext (poppler-utils) is not installed: the report cannot be read back");
    }

    // A full table of 256 + 256 rules: a dozen pages at most, each with its header and footer,
    // the rules tables' headers again on every page they run on, no number or word cut in two,
    // and the first page with the commissioning sheet, the images' checksums, the last ten
    // lines of the update history and the signature lines.
    void Full_Tables_Fit_A_Dozen_Pages()
    {
        Temp_Program fx;
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.LoRa_RF_Band = "EU868";
        // Item 5 of the EU868 data-rate list, giving the budget a LoRa modulation and, with the
        // 242-byte payload size, room for the six-byte rules.
        f.LoRa_DataRate = Change_LoRa_DataRate("EU868").value(5);
        f.LoRa_Payload_Size = "242";
        fx.Write_File("Plant North/ParGen.xml", Par_Gen_Bytes(f));
        fx.Write_File("Plant North/LoRaWAN_SetAccess.xml", Full_Rules());
        Report_Extras extras;
        extras.Commissioning_Sheet = {
            {"DevEUI", "70B3D57ED0001234"}, {"Device serial number", "SN-4410-0042"},
            {"Site", "Pumping station 7"},  {"Customer", "Waterworks Ltd"},
            {"Installer", "A. Fitter"},     {"Notes", "Cabinet B, second rail"}};
        for (int k = 1; k <= 12; ++k)
            extras.Update_History.append(QStringLiteral("2024-05-%1 update line %2")
                                             .arg(k, 2, 10, QChar(u'0'))
                                             .arg(k * 111));
        extras.Author = "A. Fitter";
        Commissioning_Report report;
        QCOMPARE(Build_Commissioning_Report(fx.Path("Plant North"), fx.State->Texts, false,
                                            QDateTime(QDate(2024, 5, 6), QTime(7, 8)), report,
                                            extras),
                 std::nullopt);
        QCOMPARE(report.Tables.value(2).Rows.size(), 256); // every uplink rule in the budget
        // The PDF is written inside the temporary program directory and goes with it.
        const QString pdf = fx.Path("report.pdf");
        QString error;
        QVERIFY2(Write_Report_Pdf(report, pdf, &error), qPrintable(error));
        QFile::remove("/tmp/i24r_full.pdf");
        const QString text = Pdf_Text(pdf);
        QStringList pages = text.split(u'\f');
        // The text after the last form feed is empty and would otherwise count as an extra page.
        pages.removeLast(); // pdftotext ends each page with a form feed
        QVERIFY2(pages.size() >= 3 && pages.size() <= 12,
                 qPrintable(QString::number(pages.size())));

        // One uplink line as pdftotext lays it out: rule number, Y, start byte, 6, N, N, Y, 900
        // and the mnemonic, with no port column. MultilineOption makes ^ and $ match at each line
        // end, so a rule broken across two lines does not match at all.
        const QRegularExpression uplink_row(
            QStringLiteral(
                "^\\s*(\\d+)\\s+Y\\s+\\d+\\s+6\\s+N\\s+N\\s+Y\\s+900\\s+Temperature (\\d+)\\s*$"),
            QRegularExpression::MultilineOption);
        // Downlink lines carry only number, enable flag, start byte, byte count and mnemonic.
        const QRegularExpression downlink_row(
            QStringLiteral("^\\s*(\\d+)\\s+Y\\s+\\d+\\s+6\\s+Setpoint (\\d+)\\s*$"),
            QRegularExpression::MultilineOption);
        QList<int> uplink_rules;
        QList<int> downlink_rules;
        // Collects rule numbers page by page in reading order, checking each page's footer,
        // configuration name and rules header on the way.
        for (qsizetype n = 0; n < pages.size(); ++n) {
            const QString& page = pages[n];
            // n counts from zero, so the first page's footer reads "Page 1 of" the page total.
            const QString footer = QStringLiteral("Page %1 of %2").arg(n + 1).arg(pages.size());
            QVERIFY2(page.contains(footer), qPrintable(footer));
            QVERIFY2(page.contains("Plant North"), qPrintable(QString::number(n + 1)));
            bool has_rules = false;
            for (const auto& [pattern, rules] :
                 {std::pair{&uplink_row, &uplink_rules}, std::pair{&downlink_row, &downlink_rules}})
                for (auto it = pattern->globalMatch(page); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    // The rule number and the number in its name stand whole, on its line.
                    QCOMPARE(m.captured(1), m.captured(2));
                    rules->append(m.captured(1).toInt());
                    has_rules = true;
                }
            // A page that lists rules must repeat the column header, so a table that runs onto a
            // new page still names its columns.
            if (has_rules)
                QVERIFY2(
                    page.contains(QRegularExpression(QStringLiteral("N\\s+Enable\\s+Start Byte"))),
                    qPrintable(QStringLiteral("no header on page %1").arg(n + 1)));
        }
        // Both lists must be exactly 0 to 255 in order: a rule lost or printed twice at a page
        // break changes the list.
        QList<int> all(256);
        std::iota(all.begin(), all.end(), 0);
        QCOMPARE(uplink_rules, all);
        QCOMPARE(downlink_rules, all);

        // simplified turns the layout's runs of spaces and line breaks into single spaces, so a
        // caption and its value compare as "Site Pumping station 7".
        const QString first = pages[0].simplified();
        for (const QString& value :
             {QStringLiteral("Commissioning Report"), QStringLiteral("Commissioning Sheet"),
              QStringLiteral("DevEUI 70B3D57ED0001234"),
              QStringLiteral("Device serial number SN-4410-0042"),
              QStringLiteral("Site Pumping station 7"), QStringLiteral("Customer Waterworks Ltd"),
              QStringLiteral("Notes Cabinet B, second rail"), QStringLiteral("2024-05-06 07:08"),
              Software_Code + u' ' + Software_Version, QStringLiteral("Update History"),
              QStringLiteral("2024-05-03 update line 333"),
              QStringLiteral("2024-05-12 update line 1332"), QStringLiteral("Installer"),
              QStringLiteral("Name, date and signature")})
            QVERIFY2(first.contains(value), qPrintable(value + " in: " + first));
        // The last ten lines of the history only.
        QVERIFY(!text.contains("update line 222"));
        QVERIFY(!text.contains("update line 111 "));
        // The checksums of the images the configuration builds.
        Configuration_Content content;
        // The images are built here again from the same directory; no fault may occur, or there
        // would be no sums to look for.
        QCOMPARE(Read_Configuration(fx.Path("Plant North"), content), std::nullopt);
        QCOMPARE(content.Images_Fault, std::nullopt);
        for (const QByteArray& image : {content.Images.Bank1_Output, content.Images.Bank2_Output}) {
            // SHA-256 in upper-case hexadecimal, as the first page must print it.
            const QString sum = QString::fromLatin1(
                QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex().toUpper());
            QVERIFY2(first.contains(sum), qPrintable(sum));
        }
        // The budget's findings spelled out once for the rules they concern.
        QVERIFY2(text.simplified().contains("Rules 0-255: ") ||
                     text.simplified().contains("Warning: The timer rules together"),
                 qPrintable(text.simplified()));
        // The rules whose bytes the other table's rules share, told once for each table.
        QVERIFY(text.simplified().contains(
            "shared bytes: LoRaWAN Uplink 0-255; LoRaWAN Downlink 0-255"));

        // pdfinfo is optional: without it the metadata checks are skipped. Title, author and page
        // count must match, and " +" allows the padding pdfinfo puts after each label.
        if (Have_Program("pdfinfo")) {
            const Run_Result info = Run_Program(QStringLiteral("pdfinfo"), {pdf},
                                                QProcessEnvironment::systemEnvironment());
            QCOMPARE(info.Exit, 0);
            for (const QString& line : {QStringLiteral("Title: +Commissioning Report\\n"),
                                        QStringLiteral("Author: +A\\. Fitter\\n"),
                                        QStringLiteral("Pages: +%1\\n").arg(pages.size())})
                QVERIFY2(info.Out.contains(QRegularExpression(line)), qPrintable(info.Out));
        }
    }

    // Two cases: keys masked with the fixed port, and keys in clear with each rule's own port.
    void Report_Holds_The_Values_data()
    {
        QTest::addColumn<bool>("with_keys");
        QTest::addColumn<QString>("port_mode");
        QTest::newRow("keys masked, fixed port") << false << "Fixed";
        QTest::newRow("keys in clear, own ports") << true << "Variable";
    }
    void Report_Holds_The_Values()
    {
        QFETCH(bool, with_keys);
        QFETCH(QString, port_mode);
        Temp_Program fx;
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.LoRa_RF_Band = "EU868";
        f.LoRa_DataRate = Change_LoRa_DataRate("EU868").value(5);
        f.LoRa_Payload_Size = "242";
        f.LoRa_Device_Address = "12AB34CD";
        f.LoRa_JoinEUI = "70B3D57ED0000001";
        f.LoRa_Network_Session_Key = "000102030405060708090A0B0C0D0E0F";
        f.LoRa_FPort = port_mode;
        f.Modbus_Slave_Serial = 1;
        f.Modbus_Slave_Baudrate = 3;
        f.Modbus_Slave_IDDevice = "17";
        f.Ethernet_IP = {"10", "1", "2", "33"};
        fx.Write_File("Pump Station/ParGen.xml", Par_Gen_Bytes(f));
        // The rules file with the escaped mnemonic and an empty downlink table, so "No rules" must
        // appear for the downlink.
        fx.Write_File("Pump Station/LoRaWAN_SetAccess.xml", Rules);

        Commissioning_Report report;
        QCOMPARE(Build_Commissioning_Report(fx.Path("Pump Station"), fx.State->Texts, with_keys,
                                            QDateTime(QDate(2024, 5, 6), QTime(7, 8)), report),
                 std::nullopt);
        const QString pdf = fx.Path("report.pdf");
        QString error;
        QVERIFY2(Write_Report_Pdf(report, pdf, &error), qPrintable(error));
        // A report holding keys in clear must be readable and writable by its owner only; the
        // masked case does not check permissions.
        if (with_keys)
            QCOMPARE(QFile::permissions(pdf),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        const QString text = Pdf_Text(pdf);
        // Each value must appear somewhere in the extracted text; "Tank &" and "<pump>" are the
        // mnemonic after XML unescaping, "321" the disabled rule's start byte.
        for (const char* value : {"Commissioning Report",
                                  "Configuration",
                                  "Pump Station",
                                  "2024-05-06 07:08",
                                  "EU868",
                                  "5 - LoRa: SF7/125kHz 5470 [bit/s]",
                                  "Activation by Personalization [ABP]",
                                  "70B3D57ED0000001",
                                  "12AB34CD",
                                  "RS485",
                                  "9600",
                                  "17",
                                  "10.1.2.33",
                                  "255.255.255.0",
                                  "LoRaWAN Uplink",
                                  "LoRaWAN Downlink",
                                  "No rules",
                                  "Start Byte",
                                  "Tank &",
                                  "<pump>",
                                  "321",
                                  "Valve",
                                  "900"})
            QVERIFY2(text.contains(QLatin1String(value)), value);
        QVERIFY(text.contains(Software_Code + u' ' + Software_Version));
        // The airtime budget of the enabled uplink rule, with its figures, and the data-area map
        // under its title.
        QCOMPARE(report.Tables.size(), 3);
        // Only the enabled uplink rule enters the budget, so the third table has one row; its
        // title and first three cells must reach the PDF.
        const Report_Table& budget = report.Tables[2];
        QCOMPARE(budget.Rows.size(), 1);
        for (const QString& value : QStringList{budget.Title} + budget.Rows[0].mid(0, 3))
            QVERIFY2(text.contains(value), qPrintable(value));
        // The map title must be set and printed; simplified lets a title wrapped over two lines
        // still match.
        QVERIFY(!report.Map_Title.isEmpty() && text.simplified().contains(report.Map_Title));
        // The full network session key appears exactly when keys are shown; otherwise the
        // "(hidden)" marker and the note on masked keys take its place.
        QCOMPARE(text.contains("000102030405060708090A0B0C0D0E0F"), with_keys);
        QCOMPARE(text.contains("(hidden)"), !with_keys);
        QCOMPARE(text.contains("The keys are not shown in this report."), !with_keys);
        // The rules' own ports only where the rules carry them.
        QCOMPARE(text.contains("FPort") && text.contains("77"), port_mode == "Variable");
    }

    // Beside a key, JoinEUI or device address that the device does not get as written, the bytes
    // it gets; a key not shown only says that they differ.
    void Report_Shows_The_Bytes_The_Device_Gets_data()
    {
        // Only the key's line differs between the rows; the address and JoinEUI lines are expected
        // the same in both.
        QTest::addColumn<bool>("with_keys");
        QTest::addColumn<QString>("key");
        QTest::newRow("keys masked") << false << "(hidden) (the device gets other bytes)";
        QTest::newRow("keys in clear")
            << true << "0102 (the device gets 00000000000000000000000000000102)";
    }
    void Report_Shows_The_Bytes_The_Device_Gets()
    {
        QFETCH(bool, with_keys);
        QFETCH(QString, key);
        Temp_Program fx;
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        // The address carries a space, the JoinEUI only eight hex digits and the network key four,
        // so none of them reaches the device as written; the application key has all 32 digits and
        // shows whether keys are printed at all.
        f.LoRa_Device_Address = "2601 BDA";
        f.LoRa_JoinEUI = "70B3D57E";
        f.LoRa_Network_Session_Key = "0102";
        f.LoRa_Application_Session_Key = "000102030405060708090A0B0C0D0E0F";
        fx.Write_File("Site/ParGen.xml", Par_Gen_Bytes(f));
        Commissioning_Report report;
        QCOMPARE(Build_Commissioning_Report(fx.Path("Site"), fx.State->Texts, with_keys,
                                            QDateTime(QDate(2024, 5, 6), QTime(7, 8)), report),
                 std::nullopt);
        const QString pdf = fx.Path("report.pdf");
        QString error;
        QVERIFY2(Write_Report_Pdf(report, pdf, &error), qPrintable(error));
        // simplified so a value and its note in parentheses compare with single spaces, whatever
        // line breaks the layout put between them.
        const QString text = Pdf_Text(pdf).simplified();
        for (const QString& value :
             {QStringLiteral("2601 BDA (the device gets 260100DA)"),
              QStringLiteral("70B3D57E (the device gets 0000000070B3D57E)"), key})
            QVERIFY2(text.contains(value), qPrintable(value + " in: " + text));
        // The masked case must not leak the application key anywhere in the text.
        QCOMPARE(text.contains("000102030405060708090A0B0C0D0E0F"), with_keys);
    }
};

QTEST_MAIN(Test_Report_Pdf)
#include "Test_Report_Pdf.moc"
