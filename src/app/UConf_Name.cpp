/*
 * Implements the name dialog shared by the Configurations window's duplicate, rename and import
 * actions. Ask replaces the texts, the starting name and the action for each use, then runs the
 * dialog modally. OK, or Enter in the field, passes the typed name to the action. A refusal is
 * shown as an error and the dialog stays open; otherwise the dialog is accepted, so Ask returns
 * true only after the action has succeeded.
 */
#include "app/UConf_Name.h"

#include "app/New_Project_Texts.h"
#include "common/Message_Box.h"
#include "common/UWidgets.h"
#include "state/AppState.h"

#include <QLineEdit>

namespace {

constexpr int Client_Width = 331;
constexpr int Client_Height = 162;
constexpr int First_Button_Left = 85;

} // namespace

// The action starts empty, and Ask supplies one before the dialog is shown, so OK never runs
// without one.
TFConf_Name::TFConf_Name(const Program_Texts& texts_used, const Edges& edges,
                         const Name_Texts& texts, QWidget* parent)
    : TFConf_Name("TFConf_Name", texts_used, edges, texts, {}, parent)
{
}

TFConf_Name::TFConf_Name(const char* name, const Program_Texts& texts_used, const Edges& edges,
                         const Name_Texts& texts, Name_Action action, QWidget* parent)
    : TFDialog(name, parent,
               Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint),
      Texts_Used(texts_used), Edge(edges), Texts(texts), Action(std::move(action))
{
    setFixedSize(Client_Width, Client_Height);
    // The controls are made only at the first showing, so at this point Set_Lang can set only the
    // caption.
    Set_Lang();
}

void TFConf_Name::Build_Contents()
{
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
    connect(Btn_OK, &QPushButton::clicked, this, &TFConf_Name::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter goes through the same check as OK, so a refused name keeps the dialog open either way.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFConf_Name::Btn_OKClick);
}

bool TFConf_Name::Ask(const Name_Texts& texts, const QString& start, Name_Action action)
{
    // Texts, start and action are replaced on each call, and Set_Lang applies the new texts, so
    // one instance can serve every use.
    Texts = texts;
    Start = start;
    Action = std::move(action);
    Set_Lang();
    // Only accept() in Btn_OKClick gives Accepted; Cancel and the window's close button reject.
    return exec() == QDialog::Accepted;
}

void TFConf_Name::Set_Lang()
{
    setWindowTitle(Texts_Used.Text(Texts.Caption));
    // Until Build_Contents has run, the labels, field and buttons are still null.
    if (!Built())
        return;
    Set_Label_Text(L_SW_Desc, Texts_Used.Text(Texts.Description));
    Set_Label_Text(Label1, Texts_Used.Text(Texts.Label));
    E_New_Proj->setToolTip(Texts_Used.Text(Texts.Name_Hint));
    Set_Button_Text(Btn_OK, Texts_Used.Text(New_Project_Text::OK), Texts_Used.Text(Texts.OK_Hint));
    Set_Button_Text(Btn_Cancel, Texts_Used.Text(New_Project_Text::Cancel),
                    Texts_Used.Text(Texts.Cancel_Hint));
}

void TFConf_Name::FormShow()
{
    // Start is put back at each showing, so the field never keeps a name typed during an earlier
    // use.
    E_New_Proj->setText(Start);
    E_New_Proj->selectAll();
    E_New_Proj->setFocus();
}

void TFConf_Name::Btn_OKClick()
{
    // The name goes to the action untrimmed; a returned Fault is a text number, translated through
    // Texts_Used.
    if (const std::optional<Fault> refusal = Action(E_New_Proj->text())) {
        Edge.Messages.Error(Texts_Used.Text(*refusal));
        return;
    }
    accept();
}
