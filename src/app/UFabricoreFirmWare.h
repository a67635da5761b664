#pragma once
// The main window: the program's hub. Its construction is the program's start-up; it owns the
// process-wide state and every other window, offers the four steps, and saves the settings when
// it closes.

#include "common/Data_Folder.h"
#include "state/AppState.h"
#include "state/Edges.h"
#include "state/Program_Lock.h"

#include <QWidget>
#include <memory>

class Click_Label;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TFAbout;
class TFBoot;
class TFCommissioning;
class TFConfigurations;
class TFLoRa_Set_Access;
class TFNew_Project;
class TFOpenConf;
class TFParGen;
class TFSoftOptions;

class TFFabricoreFirmWare : public QWidget {
    Q_OBJECT
public:
    // folder: where the program keeps its data. Runs the whole start-up sequence; the first start
    // in the user's data folder says where that folder is. The windows it creates reach the user
    // and the outside world through edges.
    TFFabricoreFirmWare(const Data_Folder& folder, const Edges& edges, QWidget* parent = nullptr);
    // The portable program in program_folder.
    TFFabricoreFirmWare(const QString& program_folder, const Edges& edges,
                        QWidget* parent = nullptr);
    // The other windows go first, while the state they refer to still exists.
    ~TFFabricoreFirmWare() override;

    AppState& State() { return *App; }

    // False when another program holds the program folder, or when its lock cannot be made:
    // this one has told the user why, saves nothing and ends.
    bool Owns_Program_Folder() const { return Owns_Folder; }

    // The single click handler of every button of the window.
    void Btn_Click(QPushButton* button);
    void Set_Lang();
    // Every window takes the texts of the table as they are now.
    void Change_Language();
    void Save_Setting();
    void Create_New_Project();
    void Open_Project();

    // A request to end the program from outside (a stop signal): the window closes as with its
    // close box, saving the settings, and the program ends. While the update runs (the echo
    // test, the wait for the updater) this happens once it has ended.
    void Close_Program();

    // The periodic version check: shows the download link when a newer version exists.
    void Timer_UpdateTimer();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter on the focused button presses it (Press_Focused_Button).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate(const Data_Folder& folder);
    void Place_Controls();
    void Create_Program_Folders();
    // One program per program folder: the lock is taken, or the user is told why it is not.
    void Take_Program_Folder();
    void Show_Configuration_Lines();
    void Set_Update_Link();
    // The periodic version check runs only while internet access and the check are both allowed.
    void Enable_Update_Timer();
    QString Settings_Path() const;

    std::unique_ptr<AppState> App;
    Edges Edge;
    Program_Lock Folder_Lock;
    bool Owns_Folder = false;
    bool Closing = false; // Close_Program was asked

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* LL_Update = nullptr;
    QPushButton* Btn_Info = nullptr;
    QPushButton* Btn_Opz = nullptr;
    QPushButton* Btn_Close = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* L_Begin = nullptr;
    QLabel* L_Name_Conf = nullptr;
    QLabel* L_Name_Conf_L2 = nullptr;
    QLabel* L_Step[8] = {};
    QPushButton* Btn_New = nullptr;
    QPushButton* Btn_Open = nullptr;
    QPushButton* Btn_Prm_Gen = nullptr;
    QPushButton* Btn_LoRaWAN_Access = nullptr;
    QPushButton* Btn_CreateBin = nullptr;
    QPushButton* Btn_Commissioning = nullptr; // beside the configuration's name
    Click_Label* L_Tarnwell = nullptr;
    QFrame* Shape1 = nullptr;
    QTimer* Timer_Update = nullptr;

    TFNew_Project* FNew_Project = nullptr;
    TFConfigurations* FConfigurations = nullptr;
    TFOpenConf* FOpenConf = nullptr;
    TFAbout* FAbout = nullptr;
    TFSoftOptions* FSoftOptions = nullptr;
    TFParGen* FParGen = nullptr;
    TFBoot* FBoot = nullptr;
    TFLoRa_Set_Access* FLoRa_Set_Access = nullptr;
    TFCommissioning* FCommissioning = nullptr;
};
