// Fleets: the list of devices read as spreadsheets write it, the configurations made from a
// template and the list, and the registration file for the network server made from them.

#include "Owner_Only.h"
#include "Temp_Program.h"
#include "manage/Commissioning_Sheet.h"
#include "manage/Fleet_Create.h"
#include "manage/Fleet_List.h"
#include "manage/Registration_Export.h"
#include "params/Par_Gen.h"
#include "params/Region_Table.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Default texts are built once on first use and shared by every test of the file.
const Text_Table& Texts()
{
    static const Text_Table texts = [] {
        Text_Table t;
        t.Fill_Default_Texts();
        return t;
    }();
    return texts;
}

// No fault renders as an empty string, so an expected "" in a data row means success.
QString Rendered(const std::optional<Fault>& fault)
{
    return fault ? Texts().Text(*fault) : QString();
}

// One enabled uplink rule over bytes 10 to 13 and an empty downlink. Round_Trip expects each
// created folder's rules file to equal these bytes exactly.
const QByteArray Rules = "<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink>\n    <row Enable=\"Y\" "
                         "StartByte=\"10\" NumByte=\"4\" Mnemonic=\"Level\" />\n"
                         "  </LoRaWAN_Uplink>\n  <LoRaWAN_Downlink />\n</LoRaWAN_Set_Access>\n";

// The parameters of a template: EU868, its first data rate, the activation given.
Par_Gen_Fields Template_Fields(bool otaa)
{
    Par_Gen_Fields f = Default_Par_Gen_Fields();
    f.LoRa_RF_Band = QStringLiteral("EU868");
    // The band's first data rate, and below it the largest payload that band and rate allow.
    f.LoRa_DataRate = Change_LoRa_DataRate(f.LoRa_RF_Band).first();
    f.LoRa_Payload_Size = Max_Payload_Text(f.LoRa_RF_Band, f.LoRa_DataRate);
    // Item 1 is over the air and item 0 is personalisation. All keys are filled either way, so a
    // row that leaves a key empty falls back to these.
    f.LoRa_Activation_Method = Activation_Method_Items()[otaa ? 1 : 0];
    f.LoRa_JoinEUI = QStringLiteral("70B3D57ED0000000");
    f.LoRa_Application_Key = QStringLiteral("000102030405060708090A0B0C0D0E0F");
    f.LoRa_Device_Address = QStringLiteral("26011111");
    f.LoRa_Network_Session_Key = QStringLiteral("101112131415161718191A1B1C1D1E1F");
    f.LoRa_Application_Session_Key = QStringLiteral("202122232425262728292A2B2C2D2E2F");
    return f;
}

// A program folder whose PROJECTS holds the template "Template".
struct Fleet_Site {
    // Members are initialised in declaration order, and Projects reads Fx.State, so Fx must stay
    // declared first.
    Temp_Program Fx;
    QString Projects = Fx.State->Projects_Folder;
    QString Template = Projects + QStringLiteral("/Template");

    // By default the template activates over the air.
    explicit Fleet_Site(const Par_Gen_Fields& fields = Template_Fields(true))
    {
        Fx.Write_File("PROJECTS/Template/ParGen.xml", Par_Gen_Bytes(fields));
        Fx.Write_File("PROJECTS/Template/LoRaWAN_SetAccess.xml", Rules);
        // The bin folder is created empty.
        QDir().mkpath(Template + QStringLiteral("/bin"));
        // Round_Trip checks that this installer reaches every created configuration.
        // Changes_And_Generated_Keys relies on the site "Depot" to leave a row's equal site out of
        // its changes.
        Commissioning_Sheet sheet;
        sheet.Installer = QStringLiteral("Anna");
        sheet.Site = QStringLiteral("Depot");
        Write_Commissioning(Template, sheet);
    }

    // A fault is only printed, and the template read so far is still returned; a test that needs a
    // sound template finds out through its later checks.
    Fleet_Template Read() const
    {
        Fleet_Template from;
        const auto fault = Read_Fleet_Template(Template, from);
        if (fault)
            qWarning("%s", qPrintable(Rendered(fault)));
        return from;
    }

    // A list that cannot be parsed is only printed too, and the plan is made from whatever was
    // read. The generate flag is passed on to Plan_Fleet.
    Fleet_Plan Plan(const QByteArray& csv, bool generate = false) const
    {
        Fleet_List list;
        if (const auto fault = Parse_Fleet_List(csv, list))
            qWarning("%s", qPrintable(Rendered(fault)));
        return Plan_Fleet(Read(), list, Projects, generate);
    }
};

} // namespace

class Test_Fleet : public QObject {
    Q_OBJECT

private slots:
    // The list as spreadsheets write it, and what is wrong with it named.
    void Read_List_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("fault");
        // Each expected row is its line number, a colon, then its values joined by "|".
        QTest::addColumn<QStringList>("rows"); // line, then values joined by "|"

        // B's empty DevEUI is kept as an empty value, not dropped.
        QTest::newRow("commas") << QByteArray("name,dev_eui\nA,0011\nB,\n") << ""
                                << QStringList{"2:A|0011", "3:B|"};
        // The header picks the semicolon as separator, so the comma stays inside the value.
        QTest::newRow("semicolons keep commas in values")
            << QByteArray("name;site\nA;Plant, north\n") << "" << QStringList{"2:A|Plant, north"};
        // The comma separator is kept, and the quotes are removed from the header name and from
        // the value.
        QTest::newRow("a semicolon in a quoted header does not decide")
            << QByteArray("\"name\",site\nA,\"x;y\"\n") << "" << QStringList{"2:A|x;y"};
        // Inside quotes the separator is plain text, and a doubled quote becomes one quote.
        QTest::newRow("quotes as spreadsheets write them")
            << QByteArray("name;customer\n\"A;1\";\"say \"\"hi\"\"\"\n") << ""
            << QStringList{"2:A;1|say \"hi\""};
        QTest::newRow("a value over two lines counts its lines")
            << QByteArray("name,site\nA,\"one\ntwo\"\nB,x\n") << ""
            << QStringList{"2:A|one\ntwo", "4:B|x"};
        // The byte order mark and CR are dropped, blanks around names and values are trimmed, and
        // "Name" matches the name column despite its capital.
        QTest::newRow("mark, CRLF, blanks and capitals")
            << QByteArray("\xEF\xBB\xBFName ; Site\r\n A ; Depot \r\n") << ""
            << QStringList{"2:A|Depot"};
        QTest::newRow("empty rows and trailing separators are no rows")
            << QByteArray("name;site\nA;x;;\n;;\n\nB;y\n") << "" << QStringList{"2:A|x", "5:B|y"};
        // Missing values at the end of a short row become empty strings, which gives "A||".
        QTest::newRow("a short row is filled with nothing")
            << QByteArray("name,site,customer\nA\n") << "" << QStringList{"2:A||"};
        QTest::newRow("no header")
            << QByteArray("") << "The list has no header row" << QStringList{};
        // Every unknown column is named, in header order, not only the first.
        QTest::newRow("unknown columns, all named")
            << QByteArray("name;colour;dev_eui;size\nA;red;;4\n")
            << "The list names unknown columns: colour, size" << QStringList{};
        QTest::newRow("no name column")
            << QByteArray("dev_eui\n0011\n") << "The list has no column \"name\"" << QStringList{};
        // Column names are matched ignoring case, so "Site" repeats "site".
        QTest::newRow("a column twice") << QByteArray("name,site,Site\nA,x,y\n")
                                        << "The list names a column twice: Site" << QStringList{};
        QTest::newRow("a quote left open")
            << QByteArray("name,site\nA,x\nB,\"y\n") << "Line 3: a quoted value is not closed"
            << QStringList{};
        QTest::newRow("more values than columns")
            << QByteArray("name,site\nA,x\nB,y,z\n")
            << "Line 3 holds more values than the header has columns" << QStringList{};
        // A lone 0xE4 byte is not valid UTF-8.
        QTest::newRow("not UTF-8")
            << QByteArray("name\n\xE4rger\n") << "The list is not UTF-8 text" << QStringList{};
        // The only row holds nothing but a separator, so no device is left.
        QTest::newRow("a header alone")
            << QByteArray("name;site\n;\n") << "The list holds no device" << QStringList{};
    }
    void Read_List()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, fault);
        QFETCH(QStringList, rows);
        Fleet_List list;
        QCOMPARE(Rendered(Parse_Fleet_List(csv, list)), fault);
        QStringList got;
        for (const Fleet_Row& row : list.Rows)
            got << QString::number(row.Line) + u':' + row.Values.join(u'|');
        QCOMPARE(got, rows);
        // On a fault, no list is written back.
        if (!fault.isEmpty())
            return;
        // Written back, the list reads the same.
        Fleet_List again;
        // The separator, the byte order mark, the columns and the values must all survive writing
        // and reading again.
        QCOMPARE(Parse_Fleet_List(Fleet_List_Bytes(list), again), std::nullopt);
        QCOMPARE(again.Columns, list.Columns);
        QCOMPARE(again.Separator, list.Separator);
        QCOMPARE(again.Byte_Order_Mark, list.Byte_Order_Mark);
        for (qsizetype k = 0; k < list.Rows.size(); ++k)
            QCOMPARE(again.Rows[k].Values, list.Rows[k].Values);
    }

    // Each row checked as a configuration is, its line and column named.
    void Row_Checks_data()
    {
        QTest::addColumn<QByteArray>("rows"); // after the header
        QTest::addColumn<QStringList>("problems");

        // Every row below is appended to this header, so the columns are fixed in this order.
        const QByteArray header = "name;dev_eui;app_key;ip_address;modbus_id;site\n";
        auto rows = [&](const char* text) { return header + text; };
        // A DevEUI written with hyphens between its bytes is accepted.
        QTest::newRow("sound rows")
            << rows("A;0011223344556677;;10.0.0.2;3;\nB;00-11-22-33-44-55-66-78;;;;\n")
            << QStringList{};
        QTest::newRow("no name") << rows(";0011223344556677;;;;\n")
                                 << QStringList{"Line 2, column name: a name is needed"};
        // Names are compared ignoring case, and the later line is the one reported.
        QTest::newRow("a name twice, in another case")
            << rows("Pump;;;;;\npump;;;;;\n")
            << QStringList{"Line 3, column name: the same value as on line 2"};
        QTest::newRow("the template's name") << rows("template;;;;;\n") << QStringList{"X"};
        QTest::newRow("a name no folder may have") << rows("a:b;;;;;\n") << QStringList{"X"};
        QTest::newRow("a short key")
            << rows("A;;0011;;;\n")
            << QStringList{"Line 2, column app_key: 32 hexadecimal digits are needed"};
        QTest::newRow("not hexadecimal")
            << rows("A;00112233445566ZZ;;;;\n")
            << QStringList{"Line 2, column dev_eui: hexadecimal digits only"};
        // The empty DevEUI of B is no duplicate; C repeats A's.
        QTest::newRow("a DevEUI twice")
            << rows("A;0011223344556677;;;;\nB;;;;;\nC;0011223344556677;;;;\n")
            << QStringList{"Line 4, column dev_eui: the same value as on line 2"};
        QTest::newRow("not an address")
            << rows("A;;;10.0.0.256;;\n")
            << QStringList{"Line 2, column ip_address: an IPv4 address A.B.C.D is needed"};
        // 0 and 248 both fall outside 1 to 247, and each row gets its own problem.
        QTest::newRow("a broadcast Modbus ID")
            << rows("A;;;;0;\nB;;;;248;\n")
            << QStringList{"Line 2, column modbus_id: a Modbus ID from 1 to 247 is needed",
                           "Line 3, column modbus_id: a Modbus ID from 1 to 247 is needed"};
        // The site is 300 characters long.
        QTest::newRow("a site longer than the sheet keeps")
            << rows(QByteArray("A;;;;;" + QByteArray(300, 'x') + "\n").constData())
            << QStringList{"X"};
    }
    void Row_Checks()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QStringList, problems);
        Fleet_Site site;
        const Fleet_Plan plan = site.Plan(rows);
        QStringList got;
        for (const Fault& problem : plan.Problems())
            got << Texts().Text(problem);
        // For the "X" rows only the count of problems and the line they name are checked.
        if (problems == QStringList{"X"}) { // a refusal of the name or sheet checks, by its line
            QCOMPARE(got.size(), 1);
            QVERIFY2(got[0].startsWith(QLatin1String("Line 2")), qPrintable(got[0]));
        } else {
            QCOMPARE(got, problems);
        }
        // A faulty list creates nothing.
        if (!problems.isEmpty()) {
            // Everything under PROJECTS is recorded first; Create_Fleet must return a fault and
            // leave that tree exactly as it was.
            const QStringList before = Everything_Below(site.Projects);
            QVERIFY(Create_Fleet(site.Read(), plan, site.Projects).has_value());
            QCOMPARE(Everything_Below(site.Projects), before);
        }
    }

    // A template that cannot make configurations is refused before any row.
    void Template_Refused()
    {
        Par_Gen_Fields f = Template_Fields(true);
        // The rule reads up to byte 13, so a payload of 2 cannot carry it.
        f.LoRa_Payload_Size = QStringLiteral("2"); // below the rule's last byte
        Fleet_Site site(f);
        Fleet_Template from;
        const QString fault = Rendered(Read_Fleet_Template(site.Template, from));
        QVERIFY2(fault.startsWith(QLatin1String("The template: ")), qPrintable(fault));
        // A template folder that does not exist is refused as well.
        QVERIFY(Read_Fleet_Template(site.Projects + "/None", from).has_value());
    }

    // What a row changes, and the keys generated for what the activation needs.
    void Changes_And_Generated_Keys_data()
    {
        QTest::addColumn<bool>("otaa");
        QTest::addColumn<QStringList>("generated");
        // Over the air needs only the application key; personalisation needs both session keys.
        QTest::newRow("over the air") << true << QStringList{"app_key"};
        QTest::newRow("personalised") << false << QStringList{"nwk_s_key", "app_s_key"};
    }
    void Changes_And_Generated_Keys()
    {
        QFETCH(bool, otaa);
        QFETCH(QStringList, generated);
        Fleet_Site site(Template_Fields(otaa));
        // Row A's site equals the template's "Depot", so it is not among A's changes; only its
        // address, its Modbus ID and the generated keys are.
        const Fleet_Plan plan = site.Plan("name,modbus_id,site,dev_addr\nA,7,Depot,26012222\n"
                                          "B,,,26013333\n",
                                          true);
        QCOMPARE(plan.Problems(), QList<Fault>{});
        QCOMPARE(plan.Devices[0].Generated, generated);
        QCOMPARE(plan.Devices[0].Changes, (QStringList{"dev_addr", "modbus_id"} + generated));
        // The keys differ from device to device and from the template's; the copy of the list
        // holds them.
        for (const QString& column : generated) {
            // Generated keys are written into the plan's copy of the list. Each must have 32
            // digits and differ between the two rows.
            const QByteArray name = column.toLatin1();
            const QString a = plan.List.Value(plan.List.Rows[0], name.constData());
            const QString b = plan.List.Value(plan.List.Rows[1], name.constData());
            QCOMPARE(a.size(), 32);
            QVERIFY(a != b);
        }
        // Every key is given, so nothing is left to generate, whatever the activation.
        const Fleet_Plan kept = site.Plan("name,app_key,nwk_s_key,app_s_key\nA,"
                                          "000102030405060708090A0B0C0D0E0F,"
                                          "000102030405060708090A0B0C0D0E0F,"
                                          "000102030405060708090A0B0C0D0E0F\n",
                                          true);
        QVERIFY(!kept.Keys_Generated());
    }

    // From a list to configurations to a registration file: the keys registered are the list's
    // and the generated copy's.
    void Round_Trip_data()
    {
        QTest::addColumn<bool>("otaa");
        QTest::addColumn<int>("format");
        QTest::newRow("over the air, csv") << true << int(Registration_Format::TTN_CSV);
        QTest::newRow("over the air, json") << true << int(Registration_Format::TTN_JSON);
        QTest::newRow("personalised, csv") << false << int(Registration_Format::TTN_CSV);
        QTest::newRow("personalised, json") << false << int(Registration_Format::TTN_JSON);
    }
    void Round_Trip()
    {
        QFETCH(bool, otaa);
        QFETCH(int, format);
        Fleet_Site site(Template_Fields(otaa));
        // The list starts with a byte order mark. The first row leaves app_key empty and the
        // second gives its own.
        const QString list_path = site.Fx.Write_File(
            "Devices.csv", "\xEF\xBB\xBFname;dev_eui;app_key;dev_addr;ip_address\n"
                           "Pump Nord;70B3D57ED0000001;;26010001;10.0.0.11\n"
                           "Pumpe Süd;70B3D57ED0000002;AABBCCDDEEFF00112233445566778899;"
                           "26010002;10.0.0.12\n");
        Fleet_List list;
        QCOMPARE(Read_Fleet_List(list_path, list), std::nullopt);
        const Fleet_Template from = site.Read();
        // With generate true, the first row gets a generated application key over the air; under
        // personalisation, both rows get session keys, since neither gives them.
        const Fleet_Plan plan = Plan_Fleet(from, list, site.Projects, true);
        QCOMPARE(plan.Problems(), QList<Fault>{});
        // The copy lies beside the list, with ".generated" before ".csv".
        const QString copy = Generated_List_Path(list_path);
        QCOMPARE(copy, site.Fx.Path("Devices.generated.csv"));
        QCOMPARE(Write_Generated_List(copy, plan.List), std::nullopt);
        // The copy holds keys, so only its owner may read it.
        VERIFY_OWNER_ONLY(copy);
        QCOMPARE(Create_Fleet(from, plan, site.Projects), std::nullopt);

        // Each configuration: the template's rules, the row's values, its images built.
        QStringList folders;
        for (const QString name : {"Pump Nord", "Pumpe Süd"}) {
            const QString folder = site.Projects + u'/' + name;
            folders << folder;
            QCOMPARE(Read_File(folder + "/LoRaWAN_SetAccess.xml"), Rules);
            // Bank 2 is expected to be 8192 bytes long.
            QCOMPARE(Read_File(folder + "/bin/bank2.bin").size(), 8192);
            QVERIFY(QFile::exists(folder + "/bin/bank1.bin"));
            Commissioning_Sheet sheet;
            QCOMPARE(Read_Commissioning(folder, sheet), std::nullopt);
            // The row names no installer, so the template's is kept.
            QCOMPARE(sheet.Installer, QStringLiteral("Anna")); // the template's
        }
        // The row's ip_address is stored as four octet texts.
        QCOMPARE(Read_Par_Gen(folders[1] + "/ParGen.xml").Fields.Ethernet_IP,
                 (Octet_Texts{"10", "0", "0", "12"}));

        Registration_Options options;
        options.Format = Registration_Format(format);
        const QString file = site.Fx.Path("register.out");
        QCOMPARE(Write_Registration(folders, options, file), std::nullopt);
        VERIFY_OWNER_ONLY(file);

        // The keys the network server gets, against the generated copy of the list.
        Fleet_List generated;
        QCOMPARE(Read_Fleet_List(copy, generated), std::nullopt);
        const QByteArray bytes = Read_File(file);
        QList<QHash<QString, QString>> got; // one per device: column: value
        // CSV: a semicolon-separated header, then one line per device in list order.
        if (options.Format == Registration_Format::TTN_CSV) {
            Fleet_List csv;
            const QList<QByteArray> lines = bytes.split('\n');
            QStringList header = QString::fromUtf8(lines[0]).split(u';');
            // The columns after the common ones depend on the activation.
            QCOMPARE(header, QStringList({"id", "dev_eui", "join_eui", "name", "frequency_plan_id",
                                          "lorawan_version", "lorawan_phy_version"}) +
                                 (otaa ? QStringList{"app_key"}
                                       : QStringList{"dev_addr", "app_s_key", "nwk_s_key"}));
            for (int k = 1; k <= 2; ++k) {
                const QStringList values = QString::fromUtf8(lines[k]).split(u';');
                QHash<QString, QString> device;
                for (int c = 0; c < header.size(); ++c)
                    device[header[c]] = values[c];
                got << device;
            }
        } else {
            // JSON holds one object per line; the empty piece after the last newline is skipped.
            for (const QByteArray& line : bytes.split('\n')) {
                if (line.isEmpty())
                    continue;
                const QJsonObject o = QJsonDocument::fromJson(line).object();
                QCOMPARE(o["supports_join"].toBool(), otaa);
                QCOMPARE(o["lorawan_version"].toString(), QStringLiteral("MAC_V1_0_2"));
                QCOMPARE(o["lorawan_phy_version"].toString(), QStringLiteral("PHY_V1_0_2_REV_B"));
                const QJsonObject session = o["session"].toObject();
                const QJsonObject keys = session["keys"].toObject();
                // Values are gathered under the CSV column names, so the checks below serve both
                // formats. The network key is read from f_nwk_s_int_key.
                got << QHash<QString, QString>{
                    {"id", o["ids"]["device_id"].toString()},
                    {"dev_eui", o["ids"]["dev_eui"].toString()},
                    {"name", o["name"].toString()},
                    {"frequency_plan_id", o["frequency_plan_id"].toString()},
                    {"app_key", o["root_keys"]["app_key"]["key"].toString()},
                    {"dev_addr", session["dev_addr"].toString()},
                    {"app_s_key", keys["app_s_key"]["key"].toString()},
                    {"nwk_s_key", keys["f_nwk_s_int_key"]["key"].toString()}};
            }
        }
        QCOMPARE(got.size(), 2);
        // IDs come from the names: lower case, blanks as hyphens, and ü as u.
        QCOMPARE(got[0]["id"], QStringLiteral("pump-nord"));
        QCOMPARE(got[1]["id"], QStringLiteral("pumpe-sud"));
        QCOMPARE(got[1]["name"], QStringLiteral("Pumpe Süd"));
        for (int k = 0; k < 2; ++k) {
            const Fleet_Row& row = generated.Rows[k];
            QCOMPARE(got[k]["frequency_plan_id"], QStringLiteral("EU_863_870_TTN"));
            QCOMPARE(got[k]["dev_eui"], generated.Value(row, "dev_eui"));
            const QStringList keys =
                otaa ? QStringList{"app_key"} : QStringList{"dev_addr", "app_s_key", "nwk_s_key"};
            for (const QString& key : keys) {
                QString expected = generated.Value(row, key.toLatin1().constData());
                // An empty value means that the row left this key alone and nothing was generated
                // for it.
                if (expected.isEmpty()) // the template's, which the row left alone
                    expected = Key_Of_Template(key);
                QCOMPARE(got[k][key], expected);
            }
        }
        // The second row's own application key is registered unchanged, not replaced by a
        // generated one.
        if (otaa) // the second row's key is the list's own
            QCOMPARE(got[1]["app_key"], QStringLiteral("AABBCCDDEEFF00112233445566778899"));
    }

    void Frequency_Plans_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("sub_band");
        QTest::addColumn<QString>("plan");
        QTest::newRow("EU868") << "EU868"
                               << ""
                               << "EU_863_870_TTN";
        // A US915 sub-band number appears in the plan's name.
        QTest::newRow("US915 2") << "US915"
                                 << "2"
                                 << "US_902_928_FSB_2";
        QTest::newRow("US915-Hybrid 8") << "US915-Hybrid"
                                        << "8"
                                        << "US_902_928_FSB_8";
        // Without a sub-band, US915 has no plan, and an empty string is returned.
        QTest::newRow("US915 without sub-band") << "US915"
                                                << ""
                                                << "";
        QTest::newRow("AU915") << "AU915"
                               << "1"
                               << "AU_915_928_FSB_2";
        QTest::newRow("AS923") << "AS923"
                               << ""
                               << "AS_923";
        QTest::newRow("KR920") << "KR920"
                               << ""
                               << "KR_920_923_TTN";
        QTest::newRow("IN865") << "IN865"
                               << ""
                               << "IN_865_867";
        QTest::newRow("another band") << "CN470"
                                      << ""
                                      << "";
        // Band names are matched with case, so "eu868" finds no plan.
        QTest::newRow("a band in another case") << "eu868"
                                                << ""
                                                << "";
    }
    void Frequency_Plans()
    {
        QFETCH(QString, band);
        QFETCH(QString, sub_band);
        QFETCH(QString, plan);
        QCOMPARE(Frequency_Plan_Of(band, sub_band), plan);
    }

    void Device_IDs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::newRow("blanks and capitals") << "Pump Nord 1"
                                             << "pump-nord-1";
        QTest::newRow("accents") << "Pumpe Süd (2)"
                                 << "pumpe-sud-2";
        // Runs of signs become one hyphen, and hyphens at either end are removed.
        QTest::newRow("runs of signs") << "--A__b..c--"
                                       << "a-b-c";
        // An ID this short gets the prefix "device-".
        QTest::newRow("too short") << "P"
                                   << "device-p";
        // When no letter or digit is left, the ID is "device" alone.
        QTest::newRow("nothing left") << "☃"
                                      << "device";
        // IDs are cut to 36 characters.
        QTest::newRow("too long") << QString(40, u'x') << QString(36, u'x');
        // 35 x's and " y" give 35 x's, "-y"; the cut at 36 leaves a trailing hyphen, which is
        // dropped, so 35 x's remain.
        QTest::newRow("cut before a hyphen") << QString(35, u'x') + " y" << QString(35, u'x');
    }
    void Device_IDs()
    {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QCOMPARE(Device_ID_Of(name), id);
    }

    // Configurations the network server cannot take are refused by name, and nothing is written.
    void Registration_Refused_data()
    {
        QTest::addColumn<QString>("dev_eui");
        QTest::addColumn<QString>("band");
        // Empty means no plan is given, so the band decides.
        QTest::addColumn<QString>("plan"); // --frequency-plan
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("fault");
        QTest::newRow("sound") << "70B3D57ED0000001"
                               << "EU868"
                               << ""
                               << "1.0.3"
                               << "";
        QTest::newRow("no DevEUI") << ""
                                   << "EU868"
                                   << ""
                                   << "1.0.2"
                                   << "No DevEUI in the commissioning sheet of Dev";
        QTest::newRow("a short DevEUI") << "70B3"
                                        << "EU868"
                                        << ""
                                        << "1.0.2"
                                        << "Not complete for the registration: Dev: DevEUI";
        // The sub-band is cleared in the test body, so US915 has no plan unless one is named.
        QTest::newRow("a band without plan")
            << "70B3D57ED0000001"
            << "US915"
            << ""
            << "1.0.2"
            << "No frequency plan is known for the band of Dev: US915";
        QTest::newRow("a band without plan, one named") << "70B3D57ED0000001"
                                                        << "US915"
                                                        << "US_902_928_FSB_1"
                                                        << "1.0.2"
                                                        << "";
        QTest::newRow("an unknown version") << "70B3D57ED0000001"
                                            << "EU868"
                                            << ""
                                            << "1.1"
                                            << "Unknown LoRaWAN version: 1.1";
    }
    void Registration_Refused()
    {
        QFETCH(QString, dev_eui);
        QFETCH(QString, band);
        QFETCH(QString, plan);
        QFETCH(QString, version);
        QFETCH(QString, fault);
        Temp_Program fx;
        Par_Gen_Fields f = Template_Fields(true);
        f.LoRa_RF_Band = band;
        // The sub-band is cleared so that each band decides its plan alone.
        f.LoRa_Frequency_SubBand.clear();
        fx.Write_File("PROJECTS/Dev/ParGen.xml", Par_Gen_Bytes(f));
        Commissioning_Sheet sheet;
        sheet.DevEUI = dev_eui;
        QCOMPARE(Write_Commissioning(fx.Path("PROJECTS/Dev"), sheet), std::nullopt);
        Registration_Options options;
        options.Frequency_Plan = plan;
        options.LoRaWAN_Version = version;
        const QString file = fx.Path("out.csv");
        QCOMPARE(Rendered(Write_Registration({fx.Path("PROJECTS/Dev")}, options, file)), fault);
        // The file must exist exactly when registration succeeds.
        QCOMPARE(QFile::exists(file), fault.isEmpty());
        if (fault.isEmpty()) {
            const QByteArray bytes = Read_File(file);
            // With no plan named, EU868 gives its own.
            QVERIFY(bytes.contains(plan.isEmpty() ? "EU_863_870_TTN" : plan.toLatin1()));
            // The version decides both the MAC and the PHY version written.
            QVERIFY(bytes.contains(version == "1.0.3" ? "MAC_V1_0_3;PHY_V1_0_3_REV_A"
                                                      : "MAC_V1_0_2;PHY_V1_0_2_REV_B"));
        }
    }

    // Two names that give the same device ID cannot both be registered.
    void Same_Device_ID()
    {
        Temp_Program fx;
        QStringList folders;
        int n = 1;
        // "Pump 1" and "pump-1" both give the ID pump-1.
        for (const QString name : {"Pump 1", "pump-1"}) {
            fx.Write_File("PROJECTS/" + name + "/ParGen.xml", Par_Gen_Bytes(Template_Fields(true)));
            Commissioning_Sheet sheet;
            // The DevEUIs differ, so only the IDs clash.
            sheet.DevEUI = QStringLiteral("70B3D57ED000000") + QString::number(n++);
            QCOMPARE(Write_Commissioning(fx.Path("PROJECTS/" + name), sheet), std::nullopt);
            folders << fx.Path("PROJECTS/" + name);
        }
        // Default options are used; the fault lists both names and then the shared ID.
        QCOMPARE(Rendered(Write_Registration(folders, {}, fx.Path("out.csv"))),
                 QStringLiteral("Two configurations give the same device ID: Pump 1, pump-1 "
                                "(pump-1)"));
    }

private:
    // Maps a registration column to the template's key; any column other than the three named gets
    // the network session key.
    static QString Key_Of_Template(const QString& column)
    {
        const Par_Gen_Fields f = Template_Fields(true);
        return column == "app_key"     ? f.LoRa_Application_Key
               : column == "dev_addr"  ? f.LoRa_Device_Address
               : column == "app_s_key" ? f.LoRa_Application_Session_Key
                                       : f.LoRa_Network_Session_Key;
    }
};

QTEST_GUILESS_MAIN(Test_Fleet)
#include "Test_Fleet.moc"
