/*
 * Builds and drives the update dialog TFBoot, and provides Update_Device, the step that checks and
 * saves the images before showing the dialog. The constructor lays out the widgets and wires
 * Update_Sequence's signals: Attempt_Started and Updater_Progress rewrite the update button's
 * caption, and Device_Found stores the tested address and choices. Finished unlocks the dialog,
 * records the run and reports it. Btn_UpdateClick builds Running from the fields, the options and
 * Build, sets Busy and starts the sequence. While Busy holds, reject and closeEvent keep the
 * dialog open. Update_Device calls Set_Build before exec so the run can use what was read and
 * built.
 */
#include "device/UBoot.h"

#include "common/Identity.h"
#include "common/Message_Box.h"
#include "common/Text_Utils.h"
#include "common/UWidgets.h"
#include "device/Boot_Texts.h"
#include "device/Device_Update_Step.h"
#include "device/Ethernet_Update_Job.h"
#include "device/History_Texts.h"
#include "device/Icmp_Echo.h"
#include "device/Update_History.h"
#include "device/Update_Job_Format.h"
#include "device/Update_Messages.h"
#include "params/Par_Gen_Help.h"
#include "state/AppState.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Pixel sizes of the fixed layout: FormShow stacks Title_Height, then these three heights, then
// Button_Bar_Height to get the client height.
constexpr int Client_Width = 449;
constexpr int Address_Height = 49;
constexpr int Options_Height = 72;
constexpr int Note_Height = 22;
constexpr int Update_Button_Width = 228;

// Left edges of the four 41-wide octet fields and of the three dots between them: field 1 spans 35
// to 76, its dot sits at 83, and field 2 starts at 91.
constexpr int Octet_Lefts[4] = {35, 91, 147, 203};
constexpr int Dot_Lefts[3] = {83, 139, 193};

} // namespace

TFBoot::TFBoot(const Program_Texts& texts, Program_Options& options, Session_State& session,
               const Program_Folders& folders, const Edges& edges, QWidget* parent)
    : TFDialog("TFBoot", parent,
               Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint),
      State{texts.Texts, options, session, folders}, Edge(edges),
      Sequence(new Update_Sequence(edges.Echo, edges.Runner, edges.Time, this))
{
    Sequence->setObjectName(QStringLiteral("Sequence"));
    // The caption uses Running.Address, so it names the address of the run under way rather than
    // what the fields hold now.
    connect(Sequence, &Update_Sequence::Attempt_Started, this, [this](int attempt) {
        Set_Update_Caption(
            Testing_Caption(State.Texts, attempt, Dotted_Decimal_IPv4(Running.Address)));
    });
    connect(Sequence, &Update_Sequence::Device_Found, this, &TFBoot::Device_Found);
    connect(Sequence, &Update_Sequence::Updater_Progress, this, &TFBoot::Updater_Progress);
    connect(Sequence, &Update_Sequence::Finished, this, &TFBoot::Sequence_Finished);
    const Title_Panel title = Make_Title_Panel(this, Client_Width);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    P_IP_Address = new QWidget(this);
    P_IP_Address->setObjectName(QStringLiteral("P_IP_Address"));
    L_IP_Address = Make_Label(P_IP_Address, "L_IP_Address", 16, 4);
    // Each field starts at "0" and is named E_IP1 to E_IP4; the chain receives them left to right.
    auto* octets = new Octet_Chain(this);
    for (int k = 0; k < 4; ++k) {
        E_IP[k] = new QLineEdit(QStringLiteral("0"), P_IP_Address);
        E_IP[k]->setObjectName(QStringLiteral("E_IP%1").arg(k + 1));
        E_IP[k]->setGeometry(Octet_Lefts[k], 23, 41, 21);
        octets->Append(E_IP[k]);
    }
    for (int k = 0; k < 3; ++k)
        Set_Label_Text(Make_Label(P_IP_Address, "L_Dot", Dot_Lefts[k], 31), QStringLiteral("."));

    P_Options = new QWidget(this);
    P_Options->setObjectName(QStringLiteral("P_Options"));
    L_Update_Option = Make_Label(P_Options, "L_Update_Option", 16, 4);
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setEditable(false);
    CB_Update_Options->setGeometry(35, 23, 382, 21);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->setGeometry(16, 50, 401, 17);
    // Under the options, a line that stays: the firmware file the option needs and misses, or
    // how the last run's updater ended.
    L_Update_Note = Make_Label(this, "L_Update_Note", 16, 0);
    // A new option recomputes the note: an old outcome is cleared, and the missing-firmware line
    // appears or goes for the new option.
    connect(CB_Update_Options, &QComboBox::currentIndexChanged, this, [this] { Show_Note({}); });

    P_Button = Make_Button_Bar(this);
    Btn_Cancel = Make_Bar_Button(P_Button, "Btn_Cancel", 16, QStyle::SP_DialogCancelButton);
    // The update button is wider: it shows the progress of the test and of the updater.
    Btn_Update = Make_Button(P_Button, "Btn_Update",
                             QRect(132, Bar_Button_Top, Update_Button_Width, Button_Size.height()),
                             QStyle::SP_ArrowUp);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBoot::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);

    // Address panel, options panel, button panel.
    setTabOrder(E_IP[0], E_IP[1]);
    setTabOrder(E_IP[1], E_IP[2]);
    setTabOrder(E_IP[2], E_IP[3]);
    setTabOrder(E_IP[3], CB_Update_Options);
    setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
    setTabOrder(CB_Update_Option_Read_Back, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Update);
    Set_Lang();
}

void TFBoot::Set_Lang()
{
    using namespace Boot_Text;
    setWindowTitle(State.Text(Caption));
    Set_Label_Text(L_SW_Desc, State.Text(Description));
    Set_Label_Text(L_IP_Address, State.Text(IP_Address));
    Set_Label_Text(L_Update_Option, State.Text(Update_Option));
    // Refilling the list resets the option to 0; FormShow puts back the session's choice after
    // calling Set_Lang.
    CB_Update_Options->clear();
    CB_Update_Options->addItems(
        {State.Text(Option_All), State.Text(Option_Firmware), State.Text(Option_Configuration)});
    CB_Update_Options->setCurrentIndex(0);
    Set_Button_Text(CB_Update_Option_Read_Back, State.Text(Read_Back), State.Text(Read_Back_Hint));
    Set_Button_Text(Btn_Cancel, State.Text(Cancel), State.Text(Cancel_Hint));
    Show_Update_Caption();
    // IP_Octet_Hint is the first of four consecutive text numbers, one hint per field.
    for (int k = 0; k < 4; ++k)
        E_IP[k]->setToolTip(State.Text(IP_Octet_Hint + k));
    CB_Update_Options->setToolTip(State.Text(Options_Hint));
}

void TFBoot::Set_Update_Caption(const QString& caption)
{
    Set_Button_Text(Btn_Update, caption, State.Text(Boot_Text::Update_Hint));
}

void TFBoot::FormShow()
{
    Set_Lang();
    Set_Label_Text(L_SW_Code, Software_Code);

    // Title, address and options stacked from the top, buttons at the bottom.
    int top = Title_Height;
    P_IP_Address->setGeometry(0, top, Client_Width, Address_Height);
    P_IP_Address->setVisible(true);
    top += Address_Height;
    P_Options->setGeometry(0, top, Client_Width, Options_Height);
    P_Options->setVisible(true);
    top += Options_Height;
    L_Update_Note->move(16, top);
    top += Note_Height;
    setFixedSize(Client_Width, top + Button_Bar_Height);
    Place_Button_Bar(P_Button);

    QString octets[4];
    const QString& remembered = State.Options.Device_IP_Address;
    // The remembered address fills the fields only when it splits into four parts; otherwise the
    // fields keep their current text.
    if (!remembered.isEmpty() &&
        Split_IPv4_Text(remembered, octets[0], octets[1], octets[2], octets[3]))
        for (int k = 0; k < 4; ++k)
            E_IP[k]->setText(octets[k]);

    // Restores the session's choices after Set_Lang reset the option to 0.
    CB_Update_Options->setCurrentIndex(State.Session.Update_Option_Index);
    CB_Update_Option_Read_Back->setChecked(State.Session.Read_Back_Option);
    Show_Note({});
    // The first field is focused only when enabled, and it is disabled while a run holds the
    // address panel locked.
    if (E_IP[0]->isEnabled())
        E_IP[0]->setFocus();
}

QString TFBoot::Address_Text() const
{
    // Joined without checks, so empty fields give text such as "192..0.1", which reaches
    // Make_Update_Request as it is.
    return E_IP[0]->text() + u'.' + E_IP[1]->text() + u'.' + E_IP[2]->text() + u'.' +
           E_IP[3]->text();
}

void TFBoot::Show_Update_Caption()
{
    Set_Update_Caption(State.Text(Boot_Text::Update));
}

void TFBoot::Set_Busy(bool busy)
{
    // Busy is what reject, closeEvent and Btn_UpdateClick test; the three panels hold every input
    // control.
    Busy.Set_Busy(busy);
    P_IP_Address->setEnabled(!busy);
    P_Options->setEnabled(!busy);
    P_Button->setEnabled(!busy);
}

QString TFBoot::Firmware_Path() const
{
    // Always uses a forward slash; Show_Note converts it to native separators for display.
    return State.Folders.Master_Folder + u'/' + Firmware_File_Name;
}

bool TFBoot::Firmware_Missing() const
{
    // Option 2 (configuration only) never reports missing firmware, whatever is on disk.
    return Job_Sends_Firmware(CB_Update_Options->currentIndex()) &&
           !QFileInfo(Firmware_Path()).isFile();
}

void TFBoot::Show_Note(const QString& outcome)
{
    // A given outcome takes precedence over the missing-firmware line; with neither, the label is
    // emptied. The width leaves 16 pixels on each side.
    const QString note = !outcome.isEmpty()   ? outcome
                         : Firmware_Missing() ? State.Text(History_Text::Firmware_Missing) +
                                                    QDir::toNativeSeparators(Firmware_Path())
                                              : QString();
    Set_Label_Text(L_Update_Note, note, Client_Width - 32);
}

void TFBoot::Btn_UpdateClick()
{
    // Clicks during a run do nothing.
    if (Busy.Is_Busy())
        return;
    // An option that sends the firmware needs its file: without it, the configuration alone may go.
    if (Firmware_Missing()) {
        if (!Edge.Messages.Ask_Yes_No(State.Text(History_Text::Firmware_Missing) +
                                      QDir::toNativeSeparators(Firmware_Path()) + u'\n' +
                                      State.Text(History_Text::Ask_Configuration_Only)))
            return;
        // Switching to option 2 emits currentIndexChanged, which already clears the note before
        // the call below.
        CB_Update_Options->setCurrentIndex(2);
    }
    Show_Note({});
    // Running is kept as a member so the signal handlers of this run (caption, Device_Found,
    // Sequence_Finished) read the same request.
    Running = Make_Update_Request(State.Folders, State.Session.Active_Conf_Folder,
                                  {Address_Text(), CB_Update_Options->currentIndex(),
                                   CB_Update_Option_Read_Back->isChecked()},
                                  Build);
    // -1 matches no elapsed second, so the first progress report, even at 0 ms, rewrites the
    // caption.
    Shown_Seconds = -1;
    Set_Busy(true);
    // Busy stays set until Sequence_Finished clears it.
    Sequence->Start(Running);
}

void TFBoot::Device_Found()
{
    // The settings keep the address that was tested as the job names it.
    State.Options.Device_IP_Address = Running.Job.Device_Address;
    // The choices are saved only when Device_Found arrives, so a run whose test finds no device
    // leaves them as they were.
    State.Session.Update_Option_Index = Running.Job.Option_Index;
    State.Session.Read_Back_Option = Running.Job.Read_Back;
}

void TFBoot::Updater_Progress(qint64 elapsed_ms)
{
    // Integer division: 1000 ms and 1999 ms both give second 1, so the caption changes at most
    // once per second.
    const qint64 seconds = elapsed_ms / 1000;
    if (seconds == Shown_Seconds)
        return;
    Shown_Seconds = seconds;
    Set_Update_Caption(Updater_Running_Caption(State.Texts, elapsed_ms));
}

void TFBoot::Sequence_Finished(const Update_Result& result)
{
    // Restored first, so the dialog is unlocked behind the message boxes that follow.
    Show_Update_Caption();
    Set_Busy(false);
    // The run is appended to the history before any message; a failed write is warned about last.
    const std::optional<Fault> unkept =
        Record_Update(Running, result, QDateTime::currentDateTime());
    const QString end = Updater_End_Caption(State.Texts, result);
    if (!end.isEmpty()) {
        // How the updater ended stays under the options; an end that is not a success is said
        // in a box as well.
        Show_Note(end);
        // A timeout is a warning, any other end that did not update is an error, and a success
        // shows only on the note line.
        if (result.End == Update_Result::Kind::Updater_Timed_Out)
            Edge.Messages.Warning(end);
        else if (!result.Updated())
            Edge.Messages.Error(end);
    } else {
        // With no end caption, Stop_Message supplies both the text and whether it is a warning or
        // an error.
        const Update_Stop_Message message = Stop_Message(State.Texts, Running, result);
        if (message.Warning)
            Edge.Messages.Warning(message.Text);
        else
            Edge.Messages.Error(message.Text);
    }
    if (unkept)
        Edge.Messages.Warning(State.Text(*unkept));
}

void TFBoot::reject()
{
    // While busy, Cancel and a dialog rejection are ignored.
    if (!Busy.Is_Busy())
        TFDialog::reject();
}

void TFBoot::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open while the sequence runs.
    if (Busy.Is_Busy())
        event->ignore();
    else
        TFDialog::closeEvent(event);
}

void Update_Device(const Program_Texts& texts, const Session_State& session, Message_Box& messages,
                   TFBoot& dialog)
{
    // Filled by Check_Configuration, then saved to disk and handed to the dialog.
    Bin_Images images;
    const Configuration_Check check = Check_Configuration(session.Files, images);
    // A configuration error stops the step before any question is asked.
    if (check.Error) {
        messages.Error(texts.Text(*check.Error));
        return;
    }
    // What the device would get wrong is asked about before an image is written; only Yes goes on.
    for (const QString& question : {Key_Padding_Question(texts.Texts, check.Parameters),
                                    Findings_Question(texts.Texts, check)})
        if (!question.isEmpty() && !messages.Ask_Yes_No(question))
            return;
    // Images are written only after every question got Yes.
    if (const std::optional<Fault> error = Save_Update_Images(session.Files, check.Read, images)) {
        messages.Error(texts.Text(*error));
        return;
    }
    // Update_Device hands over the build before exec, so the dialog's runs use this build rather
    // than rebuilding the configuration.
    dialog.Set_Build({check.Read, images});
    dialog.exec();
}
