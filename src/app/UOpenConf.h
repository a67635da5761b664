#pragma once
// Dialog of step 1 "Open Configuration": lists the configuration folders and picks one.

#include "common/UDialog.h"

#include <QStringList>

class AppState;
class QLabel;
class QListWidget;
class QPushButton;

class TFOpenConf : public TFDialog {
    Q_OBJECT
public:
    explicit TFOpenConf(AppState& state, QWidget* parent = nullptr);

    void Set_Lang() override;
    // Lists the folders and preselects the active configuration, else the first one.
    void FormShow() override;
    void Load_Existing_Configuration();
    void ListBox1Click();

    QString Name_Conf; // the name chosen in the list
    QStringList SL;    // the folder names found

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AppState& State;
    QWidget* P_Title;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QListWidget* ListBox1;
    QWidget* P_Button;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};
