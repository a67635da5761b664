/*
 * Tests Controllo_Dati, which takes a record and the maximum payload and returns the first fault
 * as a message number, or nothing, and tests that Text_Table turns such numbers into messages.
 * Each Check_Order row applies a Change to fields that pass every check, so the row names the one
 * message its change must bring first. Rows with several faults fix the order in which the checks
 * run, and the address rows fix one message number per octet.
 */
#include "params/Par_Gen_Check.h"
#include "texts/Text_Table.h"

#include <QTest>
#include <functional>

using Change = std::function<void(Par_Gen_Fields&)>;
// Registered so Change values can be stored in a test data column.
Q_DECLARE_METATYPE(Change)

namespace {

// EU868 at data rate 0: maximum payload 51.
constexpr int Max_Payload = 51;

Par_Gen_Fields Valid_Fields()
{
    // EU868 at data rate 0 with the payload at its maximum of 51, so these fields pass every check
    // and one more byte fails.
    Par_Gen_Fields f = Default_Par_Gen_Fields();
    f.LoRa_RF_Band = QStringLiteral("EU868");
    f.LoRa_DataRate = QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]");
    f.LoRa_Payload_Size = QString::number(Max_Payload);
    return f;
}

} // namespace

class Test_Par_Gen_Check : public QObject {
    Q_OBJECT

private slots:
    // Each row changes the valid fields and names the message that must come first (0: none).
    void Check_Order_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("text");

        // Shorthand for a row from a name, a change and the expected message number.
        const auto row = [](const char* name, Change change, int text) {
            QTest::newRow(name) << change << text;
        };
        row(
            "valid", [](Par_Gen_Fields&) {}, 0);

        row(
            "band empty", [](Par_Gen_Fields& f) { f.LoRa_RF_Band.clear(); }, 493);
        row(
            "network type empty", [](Par_Gen_Fields& f) { f.LoRa_Network_Type.clear(); }, 494);
        row(
            "data rate empty", [](Par_Gen_Fields& f) { f.LoRa_DataRate.clear(); }, 495);
        row(
            "transmission empty", [](Par_Gen_Fields& f) { f.LoRa_Transmission_Type.clear(); }, 496);
        // Zero, 52, non-numeric and empty payloads all give 497, and Check_Order expects
        // Max_Payload carried with it; 1 is the lowest size that passes.
        row(
            "payload 0", [](Par_Gen_Fields& f) { f.LoRa_Payload_Size = "0"; }, 497);
        row(
            "payload above maximum", [](Par_Gen_Fields& f) { f.LoRa_Payload_Size = "52"; }, 497);
        row(
            "payload not a number", [](Par_Gen_Fields& f) { f.LoRa_Payload_Size = "5x"; }, 497);
        row(
            "payload empty", [](Par_Gen_Fields& f) { f.LoRa_Payload_Size.clear(); }, 497);
        row(
            "payload 1", [](Par_Gen_Fields& f) { f.LoRa_Payload_Size = "1"; }, 0);
        row(
            "activation empty", [](Par_Gen_Fields& f) { f.LoRa_Activation_Method.clear(); }, 499);

        // Two stop bits (index 1) pass only with no parity (index 0). With even (2) or odd (1)
        // parity, they give 463, and -1, no stop bits selected, passes with any parity.
        row(
            "two stop bits, no parity", [](Par_Gen_Fields& f) { f.Modbus_Slave_StopBits = 1; }, 0);
        row(
            "two stop bits, even parity",
            [](Par_Gen_Fields& f) {
                f.Modbus_Slave_StopBits = 1;
                f.Modbus_Slave_Parity = 2;
            },
            463);
        row(
            "two stop bits, odd parity",
            [](Par_Gen_Fields& f) {
                f.Modbus_Slave_StopBits = 1;
                f.Modbus_Slave_Parity = 1;
            },
            463);
        row(
            "one stop bit, odd parity", [](Par_Gen_Fields& f) { f.Modbus_Slave_Parity = 1; }, 0);
        row(
            "no stop bits selected, odd parity",
            [](Par_Gen_Fields& f) {
                f.Modbus_Slave_StopBits = -1;
                f.Modbus_Slave_Parity = 1;
            },
            0);

        // Rejected id device texts give 464; accepted ones include the bounds 1 and 247, a leading
        // blank and "$F7".
        for (const char* id : {"0", "248", "", "1a", "-5", "1.0"})
            QTest::addRow("id device \"%s\"", id)
                << Change([id](Par_Gen_Fields& f) { f.Modbus_Slave_IDDevice = id; }) << 464;
        for (const char* id : {"1", "247", " 7", "$F7"})
            QTest::addRow("id device \"%s\"", id)
                << Change([id](Par_Gen_Fields& f) { f.Modbus_Slave_IDDevice = id; }) << 0;

        // Each octet reports its own position; the first bad octet decides.
        const struct {
            const char* Name;
            Octet_Texts Par_Gen_Fields::*Octets;
            bool Par_Gen_Fields::*Flag;
            int First_Text;
        } addresses[] = {
            {"ip", &Par_Gen_Fields::Ethernet_IP, nullptr, 465},
            {"mask", &Par_Gen_Fields::Ethernet_SM, nullptr, 469},
            {"gateway", &Par_Gen_Fields::Ethernet_GAT, &Par_Gen_Fields::Ethernet_En_GAT, 473},
            {"dns", &Par_Gen_Fields::Ethernet_DNS, &Par_Gen_Fields::Ethernet_En_DNS, 477},
        };
        for (const auto& a : addresses) {
            const auto set = [a](size_t i, const char* text, bool ticked) {
                return Change([a, i, text, ticked](Par_Gen_Fields& f) {
                    (f.*a.Octets)[i] = text;
                    if (a.Flag)
                        f.*a.Flag = ticked;
                });
            };
            for (size_t i = 0; i < 4; ++i) {
                // The message number is First_Text plus the octet's index: mask octet 3 is 469 + 2
                // = 471.
                QTest::addRow("%s octet %zu 256", a.Name, i + 1)
                    << set(i, "256", true) << a.First_Text + int(i);
                QTest::addRow("%s octet %zu 255", a.Name, i + 1) << set(i, "255", true) << 0;
            }
            QTest::addRow("%s octet 0", a.Name) << set(0, "0", true) << 0;
            QTest::addRow("%s octet -1", a.Name) << set(1, "-1", true) << a.First_Text + 1;
            QTest::addRow("%s octet empty", a.Name) << set(2, "", true) << a.First_Text + 2;
            QTest::addRow("%s octet blank", a.Name) << set(3, " ", true) << a.First_Text + 3;
            if (a.Flag)
                QTest::addRow("%s unticked, octet 300", a.Name) << set(0, "300", false) << 0;
        }

        // The device address, JoinEUI and application key texts are not checked at all.
        row(
            "hexadecimal fields are not examined",
            [](Par_Gen_Fields& f) {
                f.LoRa_Device_Address = "zz";
                f.LoRa_JoinEUI.clear();
                f.LoRa_Application_Key = "-";
            },
            0);
        row(
            "unexamined lists without selection",
            [](Par_Gen_Fields& f) {
                f.LoRa_FPort.clear();
                f.LoRa_Frequency_SubBand.clear();
                f.Modbus_Slave_Serial = -1;
                f.Modbus_Slave_Baudrate = -1;
            },
            0);

        // Several faults: the earliest check speaks.
        row(
            "band and id device",
            [](Par_Gen_Fields& f) {
                f.LoRa_RF_Band.clear();
                f.Modbus_Slave_IDDevice = "0";
            },
            493);
        row(
            "payload and activation",
            [](Par_Gen_Fields& f) {
                f.LoRa_Payload_Size = "0";
                f.LoRa_Activation_Method.clear();
            },
            497);
        row(
            "id device and ip",
            [](Par_Gen_Fields& f) {
                f.Modbus_Slave_IDDevice = "0";
                f.Ethernet_IP[0] = "999";
            },
            464);
        // IP octet 4 is 465 + 3 = 468, which comes before mask octet 1 at 469, so the IP is
        // checked first.
        row(
            "ip 4 before mask 1",
            [](Par_Gen_Fields& f) {
                f.Ethernet_IP[3] = "999";
                f.Ethernet_SM[0] = "999";
            },
            468);
        row(
            "mask before gateway",
            [](Par_Gen_Fields& f) {
                f.Ethernet_SM[3] = "999";
                f.Ethernet_En_GAT = true;
                f.Ethernet_GAT[0] = "999";
            },
            472);
        row(
            "gateway before dns",
            [](Par_Gen_Fields& f) {
                f.Ethernet_En_GAT = true;
                f.Ethernet_GAT[3] = "999";
                f.Ethernet_En_DNS = true;
                f.Ethernet_DNS[0] = "999";
            },
            476);
    }
    void Check_Order()
    {
        QFETCH(Change, change);
        QFETCH(int, text);
        Par_Gen_Fields f = Valid_Fields();
        change(f);
        const std::optional<Fault> fault = Controllo_Dati(f, Max_Payload);
        if (text == 0)
            QVERIFY(!fault);
        else
            QCOMPARE(fault, text == 497 ? Fault(text, {Max_Payload}) : Fault(text));
    }

    void Messages_data()
    {
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("bound");
        QTest::addColumn<QString>("message");
        QTest::newRow("payload bound")
            << 497 << 222 << "Error LoRa!! Payload Size must be between 1 and 222";
        QTest::newRow("stop bits")
            << 463 << 0
            << "Error Modbus Slave!! Two Stop Bits can be selected only with None Parity";
        QTest::newRow("dns 4") << 480 << 0 << "Error Ethernet!! DNS 4 must be between 0 and 255";
    }
    void Messages()
    {
        QFETCH(int, text);
        QFETCH(int, bound);
        QFETCH(QString, message);
        Text_Table texts;
        texts.Fill_Default_Texts();
        // Bound 0 means a message without an argument; otherwise the bound is filled in, so 222
        // gives "between 1 and 222". Row "dns 4" uses 480 = 477 + 3, the fourth DNS octet.
        QCOMPARE(texts.Text(bound == 0 ? Fault(text) : Fault(text, {bound})), message);
    }
};

QTEST_GUILESS_MAIN(Test_Par_Gen_Check)
#include "Test_Par_Gen_Check.moc"
