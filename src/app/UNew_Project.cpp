#include "app/UNew_Project.h"

#include "app/AppState.h"
#include "app/Configurations.h"
#include "common/Message_Box.h"
#include "common/UWidgets.h"

#include <QLineEdit>
#include <QShowEvent>

namespace {

enum Texts {
    T_Caption = 100,
    T_Desc = 101,
    T_Label = 102,
    T_OK = 103,
    T_Cancel = 104,
    T_Hint_Name = 108,
    T_Hint_OK = 109,
    T_Hint_Cancel = 110,
};

constexpr int Client_Width = 331;
constexpr int Client_Height = 162;

} // namespace

TFNew_Project::TFNew_Project(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      State(state)
{
    setObjectName(QStringLiteral("TFNew_Project"));
    Prepare_Window(this);
    setFixedSize(Client_Width, Client_Height);
    L_SW_Desc = Make_Title_Panel(this, Client_Width).L_SW_Desc;
    Label1 = Make_Label(this, "Label1", 16, 70);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 94, 297, 21);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("P_Button"));
    buttons->setGeometry(0, Client_Height - 40, Client_Width, 40);
    Btn_OK = Make_Button(buttons, "Btn_OK", QRect(85, 6, 110, 28), QStyle::SP_DialogOkButton);
    Btn_Cancel =
        Make_Button(buttons, "Btn_Cancel", QRect(203, 6, 110, 28), QStyle::SP_DialogCancelButton);
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    setWindowTitle(State.Text(T_Caption));
    Set_Label_Text(L_SW_Desc, State.Text(T_Desc));
    Set_Label_Text(Label1, State.Text(T_Label));
    E_New_Proj->setToolTip(State.Text(T_Hint_Name));
    Set_Button_Text(Btn_OK, State.Text(T_OK), State.Text(T_Hint_OK));
    Set_Button_Text(Btn_Cancel, State.Text(T_Cancel), State.Text(T_Hint_Cancel));
}

void TFNew_Project::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored by the desktop keeps what the user entered; only a real showing starts
    // afresh.
    if (!event->spontaneous())
        FormShow();
}

void TFNew_Project::FormShow()
{
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    const QString name = E_New_Proj->text();
    const int refusal = Create_Configuration(State.Projects_Folder, name);
    if (refusal != 0) {
        State.Messages->Error(State.Text(refusal));
        return;
    }
    State.Activate_Configuration(name);
    accept();
}
