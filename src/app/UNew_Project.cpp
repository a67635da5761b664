#include "app/UNew_Project.h"

#include "app/New_Project_Texts.h"
#include "common/Message_Box.h"
#include "common/UWidgets.h"
#include "state/AppState.h"
#include "state/Configurations.h"

#include <QLineEdit>

namespace {

constexpr int Client_Width = 331;
constexpr int Client_Height = 162;
constexpr int First_Button_Left = 85;

} // namespace

TFNew_Project::TFNew_Project(AppState& state, const Edges& edges, QWidget* parent)
    : TFDialog("TFNew_Project", parent,
               Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint),
      State(state), Edge(edges)
{
    setFixedSize(Client_Width, Client_Height);
    L_SW_Desc = Make_Title_Panel(this, Client_Width).L_SW_Desc;
    Label1 = Make_Label(this, "Label1", 16, 70);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 94, 297, 21);

    QWidget* buttons = Make_Button_Bar(this);
    Place_Button_Bar(buttons);
    Btn_OK = Make_Bar_Button(buttons, "Btn_OK", First_Button_Left, QStyle::SP_DialogOkButton);
    Btn_Cancel = Make_Bar_Button(buttons, "Btn_Cancel", First_Button_Left + Bar_Button_Step,
                                 QStyle::SP_DialogCancelButton);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    using namespace New_Project_Text;
    setWindowTitle(State.Text(Caption));
    Set_Label_Text(L_SW_Desc, State.Text(Description));
    Set_Label_Text(Label1, State.Text(Name));
    E_New_Proj->setToolTip(State.Text(Name_Hint));
    Set_Button_Text(Btn_OK, State.Text(OK), State.Text(OK_Hint));
    Set_Button_Text(Btn_Cancel, State.Text(Cancel), State.Text(Cancel_Hint));
}

void TFNew_Project::FormShow()
{
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    const QString name = E_New_Proj->text();
    if (const std::optional<Fault> refusal = Create_Configuration(State.Projects_Folder, name)) {
        Edge.Messages.Error(State.Text(*refusal));
        return;
    }
    State.Activate_Configuration(name);
    accept();
}
