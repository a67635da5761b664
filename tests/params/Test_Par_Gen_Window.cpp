/*
 * Qt Test cases for the communication-parameters window: each test builds a Window_Fixture, which
 * makes configuration "A" active in a temporary program and builds the window. Each test then
 * drives the window's controls by object name, calls FormShow, show, Btn_OKClick or Set_Lang, and
 * checks the controls, the fields Read_Fields returns, the file's bytes and the messages. Messages
 * the window should raise are queued with their answers before the call that raises them, then
 * checked with VERIFY_MESSAGES. Most tests are data-driven: a _data slot adds rows and the test
 * slot reads them back with QFETCH. Geometry checks compare pixel positions and heights taken from
 * the window's layout.
 */
#include "Find_Child.h"
#include "Par_Gen_Walk.h"
#include "Temp_Program.h"
#include "common/Atomic_Save.h"
#include "common/UTab_List.h"
#include "common/UWidgets.h"
#include "params/Par_Gen.h"
#include "params/Region_Table.h"
#include "params/UParGen.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <unistd.h>

namespace {

// A window on a temporary program with configuration "A" active.
struct Window_Fixture {
    // The configuration is made active before the window is constructed, so the window starts on
    // "A". Ensure_Built comes last, so tests can look controls up by name, and read the window's
    // size, before it is ever shown.
    Window_Fixture()
    {
        fx.Make_Active_Configuration(QStringLiteral("A"));
        w = std::make_unique<TFParGen>(*fx.State, *fx.State, fx.Edge);
        w->Ensure_Built();
    }

    // Typed lookups of the window's children by object name. Each test says which widget class it
    // expects behind a name.
    QComboBox* List(const char* name) const { return Child<QComboBox>(w.get(), name); }
    QLineEdit* Field(const char* name) const { return Child<QLineEdit>(w.get(), name); }
    QCheckBox* Box(const char* name) const { return Child<QCheckBox>(w.get(), name); }
    QWidget* Widget(const char* name) const { return Child<QWidget>(w.get(), name); }
    // The parameter file as the program state names it. Tests compare its bytes with the expected
    // ones, or check whether it exists at all.
    QString Path() const { return fx.State->Files.Par_Gen; }

    // fx is declared before w, so w is destroyed first, while the state it was built on is still
    // alive. Members are destroyed in reverse order of declaration.
    Temp_Program fx;
    std::unique_ptr<TFParGen> w;
};

// An existing file's content: over-the-air activation with every key complete. The payload of 33
// is the value the window itself computes for rate 8 of AU915 (see Stored_Payload_Is_Recomputed),
// so saving it again changes nothing.
Par_Gen_Fields Sample_Fields()
{
    Par_Gen_Fields f = Default_Par_Gen_Fields();
    f.LoRa_RF_Band = QStringLiteral("AU915");
    // The text must match the data-rate item exactly, including its double blank, because the item
    // text itself is what gets stored.
    f.LoRa_DataRate = QStringLiteral("8  - LoRa: SF12/500kHz 980 [bit/s]");
    f.LoRa_Payload_Size = QStringLiteral("33");
    f.LoRa_Activation_Method = QStringLiteral("Over-the-Air Activation [OTAA]");
    f.LoRa_Device_Address = QStringLiteral("26011F2A");
    f.LoRa_Network_Session_Key = QStringLiteral("000102030405060708090A0B0C0D0E0F");
    f.LoRa_Application_Session_Key = QStringLiteral("F0E0D0C0B0A090807060504030201000");
    f.LoRa_Application_Key = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    f.LoRa_JoinEUI = QStringLiteral("70B3D57ED0000001");
    f.LoRa_FPort = QStringLiteral("Variable");
    // The baud rate is kept as a position in the list, not as a rate in baud.
    f.Modbus_Slave_Baudrate = 3;
    f.Modbus_Slave_IDDevice = QStringLiteral("17");
    f.Modbus_Slave_Read_Input_Register = true;
    f.Ethernet_IP = {"10", "0", "0", "2"};
    return f;
}

// A key as network consoles show it, and its digits as the field keeps them.
const QString Console_Key = QStringLiteral("2b:7e:15:16-28:ae:d2:a6-ab:f7:15:88-09:cf:4f:3c");
// The console key with its colons and dashes removed and its letters upper-cased. Pasted_Keys
// expects this from both kinds of key field, and Copy_Forms starts from it.
const QString Known_Key = QStringLiteral("2B7E151628AED2A6ABF7158809CF4F3C");

// Returns true for an empty text, since the loop never runs. Any character outside 0-9 and A-F,
// lower-case hex letters included, gives false.
bool Only_Upper_Hex(const QString& text)
{
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// The question on OK while the keys of personalisation are empty, as a new configuration has them.
// Personalisation does not use the JoinEUI: it is not named, however short.
const QString Empty_ABP_Keys_Question = QStringLiteral(
    "These fields are shorter than they should be; the device image will pad them with "
    "leading zeros:\n\n"
    "Device Address (0 of 4 bytes)\n"
    "Network Session Key (0 of 16 bytes)\n"
    "Application Session Key (0 of 16 bytes)\n\n"
    "A padded value differs from the one registered on the network server. Save anyway?");

// Sends one vertical wheel step of delta to target at its local point (5, 5), together with that
// point's global position. No pixel delta is given. Sending -120 is one notch downwards. sendEvent
// delivers the event at once, so a scroll bar can be read right after the call.
void Wheel(QWidget* target, int delta)
{
    const QPoint local(5, 5);
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Qt Test runs each private slot as a test. Each test builds its own fixture, so no window or file
// is shared between tests or rows.
class Test_Par_Gen_Window : public QObject {
    Q_OBJECT

private slots:
    // Each field of the file, changed alone, shows in the control its row names, with its
    // caption beside it, and comes back from the window as it went in.
    void Every_Field_Has_Its_Control_data()
    {
        // One row for each (name, index) pair that Add_Walk_Rows hands back; the index selects the
        // entry in Par_Gen_Table.
        QTest::addColumn<int>("index");
        Add_Walk_Rows([](const char* name, int index) { QTest::newRow(name) << index; });
    }
    void Every_Field_Has_Its_Control()
    {
        QFETCH(int, index);
        // changed differs from this field's walk base in that field. stored is the text the
        // control is compared with, whatever the field's kind.
        const Par_Gen_Field& field = Par_Gen_Table()[static_cast<size_t>(index)];
        const Par_Gen_Fields changed = Walk_Changed(field, Walk_Base(field));
        const QString stored = Stored_Text(field, changed);
        Window_Fixture t;
        t.w->Show_Fields(changed);
        const QString name = Control_Name(field);
        const QString caption = t.fx.State->Text(field.Caption);
        // How each kind shows. Item compares the list's text. Position compares the list's index,
        // written as decimal text. Flag compares "1" against the ticked state and also checks the
        // box's own caption. Text, Hex and Octet compare the line edit's text.
        switch (field.Kind) {
        case Par_Gen_Kind::Item:
            QCOMPARE(Child<QComboBox>(t.w.get(), name)->currentText(), stored);
            break;
        case Par_Gen_Kind::Position:
            QCOMPARE(QString::number(Child<QComboBox>(t.w.get(), name)->currentIndex()), stored);
            break;
        case Par_Gen_Kind::Flag:
            QCOMPARE(Child<QCheckBox>(t.w.get(), name)->isChecked(), stored == "1");
            QCOMPARE(Child<QCheckBox>(t.w.get(), name)->text(), caption);
            break;
        case Par_Gen_Kind::Text:
        case Par_Gen_Kind::Hex:
        case Par_Gen_Kind::Octet:
            QCOMPARE(Child<QLineEdit>(t.w.get(), name)->text(), stored);
            break;
        }
        // Only fields with a separate label get the caption check. findChild gives null when no
        // label has that name, and the check is then skipped.
        if (auto* label = t.w->findChild<QLabel*>(Label_Name(field)))
            QCOMPARE(label->text(), caption);
        // The whole structure is compared, so this catches Show_Fields or Read_Fields touching a
        // field other than the one changed.
        QVERIFY(t.w->Read_Fields() == changed);
    }

    // A new configuration has no file. The lists open on AS923, rate position 6 and 115200 baud,
    // with a payload of 230. The sub-band list stays hidden for this band, and no message is
    // raised.
    void New_Configuration_Opens_With_Defaults()
    {
        Window_Fixture t;
        t.w->FormShow();
        QCOMPARE(t.List("CB_LoRa_RF_Band")->currentText(), QStringLiteral("AS923"));
        QCOMPARE(t.List("CB_LoRa_DataRate")->currentIndex(), 6);
        QCOMPARE(t.Field("E_LoRa_Payload_Size")->text(), QStringLiteral("230"));
        QCOMPARE(t.List("CB_ModbusSlave_Baudrate")->currentText(), QStringLiteral("115200"));
        QVERIFY(!t.Box("CB_ModbusSlave_ReadInput")->isChecked());
        QVERIFY(t.Widget("CB_LoRa_FrequencySubBand")->isHidden());
        VERIFY_MESSAGES(t.fx.Messages);
    }

    // Rows of the LoRaWAN panel for each band position and activation method.
    void LoRa_Rows_Follow_Band_And_Activation_data()
    {
        // The tops and heights are in pixels. A sub-band row costs 28: the network label goes from
        // 37 (EU868) to 65 (US915), and the panel from 371 to 399. Over the air is 56 shorter than
        // personalisation: EU868's port label goes from 317 to 261.
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("activation");
        QTest::addColumn<bool>("sub_band");
        QTest::addColumn<int>("network_label_top");
        QTest::addColumn<int>("port_label_top");
        QTest::addColumn<int>("panel_height");
        QTest::newRow("EU868 ABP") << 2 << 0 << false << 37 << 317 << 371;
        QTest::newRow("EU868 OTAA") << 2 << 1 << false << 37 << 261 << 315;
        QTest::newRow("IN865 ABP") << 4 << 0 << false << 37 << 317 << 371;
        QTest::newRow("US915 ABP") << 5 << 0 << true << 65 << 345 << 399;
        QTest::newRow("US915-Hybrid OTAA") << 6 << 1 << true << 65 << 289 << 343;
    }
    void LoRa_Rows_Follow_Band_And_Activation()
    {
        // Band and activation are list positions. Activation 0 is personalisation (abp below) and
        // 1 is over the air.
        QFETCH(int, band);
        QFETCH(int, activation);
        QFETCH(bool, sub_band);
        QFETCH(int, network_label_top);
        QFETCH(int, port_label_top);
        QFETCH(int, panel_height);
        Window_Fixture t;
        t.w->FormShow();
        t.List("CB_LoRa_RF_Band")->setCurrentIndex(band);
        t.List("CB_LoRa_Activation_Method")->setCurrentIndex(activation);

        // isHidden tells whether a widget was hidden itself, whether or not its window is on
        // screen. FormShow alone is enough for these checks.
        QCOMPARE(!t.Widget("CB_LoRa_FrequencySubBand")->isHidden(), sub_band);
        QCOMPARE(!t.Widget("L_LoRa_FrequencySubBand")->isHidden(), sub_band);
        if (sub_band) {
            // Lists sit 3 px above their label. This holds for the sub-band row here (37 and 34)
            // and for the network row below.
            QCOMPARE(t.Widget("L_LoRa_FrequencySubBand")->y(), 37);
            QCOMPARE(t.Widget("CB_LoRa_FrequencySubBand")->y(), 34);
        }
        // The other rows follow from the network label's top. For EU868 ABP, the adaptive box is
        // at 37 + 28 = 65 and the activation label at 37 + 168 = 205.
        QCOMPARE(t.Widget("L_LoRa_Network_Type")->y(), network_label_top);
        QCOMPARE(t.Widget("CB_LoRa_Network_Type")->y(), network_label_top - 3);
        QCOMPARE(t.Widget("CB_LoRa_Adaptive_DataRate")->y(), network_label_top + 28);
        QCOMPARE(t.Widget("L_LoRa_Activation_Method")->y(), network_label_top + 168);

        const bool abp = activation == 0;
        for (const char* name : {"E_LoRa_Device_Address", "L_LoRa_Device_Address",
                                 "E_LoRa_Network_Session_Key", "E_LoRa_Application_Session_Key"})
            QCOMPARE(!t.Widget(name)->isHidden(), abp);
        QCOMPARE(!t.Widget("E_LoRa_Application_Key")->isHidden(), !abp);
        // The first row under the activation list is 196 below the network label, whichever method
        // fills it. For US915 ABP that is 65 + 196 = 261.
        const char* after_activation = abp ? "L_LoRa_Device_Address" : "L_LoRa_Application_Key";
        QCOMPARE(t.Widget(after_activation)->y(), network_label_top + 196);
        // Each table row leaves 54 px from the port label's top to the panel's bottom: 371 - 317,
        // 315 - 261, 399 - 345 and 343 - 289.
        QCOMPARE(t.Widget("L_LoRa_FPort")->y(), port_label_top);
        QCOMPARE(t.Widget("CB_LoRa_FPort")->y(), port_label_top - 3);
        QCOMPARE(t.Widget("CP_LoRa")->height(), panel_height);
    }

    void Panels_Stack_And_Collapse()
    {
        Window_Fixture t;
        t.w->FormShow();
        QWidget* lora = t.Widget("CP_LoRa");
        QWidget* modbus = t.Widget("CP_Modbus_Slave");
        QWidget* ethernet = t.Widget("CP_Ethernet");
        // The Modbus panel ends under the remark on the serial line.
        QWidget* remark = t.Widget("L_ModbusSlave_Remark");
        // The remark's top is 152 + 17 + 8 = 177. The panel then adds 24 + 12 = 36 under the
        // remark's bottom, so its height follows the remark's text height.
        QCOMPARE(remark->y(), 152 + 17 + 8);
        QVERIFY(remark->height() > 0);
        QCOMPARE(modbus->height(), remark->y() + remark->height() + 24 + 12);
        // The Ethernet panel does not depend on any text: 94 + 21 + 24 + 12 = 151.
        QCOMPARE(ethernet->height(), 94 + 21 + 24 + 12);
        // The panels stack with no gap: each one starts where the one above ends.
        QCOMPARE(lora->y(), 0);
        QCOMPARE(modbus->y(), lora->height());
        QCOMPARE(ethernet->y(), modbus->y() + modbus->height());

        // Clicking the header folds the panel down to its 24 px header, and the Modbus panel moves
        // up to match.
        Child<QPushButton>(lora, "CP_LoRa_Header")->click();
        QCOMPARE(lora->height(), 24);
        QCOMPARE(modbus->y(), 24);
        // A layout change while folded keeps the panel folded.
        t.List("CB_LoRa_RF_Band")->setCurrentIndex(5);
        QCOMPARE(lora->height(), 24);
        Child<QPushButton>(lora, "CP_LoRa_Header")->click();
        QCOMPARE(lora->height(), 399);
        QCOMPARE(ethernet->y(), 399 + modbus->height());
    }

    void Band_Change_Refills_Data_Rates_data()
    {
        // Each row checks the new band's list: its size, its first item's exact text (blanks and
        // tabs included) and the payload that goes with that first rate.
        QTest::addColumn<QString>("from_band");
        QTest::addColumn<int>("from_rate");
        QTest::addColumn<QString>("to_band");
        QTest::addColumn<QString>("first_rate");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("payload");
        QTest::newRow("EU868 to US915") << "EU868" << 0 << "US915"
                                        << "0  -\tLoRa: SF10/125kHz 980 [bit/s]" << 11 << "11";
        QTest::newRow("EU868 rate 5 to KR920") << "EU868" << 5 << "KR920"
                                               << "0 - LoRa: SF12/125kHz 250 [bit/s]" << 6 << "51";
        // AS923 and EU868 both have a rate at position 6. Even so, the new list opens at position
        // 0, not at the old position.
        QTest::newRow("AS923 rate 6 to EU868, same rate not kept")
            << "AS923" << 6 << "EU868"
            << "0 -\tLoRa: SF12/125kHz 250 [bit/s]" << 8 << "51";
    }
    void Band_Change_Refills_Data_Rates()
    {
        QFETCH(QString, from_band);
        QFETCH(int, from_rate);
        QFETCH(QString, to_band);
        QFETCH(QString, first_rate);
        QFETCH(int, count);
        QFETCH(QString, payload);
        Window_Fixture t;
        t.w->FormShow();
        QComboBox* band = t.List("CB_LoRa_RF_Band");
        QComboBox* rate = t.List("CB_LoRa_DataRate");
        // The rate is chosen in the old band's list, then the band is changed by text, which
        // refills the rate list.
        band->setCurrentText(from_band);
        rate->setCurrentIndex(from_rate);
        band->setCurrentText(to_band);
        QCOMPARE(rate->count(), count);
        QCOMPARE(rate->currentIndex(), 0);
        QCOMPARE(rate->currentText(), first_rate);
        QCOMPARE(t.Field("E_LoRa_Payload_Size")->text(), payload);
    }

    void Data_Rate_And_Adaptive_Box_Drive_Payload()
    {
        Window_Fixture t;
        t.w->FormShow();
        // Rate position 3 of the default band gives a payload of 123.
        t.List("CB_LoRa_DataRate")->setCurrentIndex(3);
        QCOMPARE(t.Field("E_LoRa_Payload_Size")->text(), QStringLiteral("123"));
        // Ticking the adaptive box changes neither the chosen rate nor the payload.
        t.Box("CB_LoRa_Adaptive_DataRate")->click();
        QCOMPARE(t.List("CB_LoRa_DataRate")->currentIndex(), 3);
        QCOMPARE(t.Field("E_LoRa_Payload_Size")->text(), QStringLiteral("123"));
    }

    void Hexadecimal_Key_Filter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Each row types into an empty key field. Characters that are not hex digits are dropped,
        // lower-case letters come out upper-case, and typing stops at the field's length: 16 for
        // the JoinEUI, 8 for the address and 32 for a key.
        QTest::newRow("g dropped") << "E_LoRa_JoinEUI"
                                   << "g"
                                   << "";
        QTest::newRow("minus dropped") << "E_LoRa_JoinEUI"
                                       << "-"
                                       << "";
        QTest::newRow("dot dropped") << "E_LoRa_Device_Address"
                                     << "."
                                     << "";
        QTest::newRow("a upper-cased") << "E_LoRa_Application_Key"
                                       << "a"
                                       << "A";
        QTest::newRow("blank dropped") << "E_LoRa_JoinEUI"
                                       << "1 2"
                                       << "12";
        // Trace of "0x1f-Zz:Be": 0 and 1 are kept, x is dropped, f becomes F, the dash and both
        // z's are dropped, the colon is dropped, and B and e give BE. That leaves 01FBE.
        QTest::newRow("mixed") << "E_LoRa_Network_Session_Key"
                               << "0x1f-Zz:Be"
                               << "01FBE";
        QTest::newRow("JoinEUI at most 16") << "E_LoRa_JoinEUI"
                                            << "0123456789abcdef01"
                                            << "0123456789ABCDEF";
        QTest::newRow("address at most 8, lower case too") << "E_LoRa_Device_Address"
                                                           << "aaaaaaaaaa"
                                                           << "AAAAAAAA";
        QTest::newRow("key at most 32")
            << "E_LoRa_Application_Session_Key" << QString(40, u'f') << QString(32, u'F');
    }
    void Hexadecimal_Key_Filter()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Window_Fixture t;
        t.w->FormShow();
        // The byte array made by toLatin1 lives until the end of the full expression, so the
        // pointer stays valid for the whole lookup.
        QLineEdit* edit = t.Field(field.toLatin1().constData());
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), expected);
    }

    // The filter drops typed characters only: the editing keys, with the text the platform gives
    // them, keep working in the key fields.
    void Editing_Keys_Pass_The_Key_Filter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("expected");
        // The text field carries the control character the platform sends with the key. Delete at
        // 0 removes the 0; backspace at 2 removes the 1. Left moves from 5 to 4, so the 9 typed
        // afterwards lands before the C.
        QTest::newRow("delete") << int(Qt::Key_Delete) << QString(QChar(0x7f)) << 0 << "1ABC";
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << QString(QChar(8)) << 2 << "0ABC";
        QTest::newRow("left") << int(Qt::Key_Left) << QString() << 5 << "01AB9C";
    }
    void Editing_Keys_Pass_The_Key_Filter()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, expected);
        Window_Fixture t;
        t.w->FormShow();
        QLineEdit* edit = t.Field("E_LoRa_JoinEUI");
        edit->setText(QStringLiteral("01ABC"));
        edit->setCursorPosition(cursor);
        // Press and release are sent separately so that each key event carries the text given in
        // the row, which keyClick would not let the test choose.
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key(key), text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key(key), text, Qt::NoModifier);
        if (key == Qt::Key_Left)
            QTest::keyClicks(edit, "9");
        QCOMPARE(edit->text(), expected);
    }

    void Pasted_Letters_Appear_In_Upper_Case()
    {
        Window_Fixture t;
        t.w->FormShow();
        QLineEdit* edit = t.Field("E_LoRa_Application_Key");
        QApplication::clipboard()->setText(QStringLiteral("00112233445566778899aabbccddeeff"));
        // The paste goes through the line edit's own paste(), not a key press. The result still
        // ends up upper-cased, and Read_Fields reports the same text.
        edit->paste();
        QCOMPARE(edit->text(), QStringLiteral("00112233445566778899AABBCCDDEEFF"));
        QCOMPARE(t.w->Read_Fields().LoRa_Application_Key, edit->text());
    }

    void Dot_Moves_Along_The_Octets()
    {
        Window_Fixture t;
        // The window must be active for the focus moves below to happen, so it is shown and waited
        // on before typing.
        t.w->show();
        QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
        const char* ip[] = {"E_Ethernet_IP1", "E_Ethernet_IP2", "E_Ethernet_IP3", "E_Ethernet_IP4"};
        // Each octet is preset to 77. The expected results show that typing after a dot replaces
        // the next octet's text rather than adding to it.
        for (const char* name : ip)
            t.Field(name)->setText(QStringLiteral("77"));
        t.Field("E_Ethernet_IP1")->clear();
        t.Field("E_Ethernet_IP1")->setFocus();
        // Each key goes to the widget that has focus at that moment, so the clicks follow the
        // focus as each dot moves it on.
        for (const QChar c : QStringLiteral("192.168.0.10."))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QCOMPARE(t.Field("E_Ethernet_IP1")->text(), QStringLiteral("192"));
        QCOMPARE(t.Field("E_Ethernet_IP2")->text(), QStringLiteral("168"));
        QCOMPARE(t.Field("E_Ethernet_IP3")->text(), QStringLiteral("0"));
        QCOMPARE(t.Field("E_Ethernet_IP4")->text(), QStringLiteral("10"));
        // After the last address octet comes the first mask octet.
        QCOMPARE(QApplication::focusWidget(), t.Field("E_Ethernet_SM1"));

        // In the last octet of the chain the dot only vanishes.
        QLineEdit* last = t.Field("E_Ethernet_DNS4");
        last->setFocus();
        last->setText(QStringLiteral("8"));
        QTest::keyClick(last, '.');
        QCOMPARE(last->text(), QStringLiteral("8"));
        QCOMPARE(QApplication::focusWidget(), last);
        // Other keys are not filtered in an octet.
        QTest::keyClicks(last, "x-");
        QCOMPARE(last->text(), QStringLiteral("8x-"));
    }

    // A 300 px height cannot hold the panels, so the scroll area has a range to scroll through.
    void Wheel_Scrolls_Only_Over_The_Panels()
    {
        Window_Fixture t;
        t.w->resize(460, 300);
        t.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.w.get()));
        QScrollArea* group = Child<QScrollArea>(t.w.get(), "CPG");
        QScrollBar* bar = group->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QComboBox* band = t.List("CB_LoRa_RF_Band");
        const int band_position = band->currentIndex();

        // Wheel steps over the title and button panels leave the scroll bar at 0.
        Wheel(t.Widget("P_Title"), -120);
        QCOMPARE(bar->value(), 0);
        Wheel(t.Widget("P_Button"), -120);
        QCOMPARE(bar->value(), 0);

        // A wheel step over a list inside the panels scrolls the group and leaves the list's
        // choice alone. The distance it scrolls is taken as one notch for the checks that follow.
        Wheel(band, -120);
        QVERIFY(bar->value() > 0);
        QCOMPARE(band->currentIndex(), band_position);
        const int one_notch = bar->value();
        // One more downward notch over the viewport doubles the value. An upward notch on the bar
        // itself takes one notch back off.
        Wheel(group->viewport(), -120);
        QCOMPARE(bar->value(), 2 * one_notch);
        Wheel(bar, 120);
        QCOMPARE(bar->value(), one_notch);

        const QPoint over_title = t.Widget("P_Title")->mapToGlobal(QPoint(10, 10));
        // FormMouseWheel takes a global point. Over the title it returns false, which matches the
        // title not scrolling above.
        QVERIFY(!t.w->FormMouseWheel(over_title, -120));

        // With every panel folded there is nothing left to scroll.
        for (const char* header :
             {"CP_LoRa_Header", "CP_Modbus_Slave_Header", "CP_Ethernet_Header"})
            Child<QPushButton>(t.w.get(), header)->click();
        // Events are processed first, so the scroll range is read only after the panels have
        // folded.
        QApplication::processEvents();
        QCOMPARE(bar->maximum(), 0);
    }

    void Width_Stays_At_460()
    {
        Window_Fixture t;
        // The size is read without showing the window: 460 by 700. A resize keeps the height asked
        // for but puts the width back to 460.
        QCOMPARE(t.w->size(), QSize(460, 700));
        t.w->resize(640, 500);
        QCOMPARE(t.w->size(), QSize(460, 500));
    }

    void Language_Change_Retitles_Panels()
    {
        Window_Fixture t;
        // Text table entries are replaced and Set_Lang applies them. The checks show where each
        // one goes: 400 becomes the window title, 406, 423 and 436 become the panel headers behind
        // their numbers "1. " to "3. ", and 414 starts the address hint.
        Text_Table& texts = t.fx.State->Texts;
        texts.Set(400, QStringLiteral("Kommunikation"));
        texts.Set(406, QStringLiteral("LoRaWAN-Funk"));
        texts.Set(423, QStringLiteral("Modbus-Slave"));
        texts.Set(436, QStringLiteral("Netzwerk"));
        texts.Set(414, QStringLiteral("Geräteadresse"));
        texts.Set(2904, QStringLiteral("Teilband"));
        // Entry 515 starts the Modbus remark. The default line has no parity and 1 stop bit, so
        // the remark opens with that entry's text.
        texts.Set(515, QStringLiteral("Ohne Parität verlangt die Modbus-Norm 2 Stoppbits"));
        t.w->Set_Lang();
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Kommunikation"));
        QCOMPARE(Child<QPushButton>(t.w.get(), "CP_LoRa_Header")->text(),
                 QStringLiteral("1. LoRaWAN-Funk"));
        QCOMPARE(Child<QPushButton>(t.w.get(), "CP_Modbus_Slave_Header")->text(),
                 QStringLiteral("2. Modbus-Slave"));
        QCOMPARE(Child<QPushButton>(t.w.get(), "CP_Ethernet_Header")->text(),
                 QStringLiteral("3. Netzwerk"));
        QVERIFY(t.Field("E_LoRa_Device_Address")->toolTip().startsWith("Geräteadresse\n"));
        QCOMPARE(Child<QLabel>(t.w.get(), "L_LoRa_FrequencySubBand")->text(),
                 QStringLiteral("Teilband"));
        // The remark on the serial line too (no parity, 1 stop bit).
        QVERIFY(
            Child<QLabel>(t.w.get(), "L_ModbusSlave_Remark")
                ->text()
                .startsWith(QStringLiteral("Ohne Parität verlangt die Modbus-Norm 2 Stoppbits\n")));
    }

    void OK_Writes_The_Entries_And_Closes()
    {
        Window_Fixture t;
        t.w->FormShow();
        // US915 by text, so the rate list and the payload follow the new band: position 0 with a
        // payload of 11, as in the expected fields below.
        t.List("CB_LoRa_RF_Band")->setCurrentText(QStringLiteral("US915"));
        // Sub-band position 1 is stored as "2". Stop bits are stored as the position 1.
        t.List("CB_LoRa_FrequencySubBand")->setCurrentIndex(1);
        t.List("CB_ModbusSlave_StopBits")->setCurrentIndex(1);
        // Eight digits typed in lower case are saved upper-cased. The question still names only
        // the empty personalisation keys, because the JoinEUI is not named under personalisation.
        QTest::keyClicks(t.Field("E_LoRa_JoinEUI"), "70b3d57e");
        // 247 is the top of the accepted ID range, so no error is raised.
        t.Field("E_ModbusSlave_IDDevice")->setText(QStringLiteral("247"));
        // An unticked gateway is not checked and is stored as typed.
        t.Field("E_Ethernet_GAT1")->setText(QStringLiteral("300"));
        t.fx.Messages.Expect_Question(Empty_ABP_Keys_Question, true);
        t.w->Btn_OKClick();
        VERIFY_MESSAGES(t.fx.Messages);
        QCOMPARE(t.w->result(), int(QDialog::Accepted));

        Par_Gen_Fields expected = Default_Par_Gen_Fields();
        expected.LoRa_RF_Band = QStringLiteral("US915");
        expected.LoRa_DataRate = QStringLiteral("0  -\tLoRa: SF10/125kHz 980 [bit/s]");
        expected.LoRa_Payload_Size = QStringLiteral("11");
        expected.LoRa_Frequency_SubBand = QStringLiteral("2");
        expected.Modbus_Slave_StopBits = 1;
        expected.LoRa_JoinEUI = QStringLiteral("70B3D57E");
        expected.Modbus_Slave_IDDevice = QStringLiteral("247");
        expected.Ethernet_GAT[0] = QStringLiteral("300");
        // The file must match, byte for byte, the bytes the expected fields give.
        QCOMPARE(Read_File(t.Path()), Par_Gen_Bytes(expected));
    }

    void Hidden_Fields_Survive_Save_And_Reload()
    {
        Window_Fixture t;
        const Par_Gen_Fields sample = Sample_Fields();
        // The sample uses over-the-air activation, so the personalisation fields are hidden. Their
        // values must still be read and saved unchanged.
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), Par_Gen_Bytes(sample));
        t.w->FormShow();
        QVERIFY(t.Widget("E_LoRa_Device_Address")->isHidden());
        QVERIFY(t.w->Read_Fields() == sample);

        // Every key in use is complete, so OK raises no question and writes the same bytes back.
        t.w->Btn_OKClick();
        VERIFY_MESSAGES(t.fx.Messages);
        QCOMPARE(Read_File(t.Path()), Par_Gen_Bytes(sample));

        // Switching to personalisation shows the values that were loaded into the hidden fields.
        t.List("CB_LoRa_Activation_Method")->setCurrentIndex(0);
        QVERIFY(!t.Widget("E_LoRa_Device_Address")->isHidden());
        QCOMPARE(t.Field("E_LoRa_Device_Address")->text(), sample.LoRa_Device_Address);
        QCOMPARE(t.Field("E_LoRa_Network_Session_Key")->text(), sample.LoRa_Network_Session_Key);
    }

    // Each box ticked alone is saved into its own element and shown again in its own box: a box
    // read into or shown from another's field shows.
    void Each_Box_Alone_Survives_Save_And_Reload_data()
    {
        QTest::addColumn<QString>("box");
        for (const char* box : {"CB_LoRa_Adaptive_DataRate", "CB_ModbusSlave_ReadInput",
                                "CB_Ethernet_En_GAT", "CB_Ethernet_DNS"})
            QTest::newRow(box) << QString::fromLatin1(box);
    }

    void Each_Box_Alone_Survives_Save_And_Reload()
    {
        QFETCH(QString, box);
        // Member pointers tie each box's name to its flag in the fields. The test can then clear
        // every flag and check each one by name.
        const std::pair<const char*, bool Par_Gen_Fields::*> boxes[] = {
            {"CB_LoRa_Adaptive_DataRate", &Par_Gen_Fields::LoRa_Adaptive_DataRate},
            {"CB_ModbusSlave_ReadInput", &Par_Gen_Fields::Modbus_Slave_Read_Input_Register},
            {"CB_Ethernet_En_GAT", &Par_Gen_Fields::Ethernet_En_GAT},
            {"CB_Ethernet_DNS", &Par_Gen_Fields::Ethernet_En_DNS},
        };
        Window_Fixture t;
        Par_Gen_Fields none = Sample_Fields();
        // All four flags start cleared, so only the box this row ticks can end up set.
        for (const auto& [name, flag] : boxes)
            none.*flag = false;
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), Par_Gen_Bytes(none));
        t.w->FormShow();
        t.Box(qPrintable(box))->setChecked(true);
        t.w->Btn_OKClick();
        VERIFY_MESSAGES(t.fx.Messages);
        QCOMPARE(t.w->result(), int(QDialog::Accepted));

        // Read back from the file and shown again through a second FormShow, so both writing and
        // reading are checked for each box.
        const Par_Gen_Fields saved = Read_Par_Gen(t.Path()).Fields;
        t.w->FormShow();
        for (const auto& [name, flag] : boxes) {
            const bool alone = box == QLatin1String(name);
            QVERIFY2(saved.*flag == alone, name);
            QVERIFY2(t.Box(name)->isChecked() == alone, name);
        }
    }

    // A key longer than its field (a file edited by hand) is shown and saved whole, never cut;
    // typing cannot lengthen it, and once shortened the field's own limit applies again.
    void Long_Keys_Are_Kept_Whole()
    {
        Window_Fixture t;
        Par_Gen_Fields stored = Sample_Fields();
        // Each key is one or more digits past its field's limit: 9, 17, 33, 40 and 33 against 8,
        // 16, 32, 32 and 32.
        stored.LoRa_Device_Address = QString(9, u'A');
        stored.LoRa_JoinEUI = QString(17, u'B');
        stored.LoRa_Network_Session_Key = QString(33, u'C');
        stored.LoRa_Application_Session_Key = QString(40, u'D');
        stored.LoRa_Application_Key = QString(33, u'E');
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), Par_Gen_Bytes(stored));
        t.w->FormShow();
        QVERIFY(t.w->Read_Fields() == stored);
        t.w->Btn_OKClick();
        VERIFY_MESSAGES(t.fx.Messages);
        QCOMPARE(Read_File(t.Path()), Par_Gen_Bytes(stored));

        // The field's limit does not apply while the text is over it, yet typing at the end adds
        // nothing to the nine digits.
        QLineEdit* address = t.Field("E_LoRa_Device_Address");
        address->end(false);
        QTest::keyClicks(address, "1");
        QCOMPARE(address->text(), QString(9, u'A'));
        // After one backspace eight digits remain, which is already the address's limit, so the
        // typed 1 is refused.
        QTest::keyClick(address, Qt::Key_Backspace);
        QTest::keyClicks(address, "1");
        QCOMPARE(address->text(), QString(8, u'A'));

        // The next file with short keys gives the fields their own limits back.
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), Par_Gen_Bytes(Sample_Fields()));
        t.w->FormShow();
        address->clear();
        QTest::keyClicks(address, "123456789");
        QCOMPARE(address->text(), QStringLiteral("12345678"));
    }

    // Every showing starts from the file; Cancel leaves it untouched.
    void Each_Showing_Reloads_The_File()
    {
        Window_Fixture t;
        const Par_Gen_Fields sample = Sample_Fields();
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), Par_Gen_Bytes(sample));
        // show() loads the file just as FormShow does.
        t.w->show();
        QVERIFY(t.w->Read_Fields() == sample);

        t.Field("E_ModbusSlave_IDDevice")->setText(QStringLiteral("99"));
        // These edits go nowhere: Cancel rejects and hides the window, and the file keeps the
        // sample's bytes.
        t.List("CB_LoRa_RF_Band")->setCurrentIndex(0);
        Child<QPushButton>(t.w.get(), "Btn_Cancel")->click();
        QCOMPARE(t.w->result(), int(QDialog::Rejected));
        QVERIFY(t.w->isHidden());
        QCOMPARE(Read_File(t.Path()), Par_Gen_Bytes(sample));

        // The next showing reads the file again, so the edits made before Cancel are gone.
        t.w->show();
        QVERIFY(t.w->Read_Fields() == sample);
        VERIFY_MESSAGES(t.fx.Messages);
    }

    void Stored_Payload_Is_Recomputed()
    {
        Window_Fixture t;
        Par_Gen_Fields stored = Sample_Fields();
        // The stored payload is ignored. The window recomputes it from AU915 rate 8, which gives
        // 33, the sample's own value.
        stored.LoRa_Payload_Size = QStringLiteral("250");
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), Par_Gen_Bytes(stored));
        t.w->FormShow();
        QCOMPARE(t.Field("E_LoRa_Payload_Size")->text(), QStringLiteral("33"));
    }

    // A fault keeps the window open with the entries as typed and leaves the file alone.
    void Fault_Writes_Nothing_data()
    {
        // An empty stored value means no file is written. keys_short is true where the
        // personalisation keys are empty (a new configuration, or a file naming only the band);
        // the sample uses over-the-air activation with complete keys.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("id_device");
        QTest::addColumn<bool>("keys_short"); // the padding question comes first, answered Yes
        QTest::addColumn<QString>("message");
        QTest::newRow("new configuration, bad id")
            << QByteArray() << "0" << true
            << "Error Modbus Slave!! ID Device must be between 1 and 247";
        QTest::newRow("existing file, bad id")
            << Par_Gen_Bytes(Sample_Fields()) << "1a" << false
            << "Error Modbus Slave!! ID Device must be between 1 and 247";
        // The lower-case band matches no item in the list, so at OK it counts as an empty band.
        QTest::newRow("band in lower case")
            << QByteArray("<Par_Gen><LoRa_RF_Band>us915</LoRa_RF_Band></Par_Gen>") << "17" << true
            << "Error LoRa!! RF Band cannot be empty";
    }
    void Fault_Writes_Nothing()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, id_device);
        QFETCH(bool, keys_short);
        QFETCH(QString, message);
        Window_Fixture t;
        if (!stored.isEmpty())
            t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), stored);
        t.w->FormShow();
        t.Field("E_ModbusSlave_IDDevice")->setText(id_device);
        // The fields are taken before OK, to check that a refused OK leaves every entry as typed.
        const Par_Gen_Fields before = t.w->Read_Fields();
        if (keys_short)
            t.fx.Messages.Expect_Question(Empty_ABP_Keys_Question, true);
        t.fx.Messages.Expect_Error(message);
        t.w->Btn_OKClick();
        VERIFY_MESSAGES(t.fx.Messages);
        QVERIFY(t.w->result() != QDialog::Accepted);
        QVERIFY(t.w->Read_Fields() == before);
        // With no file before, none is created. With a file, its bytes are unchanged.
        QCOMPARE(QFile::exists(t.Path()), !stored.isEmpty());
        if (!stored.isEmpty())
            QCOMPARE(Read_File(t.Path()), stored);
    }

    void Lower_Case_Band_Opens_Without_Selection()
    {
        Window_Fixture t;
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"),
                        "<Par_Gen><LoRa_RF_Band>us915</LoRa_RF_Band></Par_Gen>");
        t.w->FormShow();
        // "us915" selects nothing, so there are no rates, the payload is 0 and the sub-band row
        // stays hidden.
        QCOMPARE(t.List("CB_LoRa_RF_Band")->currentIndex(), -1);
        QCOMPARE(t.List("CB_LoRa_DataRate")->count(), 0);
        QCOMPARE(t.Field("E_LoRa_Payload_Size")->text(), QStringLiteral("0"));
        QVERIFY(t.Widget("CB_LoRa_FrequencySubBand")->isHidden());
    }

    void Failed_Save_Keeps_Window_Open()
    {
        Window_Fixture t;
        t.w->FormShow();
        t.Field("E_ModbusSlave_IDDevice")->setText(QStringLiteral("33"));
        // The configuration folder vanished while the window was open.
        QVERIFY(QDir(t.fx.State->Active_Conf_Folder).removeRecursively());
        QString platform_error;
        // Atomic_Save is called directly on the same path to capture the platform's error text,
        // which the expected message ends with.
        QVERIFY(!Atomic_Save(t.Path(), "x", &platform_error));
        t.fx.Messages.Expect_Question(Empty_ABP_Keys_Question, true);
        t.fx.Messages.Expect_Error(QStringLiteral("Error! The parameter file cannot be saved: ") +
                                   QDir::toNativeSeparators(t.Path()) + QStringLiteral(": ") +
                                   platform_error);
        t.w->Btn_OKClick();
        VERIFY_MESSAGES(t.fx.Messages);
        QVERIFY(t.w->result() != QDialog::Accepted);
        // The typed ID is still in its field after the failed save.
        QCOMPARE(t.Field("E_ModbusSlave_IDDevice")->text(), QStringLiteral("33"));
    }

    // A file whose values cannot all be taken warns before OK could save the defaults over it.
    void Unreadable_File_Warns_And_Shows_Defaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The reason texts give line and column. The truncated content is 43 characters, so column
        // 44 is just past its end. The second root starts at column 54, right after the 53
        // characters of the first document.
        QTest::newRow("truncated") << QByteArray("<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band>")
                                   << "no element found (line 1, column 44)";
        QTest::newRow("second root after the first")
            << QByteArray("<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band></Par_Gen><Par_Gen/>")
            << "junk after document element (line 1, column 54)";
        // A well-formed declaration before the root is still refused: the root must come first in
        // the file.
        QTest::newRow("declaration ahead of the root")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band></Par_Gen>")
            << "the document does not begin with its root element";
    }
    void Unreadable_File_Warns_And_Shows_Defaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        Window_Fixture t;
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), content);
        t.fx.Messages.Expect_Warning(
            QStringLiteral("Warning!! The parameter file cannot be read, the default values are "
                           "shown: ") +
            QDir::toNativeSeparators(t.Path()) + QStringLiteral(": ") + reason);
        t.w->FormShow();
        VERIFY_MESSAGES(t.fx.Messages);
        Par_Gen_Fields expected = Default_Par_Gen_Fields();
        // The defaults are shown, apart from the payload. The window recomputes that to 230, the
        // value for the default band and rate.
        expected.LoRa_Payload_Size = QStringLiteral("230");
        QVERIFY(t.w->Read_Fields() == expected);
    }

    // OK over a file that could not be read keeps the old file beside it first, private as it
    // was, and says where; a second OK in the same showing keeps no second copy.
    void Unreadable_File_Is_Kept_Before_It_Is_Replaced()
    {
        Window_Fixture t;
        const QByteArray junk("<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band></Par_Gen><Par_Gen/>");
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), junk);
        // The unreadable file is made owner-only, so the kept copy can be checked for the same
        // mode.
        QVERIFY(QFile::setPermissions(t.Path(), QFile::ReadOwner | QFile::WriteOwner));
        t.fx.Messages.Expect_Warning(
            QStringLiteral("Warning!! The parameter file cannot be read, the default values are "
                           "shown: ") +
            QDir::toNativeSeparators(t.Path()) +
            QStringLiteral(": junk after document element (line 1, column 54)"));
        t.w->FormShow();
        t.fx.Messages.Expect_Question(Empty_ABP_Keys_Question, true);
        // The information names the copy as the file's path plus ".unreadable-", eight digits, a
        // dash and six digits. The path part is escaped so its characters match literally.
        t.fx.Messages.Expect_Information_Matching(
            QRegularExpression::escape(
                QStringLiteral("The file that could not be read was kept beside the new one as: ") +
                QDir::toNativeSeparators(t.Path())) +
            QStringLiteral("\\.unreadable-\\d{8}-\\d{6}"));
        t.w->Btn_OKClick();
        VERIFY_MESSAGES(t.fx.Messages);
        QCOMPARE(t.w->result(), int(QDialog::Accepted));

        const QDir folder(t.fx.State->Active_Conf_Folder);
        const QStringList copies = folder.entryList({QStringLiteral("ParGen.xml.unreadable-*")});
        QCOMPARE(copies.size(), 1);
        const QString copy = folder.filePath(copies.first());
        // The last message shown names the copy that actually exists, and the copy holds the old
        // bytes unchanged.
        QVERIFY(t.fx.Messages.Shown.last().endsWith(QDir::toNativeSeparators(copy)));
        QCOMPARE(Read_File(copy), junk);
        // Qt reports read and write for both owner and current user, since the test runner owns
        // the copy. No group or other bits are set.
        QCOMPARE(QFile::permissions(copy),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        // The new file reads back from the file itself, not from defaults.
        QCOMPARE(Read_Par_Gen(t.Path()).Source, Par_Gen_Source::File);

        // The file is the program's own now: a second OK replaces it without a copy.
        t.fx.Messages.Expect_Question(Empty_ABP_Keys_Question, true);
        t.w->Btn_OKClick();
        VERIFY_MESSAGES(t.fx.Messages);
        QCOMPARE(folder.entryList({QStringLiteral("ParGen.xml.unreadable-*")}), copies);
    }

    // When no copy can be kept, the unreadable file is not written over.
    void Unreadable_File_Without_Copy_Is_Not_Replaced()
    {
        // As root, the folder's mode would not stop the copy being written, so the test cannot
        // produce the failure it checks.
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        Window_Fixture t;
        const QByteArray junk("<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band>");
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), junk);
        t.fx.Messages.Expect_Warning(
            QStringLiteral("Warning!! The parameter file cannot be read, the default values are "
                           "shown: ") +
            QDir::toNativeSeparators(t.Path()) +
            QStringLiteral(": no element found (line 1, column 44)"));
        t.w->FormShow();
        const QString folder = t.fx.State->Active_Conf_Folder;
        const QFile::Permissions mode = QFile::permissions(folder);
        // Read and execute only: the folder can be listed and entered, but no copy can be created
        // in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        t.fx.Messages.Expect_Question(Empty_ABP_Keys_Question, true);
        t.fx.Messages.Expect_Error(
            QStringLiteral("Error! The file that could not be read is not written over, since no "
                           "copy of it can be kept: ") +
            QDir::toNativeSeparators(t.Path()) + QStringLiteral(": Permission denied"));
        t.w->Btn_OKClick();
        // The mode is restored before any check, since a failing check returns early and would
        // otherwise leave the folder locked.
        QFile::setPermissions(folder, mode);
        VERIFY_MESSAGES(t.fx.Messages);
        QVERIFY(t.w->result() != QDialog::Accepted);
        QCOMPARE(Read_File(t.Path()), junk);
    }

    // A full key of the widest digits shows whole beside the field's picture: the text does not
    // scroll away from its first digit.
    void Full_Keys_Fit_Their_Fields()
    {
        Window_Fixture t;
        t.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.w.get()));
        // Personalisation shows the address and session-key fields. The application key is shown
        // by hand below.
        t.List("CB_LoRa_Activation_Method")->setCurrentIndex(0);
        for (const char* name :
             {"E_LoRa_JoinEUI", "E_LoRa_Device_Address", "E_LoRa_Network_Session_Key",
              "E_LoRa_Application_Session_Key", "E_LoRa_Application_Key"}) {
            QLineEdit* edit = t.Field(name);
            edit->show(); // the application key is hidden with personalisation
            // The widest hexadecimal digit of a proportional face, and a plain one.
            for (const QChar widest : {u'D', u'0'}) {
                // Each field is filled to its own maximum length, the cursor is put at the end and
                // the field is repainted. The point 4 px from the left edge must then still map to
                // character 0.
                edit->setText(QString(edit->maxLength(), widest));
                edit->end(false);
                edit->repaint(); // the field scrolls its text when it paints
                QVERIFY2(edit->cursorPositionAt(QPoint(4, edit->height() / 2)) == 0, name);
            }
        }
    }

    // A key one digit short: OK asks first, naming the field; No stops before the checks, Yes
    // goes on to them and saves the key as typed, which the device image pads on the left.
    void Short_Key_Asks_Before_Saving_data()
    {
        QTest::addColumn<QString>("id_device");
        QTest::addColumn<bool>("answer_yes");
        QTest::addColumn<QString>("error"); // after Yes
        QTest::newRow("yes saves") << "17" << true << "";
        QTest::newRow("no stops before the checks") << "0" << false << "";
        QTest::newRow("yes goes on to the checks")
            << "0" << true << "Error Modbus Slave!! ID Device must be between 1 and 247";
    }
    void Short_Key_Asks_Before_Saving()
    {
        QFETCH(QString, id_device);
        QFETCH(bool, answer_yes);
        QFETCH(QString, error);
        Window_Fixture t;
        const QByteArray stored = Par_Gen_Bytes(Sample_Fields()); // over the air, keys complete
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), stored);
        t.w->FormShow();
        QLineEdit* key = t.Field("E_LoRa_Application_Key");
        key->clear();
        // Thirty-one digits, one short of 32. The count label gives 31 / 2 = 15½ of 16 bytes, and
        // the question names this field alone.
        QTest::keyClicks(key, Known_Key.left(31));
        QCOMPARE(Child<QLabel>(t.w.get(), "L_LoRa_Application_Key_Count")->text(),
                 QStringLiteral("15½ of 16 bytes"));
        // ID 17 passes the checks. ID 0 fails them, which shows whether No stops OK before the
        // checks run.
        t.Field("E_ModbusSlave_IDDevice")->setText(id_device);

        t.fx.Messages.Expect_Question(
            QStringLiteral("These fields are shorter than they should be; the device image will "
                           "pad them with leading zeros:\n\n"
                           "Application Key (15½ of 16 bytes)\n\n"
                           "A padded value differs from the one registered on the network "
                           "server. Save anyway?"),
            answer_yes);
        if (!error.isEmpty())
            t.fx.Messages.Expect_Error(error);
        t.w->Btn_OKClick();
        VERIFY_MESSAGES(t.fx.Messages);

        // The window is accepted only after Yes with no error. In every case the key keeps its 31
        // typed digits.
        const bool saved = answer_yes && error.isEmpty();
        QCOMPARE(t.w->result() == QDialog::Accepted, saved);
        QCOMPARE(key->text(), Known_Key.left(31));
        if (!saved) {
            QCOMPARE(Read_File(t.Path()), stored);
            return;
        }
        Par_Gen_Fields expected = Sample_Fields();
        expected.LoRa_Application_Key = Known_Key.left(31);
        expected.Modbus_Slave_IDDevice = id_device;
        QCOMPARE(Read_File(t.Path()), Par_Gen_Bytes(expected));
        // The bytes the hint shows are those the image takes: a zero in front.
        QVERIFY(key->toolTip().contains(QStringLiteral("(as stored): 0") + Known_Key.left(31)));
    }

    // Keys of a hand-edited or older file that hold blanks: OK names each of them before the
    // checks, with the short ones; the JoinEUI, which personalisation does not use, is not named.
    // No keeps the file as it was, Yes saves the texts as they stand.
    void Keys_With_Blanks_Ask_Before_Saving_data()
    {
        QTest::addColumn<bool>("answer_yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void Keys_With_Blanks_Ask_Before_Saving()
    {
        QFETCH(bool, answer_yes);
        Window_Fixture t;
        Par_Gen_Fields stored = Sample_Fields();
        // Item 0 is personalisation, so the address and both session keys are in use. The JoinEUI
        // is not.
        stored.LoRa_Activation_Method = Activation_Method_Items()[0];
        stored.LoRa_JoinEUI = QStringLiteral("70B3");
        stored.LoRa_Device_Address = QStringLiteral("2601 BDA");
        stored.LoRa_Network_Session_Key = QStringLiteral("00 01 02 03 04 05 06 07 08 09");
        stored.LoRa_Application_Session_Key = QStringLiteral("F0E0D0C0B0A09080706050403020");
        const QByteArray bytes = Par_Gen_Bytes(stored);
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), bytes);
        t.w->FormShow();
        // "2601 BDA" has seven hex digits, so the label counts 3½ of 4 bytes. The question names
        // this field for its blank, not as short.
        QCOMPARE(Child<QLabel>(t.w.get(), "L_LoRa_Device_Address_Count")->text(),
                 QStringLiteral("3½ of 4 bytes"));

        // The session key of 28 digits is named as short (14 of 16). The two keys holding blanks
        // are named on their own lines, and the 4-digit JoinEUI is not named.
        t.fx.Messages.Expect_Question(
            QStringLiteral("These fields are shorter than they should be; the device image will "
                           "pad them with leading zeros:\n\n"
                           "Application Session Key (14 of 16 bytes)\n\n"
                           "Device Address holds characters that are not hexadecimal digits\n"
                           "Network Session Key holds characters that are not hexadecimal "
                           "digits\n"
                           "The device image takes each pair of characters holding one of them "
                           "as 00.\n\n"
                           "The device would get bytes other than those registered on the network "
                           "server. Save anyway?"),
            answer_yes);
        t.w->Btn_OKClick();
        VERIFY_MESSAGES(t.fx.Messages);
        QCOMPARE(t.w->result() == QDialog::Accepted, answer_yes);
        // The file's bytes are the same after either answer: No leaves the file untouched, and Yes
        // saves the texts exactly as they were loaded.
        QCOMPARE(Read_File(t.Path()), bytes);
    }

    // A paste with Ctrl+V lands cleaned in every key field, or is refused with a message.
    void Pasted_Keys_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("refused");
        // Each row pastes over "1234", all selected, so the result is the cleaned paste alone. A
        // refused paste leaves "1234".
        QTest::newRow("console key")
            << "E_LoRa_Application_Key" << Console_Key << Known_Key << false;
        QTest::newRow("console key into a session key")
            << "E_LoRa_Network_Session_Key" << Console_Key << Known_Key << false;
        QTest::newRow("JoinEUI with 0x and blanks") << "E_LoRa_JoinEUI"
                                                    << " 0x70b3 d57e d000 0001 "
                                                    << "70B3D57ED0000001" << false;
        QTest::newRow("address with dashes") << "E_LoRa_Device_Address"
                                             << "26-01-1f-2a"
                                             << "26011F2A" << false;
        QTest::newRow("a letter past F") << "E_LoRa_Application_Key"
                                         << "2b:7e:15:16-28:ae:d2:a6-ab:f7:15:88-09:cf:4f:3g"
                                         << "1234" << true;
        // Trace: braces, blanks and commas are dropped, and the 0x in front of each byte is
        // dropped too, giving 70B3.
        QTest::newRow("a C array") << "E_LoRa_JoinEUI"
                                   << "{ 0x70, 0xB3 }"
                                   << "70B3" << false;
    }
    void Pasted_Keys()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QFETCH(bool, refused);
        Window_Fixture t;
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), Par_Gen_Bytes(Sample_Fields()));
        t.w->FormShow();
        // Personalisation shows the address and session-key fields that some rows paste into.
        t.List("CB_LoRa_Activation_Method")->setCurrentIndex(0);
        QLineEdit* edit = t.Field(field.toLatin1().constData());
        edit->setText(QStringLiteral("1234"));
        edit->selectAll();
        QApplication::clipboard()->setText(pasted);
        if (refused)
            t.fx.Messages.Expect_Error(
                QStringLiteral("Paste refused: a key takes only hexadecimal digits (blanks, "
                               "colons, dashes and a leading 0x are dropped)"));
        // Ctrl+V goes through the field's key handling, not through paste() as in
        // Pasted_Letters_Appear_In_Upper_Case.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        VERIFY_MESSAGES(t.fx.Messages);
        QCOMPARE(edit->text(), expected);
    }

    // Generate fills a field with new random bytes at each press; the file changes only on OK.
    void Generate_Fills_Full_Keys_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("activation");
        QTest::addColumn<int>("digits");
        QTest::newRow("application key") << "E_LoRa_Application_Key" << 1 << 32;
        QTest::newRow("JoinEUI") << "E_LoRa_JoinEUI" << 1 << 16;
        QTest::newRow("device address") << "E_LoRa_Device_Address" << 0 << 8;
        QTest::newRow("network session key") << "E_LoRa_Network_Session_Key" << 0 << 32;
        QTest::newRow("application session key") << "E_LoRa_Application_Session_Key" << 0 << 32;
    }
    void Generate_Fills_Full_Keys()
    {
        QFETCH(QString, field);
        QFETCH(int, activation);
        QFETCH(int, digits);
        Window_Fixture t;
        const QByteArray stored = Par_Gen_Bytes(Sample_Fields());
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), stored);
        t.w->FormShow();
        // The activation chosen puts this field in use, so OK below raises no question about the
        // other keys.
        t.List("CB_LoRa_Activation_Method")->setCurrentIndex(activation);
        QLineEdit* edit = t.Field(field.toLatin1().constData());
        // The picture inside the field.
        QAction* generate = Child<QAction>(edit, "Generate");
        QVERIFY(edit->actions().contains(generate));

        generate->trigger();
        const QString first = edit->text();
        generate->trigger();
        const QString second = edit->text();
        // Both results fill the field exactly, upper-case hex only, and differ from each other.
        // Until OK the file keeps its bytes.
        QCOMPARE(first.size(), digits);
        QCOMPARE(second.size(), digits);
        QVERIFY2(Only_Upper_Hex(first) && Only_Upper_Hex(second), qPrintable(first + second));
        QVERIFY(first != second);
        QCOMPARE(Read_File(t.Path()), stored);

        t.w->Btn_OKClick(); // every key in use complete: no question
        VERIFY_MESSAGES(t.fx.Messages);
        QCOMPARE(t.w->result(), int(QDialog::Accepted));
        // The second generated value is the one saved, as an element's whole text.
        QVERIFY(Read_File(t.Path()).contains(">" + second.toLatin1() + "<"));
    }

    // The "Copy as" entries of a field put its bytes on the clipboard in each form.
    void Copy_Forms_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("copied");
        QTest::newRow("key as stored")
            << "E_LoRa_Application_Key" << Known_Key << "Copy_Hex_MSB_First" << Known_Key;
        // LSB first reverses the byte order, not the digits: 2B 7E ... 4F 3C becomes 3C 4F ... 7E
        // 2B.
        QTest::newRow("key reversed")
            << "E_LoRa_Application_Key" << Known_Key << "Copy_Hex_LSB_First"
            << "3C4FCF098815F7ABA6D2AE2816157E2B";
        QTest::newRow("key as C array")
            << "E_LoRa_Application_Key" << Known_Key << "Copy_C_Array_MSB_First"
            << "{ 0x2B, 0x7E, 0x15, 0x16, 0x28, 0xAE, 0xD2, 0xA6, 0xAB, 0xF7, 0x15, 0x88, 0x09, "
               "0xCF, 0x4F, 0x3C }";
        QTest::newRow("key as reversed C array")
            << "E_LoRa_Application_Key" << Known_Key << "Copy_C_Array_LSB_First"
            << "{ 0x3C, 0x4F, 0xCF, 0x09, 0x88, 0x15, 0xF7, 0xAB, 0xA6, 0xD2, 0xAE, 0x28, 0x16, "
               "0x15, 0x7E, 0x2B }";
        QTest::newRow("JoinEUI reversed") << "E_LoRa_JoinEUI"
                                          << "70B3D57ED0000001"
                                          << "Copy_Hex_LSB_First"
                                          << "010000D07ED5B370";
        // Fourteen digits make 7 bytes. A 00 byte goes in front to make the JoinEUI's 8, as in the
        // device image.
        QTest::newRow("short JoinEUI padded as the image pads it")
            << "E_LoRa_JoinEUI"
            << "70B3D57ED00001"
            << "Copy_C_Array_MSB_First"
            << "{ 0x00, 0x70, 0xB3, 0xD5, 0x7E, 0xD0, 0x00, 0x01 }";
    }
    void Copy_Forms()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, action);
        QFETCH(QString, copied);
        Window_Fixture t;
        t.fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), Par_Gen_Bytes(Sample_Fields()));
        t.w->FormShow();
        QLineEdit* edit = t.Field(field.toLatin1().constData());
        edit->clear();
        QTest::keyClicks(edit, text);
        // The clipboard is set to other text first, so a leftover copy from an earlier row cannot
        // pass the check.
        QApplication::clipboard()->setText(QStringLiteral("something else"));
        Child<QAction>(edit, action)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), copied);
        QCOMPARE(edit->text(), text);
    }

    // The remark under the Modbus rows follows every choice of parity, stop bits and baud rate
    // and the address as typed: it says what the line's rules say for them, in the warning colour
    // when it warns, and the panel grows or shrinks to hold it.
    void Modbus_Remark_Follows_The_Line_data()
    {
        QTest::addColumn<QString>("id_device");
        QTest::newRow("address in range") << "17";
        QTest::newRow("broadcast address") << "0";
        QTest::newRow("reserved address") << "248";
        QTest::newRow("no address") << "";
    }
    void Modbus_Remark_Follows_The_Line()
    {
        QFETCH(QString, id_device);
        Window_Fixture t;
        t.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.w.get()));
        QLineEdit* id = t.Field("E_ModbusSlave_IDDevice");
        id->clear();
        QTest::keyClicks(id, id_device);
        auto* label = Child<QLabel>(t.w.get(), "L_ModbusSlave_Remark");
        QWidget* modbus = t.Widget("CP_Modbus_Slave");
        // The rows under the remark keep their place whatever the line: the remark keeps the
        // room of its tallest text.
        QWidget* ethernet = t.Widget("CP_Ethernet");
        // The Ethernet panel's top is taken once. Every line tried below must leave it in place.
        const int ethernet_top = ethernet->y();
        Par_Gen_Fields line = Default_Par_Gen_Fields();
        line.Modbus_Slave_IDDevice = id_device;
        // Every parity, stop-bit and baud position is tried. The expected remark and its colour
        // come from Modbus_Line_Remarks on the same line and address.
        for (int parity = 0; parity < Parity_Items().size(); ++parity)
            for (int stop_bits = 0; stop_bits < StopBits_Items().size(); ++stop_bits)
                for (int baud = 0; baud < Baudrate_Items().size(); ++baud) {
                    t.List("CB_ModbusSlave_Parity")->setCurrentIndex(parity);
                    t.List("CB_ModbusSlave_StopBits")->setCurrentIndex(stop_bits);
                    t.List("CB_ModbusSlave_Baudrate")->setCurrentIndex(baud);
                    line.Modbus_Slave_Parity = parity;
                    line.Modbus_Slave_StopBits = stop_bits;
                    line.Modbus_Slave_Baudrate = baud;
                    const Modbus_Line_Remark remark = Modbus_Line_Remarks(t.fx.State->Texts, line);
                    const QString at = QStringLiteral("parity %1, stop bits %2, baud %3")
                                           .arg(parity)
                                           .arg(stop_bits)
                                           .arg(baud);
                    QVERIFY2(label->text() == remark.Text(), qPrintable(at));
                    QVERIFY2(label->palette().color(QPalette::WindowText) ==
                                 (remark.Warnings.isEmpty() ? Note_Colour : Warning_Note_Colour),
                             qPrintable(at));
                    // The label is at least as tall as its text needs at its width, and the panel
                    // ends 36 px under it.
                    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                             qPrintable(at));
                    QVERIFY2(modbus->height() == label->y() + label->height() + 24 + 12,
                             qPrintable(at));
                    QVERIFY2(ethernet->y() == ethernet_top, qPrintable(at));
                }
        QVERIFY(label->isVisible());
        // The label does not run past the panel's right edge.
        QVERIFY(label->x() + label->width() <= modbus->width());
        QCOMPARE(t.Widget("CP_Ethernet")->y(), modbus->y() + modbus->height());
    }

    // The remark as the user reads it for lines chosen in the lists and addresses typed: a line
    // as the standard asks for it gets only its timing, in the plain colour; every departure is
    // said first, in the warning colour. The address's hint names its range before any typing.
    void Modbus_Remark_Texts_data()
    {
        QTest::addColumn<QString>("parity");
        QTest::addColumn<QString>("stop_bits");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<QString>("id_device");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("warns");
        const QString no_parity =
            QStringLiteral("The Modbus serial line standard asks for 2 stop bits without parity\n");
        const QString optional = QStringLiteral(
            "Every Modbus device must support 19200 and 9600 baud; other rates are optional\n");
        const QString id_range = QStringLiteral("ID Device must be between 1 and 247 (0 is the "
                                                "broadcast address, 248 to 255 are reserved)\n");
        // The character time is bits / baud. At 9600 baud with 11 bits: 11 / 9600 = 1.146 ms,
        // shown as 1.15; times 1.5 it is 1.72, and times 3.5 it is 4.01.
        const auto timed = [](int bits, const char* character, const char* t15, const char* t35) {
            return QStringLiteral("Character of %1 bits, %2 ms; at most %3 ms between characters "
                                  "(1.5 characters), at least %4 ms between frames (3.5 "
                                  "characters)")
                .arg(bits)
                .arg(QLatin1String(character), QLatin1String(t15), QLatin1String(t35));
        };
        const QString at_9600 = timed(11, "1.15", "1.72", "4.01");
        // In these rows the bit count is 9, plus 1 with parity, plus the stop bits. Even with 1
        // stop gives 11, none with 2 stops 11, none with 1 stop 10, and odd with 2 stops 12.
        QTest::newRow("even, 1 stop, 9600: the standard") << "EVEN"
                                                          << "1 Stop Bits"
                                                          << "9600"
                                                          << "17" << at_9600 << false;
        QTest::newRow("none, 2 stop, 19200: the standard")
            << "NONE"
            << "2 Stop Bits"
            << "19200"
            << "247" << timed(11, "0.573", "0.859", "2.01") << false;
        QTest::newRow("none, 1 stop, 19200: a character of 10 bits")
            << "NONE"
            << "1 Stop Bits"
            << "19200"
            << "1" << no_parity + timed(10, "0.521", "0.781", "1.82") << true;
        QTest::newRow("odd, 1 stop, 4800")
            << "ODD"
            << "1 Stop Bits"
            << "4800"
            << "17" << optional + timed(11, "2.29", "3.44", "8.02") << true;
        QTest::newRow("odd, 2 stop, 9600: OK refuses it, said at once")
            << "ODD"
            << "2 Stop Bits"
            << "9600"
            << "17"
            << QStringLiteral("Two stop bits go only with no parity: OK will refuse this line\n") +
                   timed(12, "1.25", "1.88", "4.38")
            << true;
        // Above 19200 baud, the pauses are the fixed 0.75 and 1.75 ms, not multiples of the
        // character time. The two warnings come first, in the row's order.
        QTest::newRow("none, 1 stop, 115200")
            << "NONE"
            << "1 Stop Bits"
            << "115200"
            << "17"
            << no_parity + optional +
                   QStringLiteral("Character of 10 bits, 0.0868 ms; at most 0.75 ms between "
                                  "characters, at least 1.75 ms between frames (fixed above 19200 "
                                  "baud)")
            << true;
        // An address out of range adds the range text before the timing. The line is the standard
        // one, but the remark still warns.
        QTest::newRow("broadcast address") << "EVEN"
                                           << "1 Stop Bits"
                                           << "9600"
                                           << "0" << id_range + at_9600 << true;
        QTest::newRow("reserved address") << "EVEN"
                                          << "1 Stop Bits"
                                          << "9600"
                                          << "248" << id_range + at_9600 << true;
    }
    void Modbus_Remark_Texts()
    {
        QFETCH(QString, parity);
        QFETCH(QString, stop_bits);
        QFETCH(QString, baud);
        QFETCH(QString, id_device);
        QFETCH(QString, remark);
        QFETCH(bool, warns);
        Window_Fixture t;
        t.w->FormShow();
        // The hint is checked right after FormShow, before any ID is typed.
        QVERIFY(t.Field("E_ModbusSlave_IDDevice")->toolTip().contains(QStringLiteral("1 to 247")));
        t.List("CB_ModbusSlave_Parity")->setCurrentText(parity);
        t.List("CB_ModbusSlave_StopBits")->setCurrentText(stop_bits);
        t.List("CB_ModbusSlave_Baudrate")->setCurrentText(baud);
        QLineEdit* id = t.Field("E_ModbusSlave_IDDevice");
        id->clear();
        QTest::keyClicks(id, id_device);
        auto* label = Child<QLabel>(t.w.get(), "L_ModbusSlave_Remark");
        QCOMPARE(label->text(), remark);
        QCOMPARE(label->palette().color(QPalette::WindowText),
                 warns ? Warning_Note_Colour : Note_Colour);
    }

    // The data-rate list keeps its item texts (they are stored) and opens wide enough to show
    // the widest of them whole, for every band.
    void Data_Rate_List_Is_Readable_data()
    {
        QTest::addColumn<QString>("band");
        for (const QString& band : LoRa_Band_Names())
            QTest::newRow(band.toLatin1().constData()) << band;
    }
    void Data_Rate_List_Is_Readable()
    {
        QFETCH(QString, band);
        Window_Fixture t;
        t.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.w.get()));
        t.List("CB_LoRa_RF_Band")->setCurrentText(band);
        // The list must be a Tab_List, and its items must equal Change_LoRa_DataRate for the band,
        // in order.
        auto* rates = qobject_cast<Tab_List*>(t.List("CB_LoRa_DataRate"));
        QVERIFY(rates);
        const QStringList items = Change_LoRa_DataRate(band);
        QCOMPARE(rates->count(), items.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(rates->itemText(i), items[i]);
        const QString chosen = rates->currentText();
        rates->showPopup();
        QAbstractItemView* view = rates->view();
        // QTRY_VERIFY processes events until the popup's window is visible, or gives up when the
        // timeout runs out.
        QTRY_VERIFY(view->window()->isVisible());
        QVERIFY(qobject_cast<Tab_Gap_Delegate*>(view->itemDelegate()));
        // The popup's viewport must be at least as wide as the column's size hint, so the widest
        // item fits whole.
        QVERIFY2(view->viewport()->width() >= view->sizeHintForColumn(0),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(view->viewport()->width())
                                .arg(view->sizeHintForColumn(0))));
        // Opening and closing the popup leaves the chosen rate as it was.
        rates->hidePopup();
        QCOMPARE(rates->currentText(), chosen);
    }
};

// QTEST_MAIN creates the application object and runs the slots. The .moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(Test_Par_Gen_Window)
#include "Test_Par_Gen_Window.moc"
