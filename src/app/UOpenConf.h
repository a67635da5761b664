#pragma once
// Dialog of step 1 "Open Configuration": lists the configuration folders and picks one. Its button
// "Configurations" opens the window that manages them.

#include "common/UDialog.h"

#include <QStringList>

struct Program_Folders;
struct Program_Texts;
struct Session_State;
class QLabel;
class QListWidget;
class QPushButton;
class TFConfigurations;

class TFOpenConf : public TFDialog {
    Q_OBJECT
public:
    // It shows texts and lists the configurations of the program's folders, the session's active
    // one chosen first.
    TFOpenConf(const Program_Texts& texts, const Program_Folders& folders,
               const Session_State& session, TFConfigurations& manage, QWidget* parent = nullptr);

    void Set_Lang() override;
    // Lists the folders and preselects the active configuration, else the first one.
    void FormShow() override;
    void Load_Existing_Configuration();
    void ListBox1Click();
    // Opens the window "Configurations" on the configuration chosen, then lists the folders again
    // with the one selected there chosen.
    void Btn_ManageClick();

    QString Name_Conf; // the name chosen in the list
    QStringList SL;    // the folder names found

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lists the folders and chooses name, else the first one.
    void Show_List(const QString& name);

    const Program_Texts& Texts_Used;
    const Program_Folders& Folders;
    const Session_State& Session;
    TFConfigurations& Manage;
    QWidget* P_Title;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QListWidget* ListBox1;
    QWidget* P_Button;
    QPushButton* Btn_Manage;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};
