#pragma once
// The update dialog: the device's address in four octet fields, what to update, whether the
// updater reads the data back. The update button runs the update sequence (Update_Sequence): it
// tests the address with ICMP echo requests, remembers the choices, writes the updater's job and
// runs the updater; the dialog shows its steps on the update button, how the updater ended on a
// line that stays (an error box too when it failed), and appends each run to the configuration's
// update history. An option that sends the firmware, whose file is missing, is said before
// Execute, and Execute offers to send the configuration only.

#include "common/Busy_State.h"
#include "common/UDialog.h"
#include "device/Device_Update_Step.h"
#include "device/Update_Sequence.h"
#include "state/Edges.h"
#include "texts/Text_Table.h"

#include <QString>
#include <optional>

class Message_Box;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
struct Program_Folders;
struct Program_Options;
struct Program_Texts;
struct Session_State;

// What the update dialog takes of the program's state: the texts it shows, the device address the
// settings keep, the session (the active configuration, the update choices) and the program's
// folders (the firmware, the job and the updater).
struct Boot_State {
    const Text_Table& Texts;
    Program_Options& Options;
    Session_State& Session;
    const Program_Folders& Folders;

    QString Text(int n) const { return Texts.Text(n); }
    QString Text(const Fault& fault) const { return Texts.Text(fault); }
};

class TFBoot : public TFDialog {
    Q_OBJECT
public:
    TFBoot(const Program_Texts& texts, Program_Options& options, Session_State& session,
           const Program_Folders& folders, const Edges& edges, QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;
    // What the update step read and built, for the comparison with the images on disk before the
    // job is written; without it the configuration is read and built anew for it.
    void Set_Build(Update_Build build) { Build = std::move(build); }
    // Starts the update sequence for the typed address and the chosen options: on success it
    // remembers the address and the choices, writes the job and runs the updater; otherwise the
    // user is told why. Until it ends the dialog is busy: its controls are locked, Cancel and the
    // close box do nothing, and a request to end the program waits. Nothing happens while busy.
    void Btn_UpdateClick();

    // The octet fields joined with "." as typed.
    QString Address_Text() const;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Locks the controls while the sequence runs; the window keeps painting.
    void Set_Busy(bool busy);
    void Device_Found();
    void Updater_Progress(qint64 elapsed_ms);
    // Tells how the run ended: a message, or how the updater ended on the update button for a
    // moment.
    void Sequence_Finished(const Update_Result& result);
    void Show_Update_Caption();
    // The firmware file the job sends, and whether the chosen option needs it and it is missing.
    QString Firmware_Path() const;
    bool Firmware_Missing() const;
    // The line under the options: outcome when given, else the missing firmware file, if any.
    void Show_Note(const QString& outcome);
    // The update button's caption, with its hint.
    void Set_Update_Caption(const QString& caption);

    Boot_State State;
    Edges Edge;
    Busy_State Busy;
    Update_Sequence* Sequence;
    Update_Request Running;            // the request of the run under way or the last one
    std::optional<Update_Build> Build; // from the update step
    qint64 Shown_Seconds = -1;         // the updater's seconds on the update button

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QWidget* P_IP_Address;
    QLabel* L_IP_Address;
    QLineEdit* E_IP[4];
    QWidget* P_Options;
    QLabel* L_Update_Option;
    QComboBox* CB_Update_Options;
    QCheckBox* CB_Update_Option_Read_Back;
    QLabel* L_Update_Note;
    QWidget* P_Button;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Update;
};

// The update step: the configuration checked (Check_Configuration), the key question and the
// question about the other findings asked, images saved, then the update dialog with what was
// read and built. The configuration is the session's active one. An error that
// stops the step goes to messages; a No to a question stops it without a word.
void Update_Device(const Program_Texts& texts, const Session_State& session, Message_Box& messages,
                   TFBoot& dialog);
