// The update step: payload check, images built and saved, the dialog; and one whole update from a
// new configuration to the stand-in updater reading its job.

#include "Fields_With_Keys.h"
#include "Full_Disk.h"
#include "Run_Sequence.h"
#include "Temp_Program.h"
#include "common/Xml_Doc.h"
#include "device/Device_Update_Step.h"
#include "device/System_Program_Runner.h"
#include "device/UBoot.h"
#include "device/Update_Step_Texts.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Help.h"
#include "rules/Budget_Report.h"
#include "rules/Rules_File.h"
#include "state/Configurations.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// A parameter file; an element of more comes before the keys and is the one read.
QByteArray Par_Gen(int payload, const QByteArray& more = {}, const QByteArray& keys = {})
{
    return "<Par_Gen><LoRa_Payload_Size>" + QByteArray::number(payload) + "</LoRa_Payload_Size>" +
           more + keys + "</Par_Gen>";
}

QByteArray Keyed_Par_Gen(int payload, const QByteArray& more = {})
{
    return Par_Gen(payload, more, Complete_Keys);
}

// Band and data rate as the parameter window stores them.
QByteArray Radio(const QByteArray& band, const QByteArray& data_rate)
{
    return "<LoRa_RF_Band>" + band + "</LoRa_RF_Band><LoRa_DataRate>" + data_rate +
           "</LoRa_DataRate>";
}

const QByteArray US915_DR1 = Radio("US915", "1  -\tLoRa: SF9/125kHz 1760 [bit/s]"); // 53 bytes
const QByteArray US915_DR8 = Radio("US915", "8  -\tLoRa: SF12/500kHz 980 [bit/s]"); // 33 bytes

QByteArray Rules(const QByteArray& uplink, const QByteArray& downlink_list = "<LoRaWAN_Downlink/>")
{
    return "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + uplink + "</LoRaWAN_Uplink>" + downlink_list +
           "</LoRaWAN_Set_Access>";
}

const QByteArray Rule_Of_9 = "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"9\"/>";

QByteArray Timer_Rule(const QByteArray& enable = "Y")
{
    return "<row Enable=\"" + enable +
           "\" StartByte=\"0\" NumByte=\"9\" OnTimer=\"Y\" Time=\"3600\"/>";
}

std::optional<QString> Message_Of(const AppState& state, const std::optional<Fault>& fault)
{
    return fault ? std::optional(state.Texts.Text(*fault)) : std::nullopt;
}

} // namespace

class Test_Device_Update_Step : public QObject {
    Q_OBJECT

private slots:
    void Step_Before_The_Dialog_data();
    void Step_Before_The_Dialog();
    void Every_Packed_Rule_Is_Checked_data();
    void Every_Packed_Rule_Is_Checked();
    void Warnings_data();
    void Warnings();
    void Questions_Before_The_Images_data();
    void Questions_Before_The_Images();
    void Failed_Step_Shows_Its_Error_And_No_Dialog();
    void Images_On_Disk_Are_The_Configuration_s_data();
    void Images_On_Disk_Are_The_Configuration_s();
    void Update_Stops_On_Images_Of_Two_Builds();
    void Whole_Update_With_The_Stand_In_Updater();
};

void Test_Device_Update_Step::Step_Before_The_Dialog_data()
{
    QTest::addColumn<QByteArray>("par_gen");
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QString>("message"); // start of it; empty: the dialog may open
    QTest::addColumn<QString>("detail");  // also in the message

    const QString read_error = QStringLiteral("Error! The configuration files cannot be read: ");
    // With neither file written the step still succeeds and writes both images, so a missing
    // configuration is not an error at this stage.
    QTest::newRow("no files at all") << QByteArray() << QByteArray() << ""
                                     << "";
    // A rule of NumByte 9 starting at byte 0 passes with a payload of 11; the next row shows the
    // same rule failing with a payload of 10.
    QTest::newRow("rules within the payload") << Par_Gen(11) << Rules(Rule_Of_9) << ""
                                              << "";
    QTest::newRow("rule too long for the payload")
        << Par_Gen(10) << Rules(Rule_Of_9)
        << "Error in configuration, Num. Byte not conformed with Max Payload Size"
        << "";
    // The rules text stops after its opening tag, so it is not well-formed, and the detail names
    // the rules file.
    QTest::newRow("rules file not XML") << Par_Gen(11) << QByteArray("<LoRaWAN_Set_Access>")
                                        << read_error << "LoRaWAN_SetAccess.xml";
    // Passing an empty list drops the LoRaWAN_Downlink element that Rules otherwise adds, and the
    // read error must name that missing element.
    QTest::newRow("rules file without downlink list")
        << Par_Gen(11) << Rules(Rule_Of_9, {}) << read_error << "LoRaWAN_Downlink";
    // Documents that are not well-formed, or that do not begin with their root, are not read
    // with fallbacks: the step stops and says why, and no image is written.
    QTest::newRow("parameter file with a declaration ahead of the root")
        << "<?xml version=\"1.0\"?>" + Par_Gen(11) << Rules(Rule_Of_9) << read_error
        << "ParGen.xml: the document does not begin with its root element";
    QTest::newRow("parameter file with a comment ahead of the root, no rules file")
        << "<!-- edited -->" + Par_Gen(11) << QByteArray() << read_error
        << "ParGen.xml: the document does not begin with its root element";
    QTest::newRow("parameter file with a second root")
        << Par_Gen(11) + Par_Gen(51) << Rules(Rule_Of_9) << read_error
        << "ParGen.xml: junk after document element";
    QTest::newRow("rules file with a repeated attribute")
        << Par_Gen(11) << Rules("<row Enable=\"Y\" StartByte=\"0\" NumByte=\"9\" NumByte=\"99\"/>")
        << read_error << "LoRaWAN_SetAccess.xml: duplicate attribute";
    // The payload byte of the image holds no more than 255: it would keep only the low byte.
    QTest::newRow("payload size the image cannot hold")
        << Par_Gen(300) << Rules("<row Enable=\"Y\" StartByte=\"0\" NumByte=\"250\"/>")
        << "Error in configuration, Max Payload Size (LoRa_Payload_Size) 300: the device image "
           "holds 0 to 255 bytes"
        << "";
    // The JoinEUI here has 17 characters, one more than the sixteen zeros of a complete value, so
    // reading stops and the detail names the field.
    QTest::newRow("key longer than its field")
        << QByteArray("<Par_Gen><LoRa_Payload_Size>11</LoRa_Payload_Size>"
                      "<LoRa_JoinEUI>00000000000000001</LoRa_JoinEUI></Par_Gen>")
        << Rules(Rule_Of_9) << read_error << "LoRa_JoinEUI";
}

void Test_Device_Update_Step::Step_Before_The_Dialog()
{
    QFETCH(QByteArray, par_gen);
    QFETCH(QByteArray, rules);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    Temp_Program fx;
    fx.Make_Active_Configuration(QStringLiteral("Line 2"));
    const AppState& state = *fx.State;
    // A null QByteArray means no file is written, which differs from an empty file; the "no files
    // at all" row relies on that.
    if (!par_gen.isNull())
        fx.Write_File("PROJECTS/Line 2/ParGen.xml", par_gen);
    if (!rules.isNull())
        fx.Write_File("PROJECTS/Line 2/LoRaWAN_SetAccess.xml", rules);
    // The images of an earlier step stay as they were when this one stops.
    fx.Write_File("PROJECTS/Line 2/bin/bank1.bin", "earlier");

    Bin_Images images;
    // Prepare_Update checks the configuration, builds the images and saves them in one call, and
    // Message_Of turns any Fault into the text the user would see.
    const std::optional<QString> error = Message_Of(state, Prepare_Update(state.Files, images));
    const QByteArray bank1 = Read_File(state.Files.Bin_Folder + "/bank1.bin");
    // On success the files on disk must match the outputs held in memory byte for byte, and
    // bank1.bin must be exactly 2048 bytes.
    if (message.isEmpty()) {
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        QCOMPARE(bank1, images.Bank1_Output);
        QCOMPARE(Read_File(state.Files.Bin_Folder + "/bank2.bin"), images.Bank2_Output);
        QCOMPARE(bank1.size(), 2048);
    } else {
        // Only the start of the message is fixed; the detail may appear anywhere in it. A failed
        // step must leave the earlier bank1.bin in place and must not create bank2.bin.
        QVERIFY(error);
        QVERIFY2(error->startsWith(message) && error->contains(detail), qPrintable(*error));
        QCOMPARE(bank1, QByteArray("earlier"));
        QVERIFY(!QFile::exists(state.Files.Bin_Folder + "/bank2.bin"));
    }
}

// A rule the image builder packs is a rule the payload check checks, however a hand edit wrote its
// Enable: none reaches the device unchecked.
void Test_Device_Update_Step::Every_Packed_Rule_Is_Checked_data()
{
    // A null value leaves the attribute out entirely, while an empty value writes Enable="". Only
    // the first kind is packed.
    QTest::addColumn<QByteArray>("enable"); // the Enable attribute; null: none
    QTest::addColumn<bool>("packed");
    QTest::newRow("Y") << QByteArray("Y") << true;
    QTest::newRow("lower case") << QByteArray("y") << true;
    QTest::newRow("padded lower case") << QByteArray(" y ") << true;
    QTest::newRow("no Enable") << QByteArray() << true;
    QTest::newRow("N") << QByteArray("N") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("another word") << QByteArray("Yes") << false;
}

void Test_Device_Update_Step::Every_Packed_Rule_Is_Checked()
{
    QFETCH(QByteArray, enable);
    QFETCH(bool, packed);
    Temp_Program fx;
    fx.Make_Active_Configuration(QStringLiteral("Line 2"));
    fx.Write_File("PROJECTS/Line 2/ParGen.xml", Par_Gen(11));
    // The trailing space separates the attribute from StartByte; with no attribute, nothing at all
    // is inserted.
    const QByteArray enable_attribute = enable.isNull() ? "" : "Enable=\"" + enable + "\" ";
    // Each Enable value is tried twice: a 9-byte rule fits a payload of 11, and a 99-byte rule
    // does not.
    for (const int num_byte : {9, 99}) {
        fx.Write_File("PROJECTS/Line 2/LoRaWAN_SetAccess.xml",
                      Rules("<row " + enable_attribute + "StartByte=\"0\" NumByte=\"" +
                            QByteArray::number(num_byte) + "\"/>"));
        Bin_Images images;
        const std::optional<QString> error =
            Message_Of(*fx.State, Check_Update(fx.State->Files, images));
        // For the rule that fits, there is no error, and the header's uplink count shows whether
        // the builder packed the rule: 1 if packed, 0 if not.
        if (num_byte == 9) {
            QVERIFY2(!error, qPrintable(error.value_or(QString())));
            QCOMPARE(images.Bank2.Header.Uplink_Count, packed ? 1 : 0);
        } else {
            // For the oversized rule, an error must appear exactly when the rule is packed. An
            // error for an unpacked rule would be a false stop, and a missing error would let an
            // unchecked rule through.
            QCOMPARE(error.has_value(), packed);
        }
    }
}

// What the step asks about before any image is written; the images can be built all the same.
void Test_Device_Update_Step::Warnings_data()
{
    QTest::addColumn<QByteArray>("par_gen"); // null: no file
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<bool>("keys");          // the key question is asked
    QTest::addColumn<QStringList>("budget"); // the keys of the budget's errors
    // An empty list means the two sizes agree or cannot be compared. Otherwise it holds the stored
    // size first and the band's size second.
    QTest::addColumn<QList<int>>("payload"); // stored and band's payload size when they differ

    const QByteArray timer = Rules(Timer_Rule());
    const QStringList none;
    const QList<int> same;
    QTest::newRow("complete keys, no radio settings")
        << Keyed_Par_Gen(11) << timer << false << none << same;
    // Par_Gen without Complete_Keys leaves the keys empty, so the key question is asked.
    // Keyed_Par_Gen in the other rows avoids this.
    QTest::newRow("keys in use empty") << Par_Gen(11) << timer << true << none << same;
    QTest::newRow("no parameter file: the image gets empty keys")
        << QByteArray() << QByteArray() << true << none << same;
    // The payload of 33 matches the 33 bytes noted for US915_DR8, so only the budget finding
    // appears and there is no size difference.
    QTest::newRow("US915, uplink on data rate 8") << Keyed_Par_Gen(33, US915_DR8) << timer << false
                                                  << QStringList{"downlink_data_rate"} << same;
    QTest::newRow("US915-Hybrid, uplink on data rate 13")
        << Keyed_Par_Gen(222, Radio("US915-Hybrid", "13 - LoRa: SF7/500kHz 21900 [bit/s]")) << timer
        << false << QStringList{"downlink_data_rate"} << same;
    // Each enabled timer rule on a downlink-only data rate gives its own finding, so two rules
    // give two identical keys, in rule order.
    QTest::newRow("AU915, two uplinks on data rate 8")
        << Keyed_Par_Gen(33, Radio("AU915", "8  - LoRa: SF12/500kHz 980 [bit/s]"))
        << Rules(Timer_Rule() + Timer_Rule()) << false
        << QStringList{"downlink_data_rate", "downlink_data_rate"} << same;
    // With the rule disabled, the same radio settings produce no finding. Only enabled rules count
    // toward the budget.
    QTest::newRow("data rate 8, the rule disabled")
        << Keyed_Par_Gen(33, US915_DR8) << Rules(Timer_Rule("N")) << false << none << same;
    QTest::newRow("payload size of the band")
        << Keyed_Par_Gen(53, US915_DR1) << timer << false << none << same;
    // 51 is below the 53 bytes noted for US915_DR1, so the difference is reported with the stored
    // size first.
    QTest::newRow("payload size below the band's")
        << Keyed_Par_Gen(51, US915_DR1) << timer << false << none << QList<int>{51, 53};
    // With no LoRa_Payload_Size element the image is built with size 1, which then differs from
    // the band's 53.
    QTest::newRow("payload size missing: the image gets 1")
        << QByteArray("<Par_Gen>" + US915_DR1 + Complete_Keys + "</Par_Gen>") << QByteArray()
        << false << none << QList<int>{1, 53};
    // This data rate text uses a single space and no tab, unlike the stored form in US915_DR1, so
    // the payload of 51 is not compared with anything.
    QTest::newRow("data rate not of the band: nothing to compare")
        << Keyed_Par_Gen(51, Radio("US915", "1 - LoRa: SF9/125kHz 1760 [bit/s]")) << timer << false
        << none << same;
}

void Test_Device_Update_Step::Warnings()
{
    QFETCH(QByteArray, par_gen);
    QFETCH(QByteArray, rules);
    QFETCH(bool, keys);
    QFETCH(QStringList, budget);
    QFETCH(QList<int>, payload);
    Temp_Program fx;
    fx.Make_Active_Configuration(QStringLiteral("Line 2"));
    const AppState& state = *fx.State;
    if (!par_gen.isNull())
        fx.Write_File("PROJECTS/Line 2/ParGen.xml", par_gen);
    if (!rules.isNull())
        fx.Write_File("PROJECTS/Line 2/LoRaWAN_SetAccess.xml", rules);

    Bin_Images images;
    const Configuration_Check check = Check_Configuration(state.Files, images);
    // Every row here is a warning, never an error. Check_Configuration must still succeed and
    // build the full 8192-byte bank2 image.
    QVERIFY2(!check.Error, qPrintable(state.Text(check.Error.value_or(Fault()))));
    QCOMPARE(images.Bank2_Output.size(), 8192);
    // The key question is built from the parameters the check read; an empty text means it would
    // not be asked.
    QCOMPARE(!Key_Padding_Question(state.Texts, check.Parameters).isEmpty(), keys);
    QStringList found;
    // Budget_Finding_Key maps each finding kind to a key so the list can be compared with the
    // row's strings in order.
    for (const Budget_Finding& finding : check.Budget_Errors)
        found << Budget_Finding_Key(finding.Kind);
    QCOMPARE(found, budget);
    QCOMPARE(check.Payload_Size_Differs.has_value(), !payload.isEmpty());
    if (!payload.isEmpty())
        QCOMPARE(state.Text(*check.Payload_Size_Differs),
                 QStringLiteral("Max Payload Size (LoRa_Payload_Size) %1 differs from the %2 "
                                "bytes of the RF band for the data rate")
                     .arg(payload[0])
                     .arg(payload[1]));
    // Has_Warnings covers all three sources. Findings_Question covers only the budget errors and
    // the payload size, so the key question alone leaves it empty.
    QCOMPARE(check.Has_Warnings(state.Texts), keys || !budget.isEmpty() || !payload.isEmpty());
    QCOMPARE(Findings_Question(state.Texts, check).isEmpty(),
             budget.isEmpty() && payload.isEmpty());
}

// The update step asks before it writes an image; only Yes goes on, a No stops it without a word
// and leaves the images of an earlier step as they were.
void Test_Device_Update_Step::Questions_Before_The_Images_data()
{
    QTest::addColumn<QByteArray>("par_gen");
    QTest::addColumn<QStringList>("questions"); // "KEYS": the parameter window's key question
    // Answers pair with questions by position. The expected questions are queued in order, so any
    // question asked out of order or not expected fails VERIFY_MESSAGES.
    QTest::addColumn<QList<bool>>("answers");   // one a question asked; Yes opens the dialog

    // This single question lists both findings from US915_DR8 with a payload of 11: the data rate
    // 8 uplink and the size difference against 33 bytes.
    const QString findings =
        QStringLiteral("The device would not work as configured:\n\nError: Rule 0: Data rates 8 "
                       "to 13 of this band are for downlinks only: no uplink is sent with them. "
                       "Data rate: 8\nMax Payload Size (LoRa_Payload_Size) 11 differs from the 33 "
                       "bytes of the RF band for the data rate\n\nUpdate the device anyway?");
    // Without keys and with data rate 8, this file raises both the key question and the findings
    // question.
    const QByteArray keyless = Par_Gen(11, US915_DR8);
    QTest::newRow("nothing to ask") << Keyed_Par_Gen(11) << QStringList() << QList<bool>();
    QTest::newRow("keys: No") << Par_Gen(11) << QStringList{"KEYS"} << QList<bool>{false};
    QTest::newRow("keys: Yes") << Par_Gen(11) << QStringList{"KEYS"} << QList<bool>{true};
    QTest::newRow("findings: No") << Keyed_Par_Gen(11, US915_DR8) << QStringList{findings}
                                  << QList<bool>{false};
    QTest::newRow("findings: Yes")
        << Keyed_Par_Gen(11, US915_DR8) << QStringList{findings} << QList<bool>{true};
    // Only the key question is queued here. If the step also asked about the findings after a No,
    // the unexpected question would fail the test.
    QTest::newRow("keys No: the findings are not asked")
        << keyless << QStringList{"KEYS"} << QList<bool>{false};
    QTest::newRow("keys Yes, findings No")
        << keyless << QStringList{"KEYS", findings} << QList<bool>{true, false};
    QTest::newRow("keys Yes, findings Yes")
        << keyless << QStringList{"KEYS", findings} << QList<bool>{true, true};
}

void Test_Device_Update_Step::Questions_Before_The_Images()
{
    QFETCH(QByteArray, par_gen);
    QFETCH(QStringList, questions);
    QFETCH(QList<bool>, answers);
    Temp_Program fx;
    fx.Make_Active_Configuration(QStringLiteral("Line 4"));
    AppState& state = *fx.State;
    fx.Write_File("PROJECTS/Line 4/ParGen.xml", par_gen);
    fx.Write_File("PROJECTS/Line 4/LoRaWAN_SetAccess.xml", Rules(Timer_Rule()));
    fx.Write_File("PROJECTS/Line 4/bin/bank1.bin", "earlier");
    for (int k = 0; k < questions.size(); ++k) {
        // "KEYS" stands for the text Key_Padding_Question builds from the parameter file as read.
        // Any other entry is the literal question text.
        const QString text =
            questions[k] == QLatin1String("KEYS")
                ? Key_Padding_Question(state.Texts, Read_Par_Gen(state.Files.Par_Gen).Fields)
                : questions[k];
        QVERIFY(!text.isEmpty());
        fx.Messages.Expect_Question(text, answers[k]);
    }
    TFBoot dialog(state, state, state, state, fx.Edge);
    bool shown = false;
    // The zero-delay timer fires only once an event loop runs. If Update_Device opened the dialog,
    // it is visible at that moment, and reject lets Update_Device return.
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.isVisible();
        dialog.reject();
    });
    Update_Device(state, state, fx.Messages, dialog);
    // When the dialog never opened, the timer is still pending; processing events here fires it
    // now, so shown stays false and the pending call does not run later.
    QCoreApplication::processEvents();
    VERIFY_MESSAGES(fx.Messages);
    // The step goes on only if no question was answered No. With no questions at all, it goes on.
    const bool go_on = !answers.contains(false);
    QCOMPARE(shown, go_on);
    // 7 is the length of the "earlier" marker. A stopped step must leave it untouched and write no
    // bank2.bin.
    QCOMPARE(Read_File(state.Files.Bin_Folder + "/bank1.bin").size(), go_on ? 2048 : 7);
    QCOMPARE(QFile::exists(state.Files.Bin_Folder + "/bank2.bin"), go_on);
}

void Test_Device_Update_Step::Failed_Step_Shows_Its_Error_And_No_Dialog()
{
    Temp_Program fx;
    fx.Make_Active_Configuration(QStringLiteral("Line 3"));
    AppState& state = *fx.State;
    TFBoot dialog(state, state, state, state, fx.Edge);
    bool shown = false;
    // Each call arms one fresh timer, so the helper is called again before every Update_Device
    // that may open the dialog.
    const auto watch_dialog = [&] {
        QTimer::singleShot(0, &dialog, [&] {
            shown = dialog.isVisible();
            dialog.reject();
        });
    };

    // A missing bin folder is created.
    fx.Write_File("PROJECTS/Line 3/ParGen.xml", Keyed_Par_Gen(11));
    // Update_Device must recreate the removed folder and write the full 8192-byte bank2.bin before
    // the dialog opens.
    QDir(state.Files.Bin_Folder).removeRecursively();
    watch_dialog();
    Update_Device(state, state, fx.Messages, dialog);
    QVERIFY(shown);
    QCOMPARE(Read_File(state.Files.Bin_Folder + "/bank2.bin").size(), 8192);

    // A disk that fills up in the middle of the second image: no dialog, both images as they were.
    SKIP_WITHOUT_FULL_DISK();
    const QString bank1 = state.Files.Bin_Folder + "/bank1.bin";
    const QString bank2 = state.Files.Bin_Folder + "/bank2.bin";
    // The combined old contents are kept so that a partial write of either image can be detected
    // afterwards.
    const QByteArray old_images = Read_File(bank1) + Read_File(bank2);
    // A different address and JoinEUI make the new images differ from the old ones, so a
    // half-finished replacement would show in the comparison.
    fx.Write_File("PROJECTS/Line 3/ParGen.xml",
                  Keyed_Par_Gen(11, "<Ethernet_IP4>77</Ethernet_IP4>"
                                    "<LoRa_JoinEUI>70B3D57ED0000002</LoRa_JoinEUI>"));
    const QString message =
        "Error! The device images cannot be written: " + QDir::toNativeSeparators(bank2) + ": " +
        File_Too_Large_Reason();
    // With a 4096-byte file limit, the 2048-byte bank1 fits and the 8192-byte bank2 does not, so
    // the failure comes after the first image was already produced. The step must still leave both
    // files as they were.
    const QByteArray outcome = Run_With_File_Limit(4096, [&] {
        fx.Messages.Expect_Error(message);
        shown = false;
        watch_dialog();
        Update_Device(state, state, fx.Messages, dialog);
        QCoreApplication::processEvents();
        // The messages shown and whether the dialog opened are returned as one string, so the
        // comparison below proves there was exactly one error and no dialog.
        return fx.Messages.Shown.join(u'\n').toUtf8() + (shown ? "\ndialog shown" : "");
    });
    QCOMPARE(QString::fromUtf8(outcome), "error: " + message);
    QCOMPARE(Read_File(bank1) + Read_File(bank2), old_images);
    // The plain parameters are put back so the cases that follow start from the keyed, 11-byte
    // configuration.
    fx.Write_File("PROJECTS/Line 3/ParGen.xml", Keyed_Par_Gen(11));

    // A bin folder that cannot be made: the error names the image that could not be written.
    QDir(state.Files.Bin_Folder).removeRecursively();
    // A regular file at the bin folder's path makes folder creation fail. The error names
    // bank1.bin, the first image the step tries to write.
    fx.Write_File("PROJECTS/Line 3/bin", "a file in the way");
    fx.Messages.Expect_Error("Error! The device images cannot be written: " +
                             QDir::toNativeSeparators(state.Files.Bin_Folder + "/bank1.bin") +
                             ": Not a directory");
    shown = false;
    watch_dialog();
    Update_Device(state, state, fx.Messages, dialog);
    QCoreApplication::processEvents();
    VERIFY_MESSAGES(fx.Messages);
    QVERIFY(!shown);

    // Rules that do not fit the payload.
    fx.Write_File("PROJECTS/Line 3/ParGen.xml", Par_Gen(10));
    fx.Write_File("PROJECTS/Line 3/LoRaWAN_SetAccess.xml", Rules(Rule_Of_9));
    fx.Messages.Expect_Error(state.Text(Update_Step_Text::Payload_Not_Conforming));
    watch_dialog();
    Update_Device(state, state, fx.Messages, dialog);
    QCoreApplication::processEvents();
    VERIFY_MESSAGES(fx.Messages);
    QVERIFY(!shown);
}

// A program killed between the replacement of the two images leaves a new bank1.bin beside an
// old bank2.bin (or the reverse); the files may also have been edited since the images were
// written. Sound images that are not what the configuration builds now never reach the device,
// whether the check builds anew or is given what the update step read and built.
void Test_Device_Update_Step::Images_On_Disk_Are_The_Configuration_s_data()
{
    QTest::addColumn<QString>("older");   // the image of the earlier build put back; empty: none
    QTest::addColumn<QByteArray>("edit"); // "address": parameters edited after the build
    QTest::addColumn<QString>("differs"); // the image named in the error; empty: no error
    QTest::newRow("both of this build") << "" << QByteArray() << "";
    QTest::newRow("old bank2.bin beside a new bank1.bin")
        << "bank2.bin" << QByteArray() << "bank2.bin";
    QTest::newRow("old bank1.bin beside a new bank2.bin")
        << "bank1.bin" << QByteArray() << "bank1.bin";
    QTest::newRow("parameters edited after the build")
        << "" << QByteArray("address") << "bank1.bin";
    // The files changed, but not what the images hold.
    QTest::newRow("a comment added after the build") << "" << QByteArray("comment") << "";
}

void Test_Device_Update_Step::Images_On_Disk_Are_The_Configuration_s()
{
    QFETCH(QString, older);
    QFETCH(QByteArray, edit);
    QFETCH(QString, differs);
    Temp_Program fx;
    fx.Make_Active_Configuration(QStringLiteral("Line 4"));
    const AppState& state = *fx.State;
    // The address goes into bank1.bin, the rule into bank2.bin.
    const auto write_par_gen = [&](int address, int num_byte, const QByteArray& comment = {}) {
        fx.Write_File(
            "PROJECTS/Line 4/ParGen.xml",
            Par_Gen(11).replace("</Par_Gen>", "<Ethernet_IP4>" + QByteArray::number(address) +
                                                  "</Ethernet_IP4>" + comment + "</Par_Gen>"));
        fx.Write_File("PROJECTS/Line 4/LoRaWAN_SetAccess.xml",
                      Rules("<row Enable=\"Y\" StartByte=\"0\" NumByte=\"" +
                            QByteArray::number(num_byte) + "\"/>"));
    };
    // The update step: one reading, its images written.
    Update_Build build;
    // The read result and the images from the same check are kept together in build, so
    // Check_Saved_Images can later be given exactly what the step read and built.
    const auto update_step = [&] {
        const Configuration_Check check = Check_Configuration(state.Files, build.Images);
        QVERIFY(!check.Error);
        build.Read = check.Read;
        QVERIFY(!Save_Update_Images(state.Files, build.Read, build.Images));
    };
    // The first build uses address 7 and NumByte 8. If a row names an older image, it is copied
    // from this build.
    write_par_gen(7, 8);
    update_step();
    const QString path = state.Files.Bin_Folder + u'/';
    const QByteArray earlier = older.isEmpty() ? QByteArray() : Read_File(path + older);

    if (edit == "address") {
        // Only the address changes, so the new configuration builds a different bank1.bin, while
        // the images on disk remain those of the first build.
        write_par_gen(8, 8);
    } else if (edit == "comment") {
        write_par_gen(7, 8, "<!-- checked -->");
    } else {
        // The second build changes both the address and the rule, so both images differ from the
        // first build's. Putting one earlier image back then leaves a mixed pair on disk.
        write_par_gen(9, 9);
        update_step();
        if (!older.isEmpty()) {
            QFile::remove(path + older);
            fx.Write_File("PROJECTS/Line 4/bin/" + older, earlier);
        }
    }
    // Both forms of the check must agree: one reads and builds anew, the other is handed
    // build.Read and build.Images from the last update step.
    for (const bool given_the_build : {false, true}) {
        const std::optional<QString> error = Message_Of(
            state, given_the_build ? Check_Saved_Images(state.Files, build.Read, build.Images)
                                   : Check_Saved_Images(state.Files));
        // A row with no named image expects no error. Otherwise the error must name exactly the
        // image that does not match.
        if (differs.isEmpty())
            QVERIFY2(!error, qPrintable(error.value_or(QString())));
        else
            QCOMPARE(error, "Error! The device images cannot be written: " +
                                QDir::toNativeSeparators(path + differs) +
                                ": the images on disk are not the ones this configuration builds");
    }
}

// The same through the update dialog: images of two builds put in place while it is open stop
// the update before the job is written, and the updater is not started.
void Test_Device_Update_Step::Update_Stops_On_Images_Of_Two_Builds()
{
    Temp_Program fx;
    fx.Make_Active_Configuration(QStringLiteral("Line 5"));
    AppState& state = *fx.State;
    // With no rules file yet, this first step writes images built without any rule, and their
    // bank2.bin is kept below.
    fx.Write_File("PROJECTS/Line 5/ParGen.xml", Keyed_Par_Gen(11));
    Bin_Images images;
    QVERIFY(!Prepare_Update(state.Files, images));
    const QString bank2 = state.Files.Bin_Folder + "/bank2.bin";
    const QByteArray earlier_bank2 = Read_File(bank2);
    // Adding a rule changes what bank2.bin must hold, so Update_Device writes a new bank2.bin
    // before it opens the dialog.
    fx.Write_File("PROJECTS/Line 5/LoRaWAN_SetAccess.xml", Rules(Rule_Of_9));

    Fake_Echo echo({Echo_Result::Reply(11)});
    TFBoot dialog(state, state, state, state,
                  Edges{fx.Messages, echo, fx.Runner, fx.Version, fx.Urls, fx.Chooser, fx.Clock});
    QTimer::singleShot(0, &dialog, [&] {
        // While the dialog is open, the bank2.bin built without the rule is put back beside the
        // new bank1.bin, giving images of two builds.
        QFile::remove(bank2);
        fx.Write_File("PROJECTS/Line 5/bin/bank2.bin", earlier_bank2);
        // Parameters and LoRaWAN, the choice that sends both images.
        dialog.findChild<QComboBox*>(QStringLiteral("CB_Update_Options"))->setCurrentIndex(0);
        fx.Messages.Expect_Error(
            "Error! The device images cannot be written: " + QDir::toNativeSeparators(bank2) +
            ": the images on disk are not the ones this configuration builds");
        // The click starts the update sequence, and Run_Sequence drives it to its end with
        // fx.Clock before the dialog is closed.
        dialog.Btn_UpdateClick();
        QVERIFY(Run_Sequence(*dialog.findChild<Update_Sequence*>(), fx.Clock));
        dialog.reject();
    });
    Update_Device(state, state, fx.Messages, dialog);
    VERIFY_MESSAGES(fx.Messages);
    // Two echo requests are still made. What must not happen is the job being written or any
    // program being started.
    QCOMPARE(echo.Count(), 2);
    QVERIFY(fx.Runner.Started.isEmpty());
    QVERIFY(!QFile::exists(state.Program_Folder + "/Ethernet_Update.xml"));
}

void Test_Device_Update_Step::Whole_Update_With_The_Stand_In_Updater()
{
    Temp_Program fx;
    AppState& state = *fx.State;
    QVERIFY(!Create_Configuration(state.Projects_Folder, QStringLiteral("Pump Station")));
    state.Activate_Configuration(QStringLiteral("Pump Station"));

    // Parameters and rules as the editors write them.
    Par_Gen_Fields p = Fields_With_Keys();
    // 51 is 0x33, and it is compared below at offset 0x42 of bank2.bin.
    p.LoRa_Payload_Size = QStringLiteral("51");
    p.LoRa_FPort = QStringLiteral("Variable");
    p.LoRa_RF_Band = QStringLiteral("EU868");
    // 17 is 0x11, which appears little-endian as 11000000 at offset 0x018 of bank1.bin.
    p.Modbus_Slave_IDDevice = QStringLiteral("17");
    p.Ethernet_IP = {"10", "1", "2", "3"};
    QVERIFY(Write_Par_Gen(state.Files.Par_Gen, p));
    Rules_Table up(Rules_Table::Kind::Uplink);
    Rules_Table down(Rules_Table::Kind::Downlink);
    up.Reset(Variable_Port_Rows);
    down.Reset(Variable_Port_Rows);
    const QStringList uplink_rule{"1", "Y", "4", "49", "Y", "N", "Y", "120", "21", "level"};
    const QStringList downlink_rule{"1", "Y", "100", "2", "30", "valve"};
    // Only row 1 is filled, from column 1 up to each table's column count; column 0 is not set by
    // these loops.
    for (int c = 1; c < Uplink_Col::Count; ++c)
        up.Set_Cell(1, c, uplink_rule[c]);
    for (int c = 1; c < Downlink_Col::Count; ++c)
        down.Set_Cell(1, c, downlink_rule[c]);
    QVERIFY(Save_Rules_File(state.Files.Set_Access, up, down));

    // The stand-in where the updater belongs; the device answers.
    const QString updater = state.Program_Folder + "/Ethernet_Update.exe";
    // The program built as STAND_IN_UPDATER is copied to the path where the update runs
    // Ethernet_Update.exe.
    QVERIFY(QFile::copy(QStringLiteral(STAND_IN_UPDATER), updater));
    const QString record = fx.Path("record.txt");
    // Both values reach the started program through the environment. They are removed right after
    // Update_Device so later tests do not see them.
    qputenv("FAB_STAND_IN_RECORD", record.toLocal8Bit());
    qputenv("FAB_STAND_IN_MS", "50");
    Fake_Echo echo({Echo_Result::Reply(11)});
    System_Program_Runner runner;
    // Unlike fx.Clock in the test above, this clock uses real time because a real process is
    // started.
    Qt_Clock clock; // a real updater, real time

    TFBoot dialog(state, state, state, state,
                  Edges{fx.Messages, echo, runner, fx.Version, fx.Urls, fx.Chooser, clock});
    QTimer::singleShot(0, &dialog, [&] {
        const QStringList octets{"10", "1", "2", "3"};
        for (int k = 0; k < 4; ++k)
            dialog.findChild<QLineEdit*>(QStringLiteral("E_IP%1").arg(k + 1))->setText(octets[k]);
        dialog.Btn_UpdateClick();
        // The update runs a real process, so the test waits up to 20000 ms for the sequence to
        // become idle before closing the dialog.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.findChild<Update_Sequence*>()->Is_Busy(), 20000);
        dialog.reject();
    });
    Update_Device(state, state, fx.Messages, dialog);
    qunsetenv("FAB_STAND_IN_RECORD");
    qunsetenv("FAB_STAND_IN_MS");
    VERIFY_MESSAGES(fx.Messages);

    const QByteArray bank1 = Read_File(state.Files.Bin_Folder + "/bank1.bin");
    QCOMPARE(bank1.size(), 2048);
    QCOMPARE(bank1.mid(0x018, 4), QByteArray::fromHex("11000000"));
    // The four address octets are stored in order: 0A 01 02 03 is 10.1.2.3.
    QCOMPARE(bank1.mid(0x028, 4), QByteArray::fromHex("0A010203"));
    QCOMPARE(bank1.mid(0x65C, 4), QByteArray::fromHex("00000800"));
    // The last four bytes of bank1.bin hold the byte sum of offsets 0 to 0x7FB, stored
    // little-endian. For example, a sum of 0x1234 would read 34 12 00 00.
    std::uint32_t sum = 0;
    for (int k = 0; k < 0x7FC; ++k)
        sum += static_cast<unsigned char>(bank1[k]);
    const auto byte = [&](int k) { return std::uint32_t(static_cast<unsigned char>(bank1[k])); };
    QCOMPARE(byte(0x7FC) | byte(0x7FD) << 8 | byte(0x7FE) << 16 | byte(0x7FF) << 24, sum);

    const QByteArray bank2 = Read_File(state.Files.Bin_Folder + "/bank2.bin");
    QCOMPARE(bank2.size(), 8192);
    QCOMPARE(bank2.mid(0x00, 4), QByteArray::fromHex("05000006"));
    QCOMPARE(bank2.mid(0x42, 2), QByteArray::fromHex("3301"));
    QCOMPARE(bank2.mid(0x50, 4), QByteArray::fromHex("01000100"));
    // The uplink row's values show up here: 0x04 is 4, 0x31 is 49, 0x15 is 21 and 0x78 is 120. The
    // rest of the 24 bytes are zero.
    QCOMPARE(bank2.mid(0x400, 24),
             QByteArray::fromHex("04003100 05150000 78000000") + QByteArray(12, '\0'));
    // From the downlink row: 0x64 is 100, 0x02 is 2 and 0x1E is 30. The remaining bytes are zero.
    QCOMPARE(bank2.mid(0x1000, 24),
             QByteArray::fromHex("64000200 001E0000 00000000") + QByteArray(12, '\0'));

    // The job names the device and the three files; the updater found it where it looked.
    const QByteArray job = Read_File(state.Program_Folder + "/Ethernet_Update.xml");
    pugi::xml_document doc;
    QVERIFY(Xml_Parse(job, doc));
    const pugi::xml_node root = Xml_First_Node(doc);
    QCOMPARE(Xml_Child_Text_Or(root, "IP_Address_Dev", {}), QStringLiteral("10.1.2.3"));
    QStringList files;
    for (pugi::xml_node op : root.child("Operations").children())
        files << Xml_Child_Text_Or(op, "Ope_FileName", {});
    // The operations list three files in order: the master folder's SimX4410.sim first, then
    // bank1.bin and bank2.bin, each with native separators.
    QCOMPARE(files, (QStringList{QDir::toNativeSeparators(state.Master_Folder + "/SimX4410.sim"),
                                 QDir::toNativeSeparators(state.Files.Bin_Folder + "/bank1.bin"),
                                 QDir::toNativeSeparators(state.Files.Bin_Folder + "/bank2.bin")}));
    // The record file is written by the started program. It must report parameters=0 and end with
    // the exact job text, which shows the program read the job the dialog wrote.
    const QByteArray seen = Read_File(record);
    QVERIFY2(seen.contains("\nparameters=0\n"), seen.constData());
    QVERIFY(seen.endsWith("job=" + job));
    // A successful update stores the device address typed into the dialog in the application
    // state.
    QCOMPARE(state.Device_IP_Address, QStringLiteral("10.1.2.3"));
    QCOMPARE(echo.Count(), 2);
}

QTEST_MAIN(Test_Device_Update_Step)
#include "Test_Device_Update_Step.moc"
