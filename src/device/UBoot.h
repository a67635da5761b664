#pragma once
// The update dialog: the device's address in four octet fields, what to update, whether the
// updater reads the data back. The update button tests the address with ICMP echo requests,
// remembers the choices, writes the updater's job and runs the updater.

#include "common/UDialog.h"
#include "device/Icmp_Echo.h"
#include "state/Edges.h"

#include <QString>

class AppState;
class Input_Sink;
class Message_Box;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

class TFBoot : public TFDialog {
    Q_OBJECT
public:
    TFBoot(AppState& state, const Edges& edges, QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;
    // Tests the address; on success remembers it and the choices, writes the job and runs the
    // updater; otherwise tells why. Nothing happens but a warning while an updater started
    // earlier still runs. The dialog stays open.
    void Btn_UpdateClick();
    // The reachability test of the typed address (Run_Reachability_Test); true when the last
    // request was answered. Window messages are processed meanwhile, user input is dropped, and the
    // update button shows the attempt and the address.
    bool Send_Ping();
    // Writes Ethernet_Update.xml from the dialog's current fields, the address in dotted decimals;
    // false, after telling the user, when it cannot be written or the images it would send do not
    // read back sound.
    bool Compile_XML_Parameter_New_Boot();

    // The octet fields joined with "." as typed.
    QString Address_Text() const;

    int Form_Type = 1; // Ethernet: the only variant of this build
    int ping_res = 0;  // last echo outcome: 0 none yet, 1 reply with data, 2 no reply

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Locks the controls while a test or the updater runs and drops the user's input; the window
    // keeps painting.
    void Set_Busy(bool busy);
    // Runs the updater and waits for it, showing the seconds on the update button and then, for
    // a moment, how it ended.
    void Run_Updater();
    void Show_Update_Caption();
    // The update button's caption, with its hint.
    void Set_Update_Caption(const QString& caption);

    AppState& State;
    Edges Edge;
    bool Busy = false;
    Echo_Result Echo_Problem; // the error that ended the last test, if one did
    Input_Sink* Input;
    QTimer* End_Caption; // puts the update button's caption back after the updater's end

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QWidget* P_IP_Address;
    QLabel* L_IP_Address;
    QLineEdit* E_IP[4];
    QWidget* P_Options;
    QLabel* L_Update_Option;
    QComboBox* CB_Update_Options;
    QCheckBox* CB_Update_Option_Read_Back;
    QWidget* P_Button;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Update;
};

// The update step: the configuration checked (Check_Configuration), the key question and the
// question about the other findings asked, images saved, then the update dialog. An error that
// stops the step goes to messages; a No to a question stops it without a word.
void Update_Device(const AppState& state, Message_Box& messages, TFBoot& dialog);
