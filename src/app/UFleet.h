#pragma once
// The dialog "Create from list", opened from the Configurations window: a list of devices chosen
// by the user, and one line per row of what it would make from the selected configuration (its
// name, activation, the values it changes, its problem, marked). Create makes them all, as
// `fabricor-cli fleet` does, and is locked while any row has a problem. The box under the table
// generates the keys the rows leave empty; they are kept in a copy of the list before any
// configuration takes them.

#include "common/UDialog.h"
#include "manage/Fleet_Create.h"
#include "state/Edges.h"

struct Program_Folders;
struct Program_Texts;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TFFleet : public TFDialog {
    Q_OBJECT
public:
    TFFleet(const Program_Texts& texts, const Program_Folders& folders, const Edges& edges,
            QWidget* parent = nullptr);

    // Asks for a list of devices in folder (which then becomes the list's folder), reads it and
    // the configuration template_name, and shows what they make, modally. What keeps the list or
    // the template from being read is shown instead. True when configurations were created.
    bool Create_From(const QString& template_name, QString& folder);

    void Set_Lang() override;
    void FormShow() override;

    void Btn_CreateClick();

    QStringList Created_Names; // the names of the configurations created by the last Create

private:
    // Plans the list again, generating keys as the box says, and shows the plan.
    void Make_Plan();
    void Show_Plan();

    const Program_Texts& Texts_Used;
    const Program_Folders& Folders;
    Edges Edge;
    QString List_Path;
    Fleet_List List;
    Fleet_Template From;
    Fleet_Plan Plan;
    QLabel* L_SW_Desc;
    QTableWidget* TW_Devices;
    QCheckBox* CB_Generate_Keys;
    QPushButton* Btn_Create;
    QPushButton* Btn_Cancel;
};
