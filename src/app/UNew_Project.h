#pragma once
// Dialog of step 1 "New Configuration": asks a name and creates the configuration's folder.

#include "common/UDialog.h"
#include "state/Edges.h"

class AppState;
class QLabel;
class QLineEdit;
class QPushButton;

class TFNew_Project : public TFDialog {
    Q_OBJECT
public:
    TFNew_Project(AppState& state, const Edges& edges, QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;
    // Creates the configuration named in E_New_Proj and makes it active, or explains the refusal.
    void Btn_OKClick();

private:
    AppState& State;
    Edges Edge;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QLineEdit* E_New_Proj;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};
