#pragma once
// The window "Configurations", reached from step 1's open dialog: the configurations listed as the
// open dialog lists them, and what can be done to the one selected: duplicate, rename, delete,
// export to an archive, compare with another and write its commissioning report; and import an
// archive as a new configuration. From the selected one as a template, configurations for the
// devices of a list ("Create from list…"); and for the configurations selected (several may be),
// the registration file of their devices for the network server, CSV or JSON as the file's
// name ends. The active configuration follows a rename, and a delete of it
// leaves none active. Under the list, the update history of the selected configuration, newest
// first, and the button that edits its commissioning sheet.

#include "common/Fault.h"
#include "common/UDialog.h"
#include "state/Edges.h"

#include <optional>

struct Program_Folders;
struct Program_Texts;
struct Session_State;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TFCommissioning;
class TFConf_Compare;
class TFConf_Name;
class TFFleet;

class TFConfigurations : public TFDialog {
    Q_OBJECT
public:
    // It shows texts, works on the configurations of the program's folders, and the session's
    // active configuration follows a rename or a delete.
    TFConfigurations(const Program_Texts& texts, const Program_Folders& folders,
                     Session_State& session, const Edges& edges, QWidget* parent = nullptr);

    // Shows the window modally with the configuration name selected.
    void Manage(const QString& name);

    void Set_Lang() override;
    // Lists the configurations and selects Selected, else the first one.
    void FormShow() override;

    void Btn_DuplicateClick();
    void Btn_RenameClick();
    void Btn_DeleteClick();
    void Btn_ExportClick();
    void Btn_ImportClick();
    void Btn_CompareClick();
    void Btn_ReportClick();
    void Btn_CommissioningClick();
    void Btn_Create_From_ListClick();
    void Btn_RegisterClick();

    QString Selected; // the configuration selected in the list; empty when there is none

protected:
    // The list, the buttons and the check boxes.
    void Build_Contents() override;

private:
    // Lists the configurations again and selects name, else the first one.
    void Load_List(const QString& name);
    QString Folder_Of(const QString& name) const;
    // Shows the fault, or that path was written (the text written, the path after it).
    void Show_Written(const std::optional<Fault>& fault, const QString& path, int written);
    // A file chosen to write, name plus suffix proposed in the folder of the last file chosen.
    QString Choose_Target(int title, const QString& suffix, int filter);
    // The commissioning sheet's button and the update history under the list.
    void Build_History();
    void Set_History_Lang();
    // Shows the update history of the selected configuration; what keeps it from being read
    // stands in its first row.
    void Show_History();

    const Program_Texts& Texts_Used;
    const Program_Folders& Folders;
    Session_State& Session;
    Edges Edge;
    QString Last_Folder;
    TFConf_Name* FConf_Name;
    TFConf_Compare* FConf_Compare;
    // Built at the first showing.
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Btn_Duplicate = nullptr;
    QPushButton* Btn_Rename = nullptr;
    QPushButton* Btn_Delete = nullptr;
    QPushButton* Btn_Export = nullptr;
    QCheckBox* CB_Without_Keys = nullptr;
    QPushButton* Btn_Import = nullptr;
    QPushButton* Btn_Compare = nullptr;
    QPushButton* Btn_Report = nullptr;
    QCheckBox* CB_With_Keys = nullptr;
    QLabel* L_Done = nullptr;
    QPushButton* Btn_Close = nullptr;
    TFCommissioning* FCommissioning = nullptr;
    QLabel* L_History = nullptr;
    QTableWidget* TW_History = nullptr;
    QPushButton* Btn_Commissioning = nullptr;
    TFFleet* FFleet = nullptr;
    QPushButton* Btn_Create_From_List = nullptr;
    QPushButton* Btn_Register = nullptr;
};
