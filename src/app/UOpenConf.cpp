#include "app/UOpenConf.h"

#include "app/Configurations_Texts.h"
#include "app/Open_Conf_Texts.h"
#include "app/UConfigurations.h"
#include "common/UWidgets.h"
#include "state/AppState.h"
#include "state/Configurations.h"

#include <QListWidget>

namespace {

constexpr int Client_Width = 377;
constexpr int Client_Height = 351;
constexpr int Margin = 16; // left and right of the list, right of the last button
constexpr int List_Top = 94;
constexpr int List_Bottom_Margin = 46; // from the list's bottom to the dialog's
constexpr int Min_List_Height = 64;    // three lines of the list

} // namespace

TFOpenConf::TFOpenConf(const Program_Texts& texts, const Program_Folders& folders,
                       const Session_State& session, TFConfigurations& manage, QWidget* parent)
    : TFDialog("TFOpenConf", parent), Texts_Used(texts), Folders(folders), Session(session),
      Manage(manage)
{
    resize(Client_Width, Client_Height);
    // However small the user makes it, the list shows a few lines and the three buttons (manage
    // at the left, OK and Cancel at the right) show whole.
    setMinimumSize(Margin + 2 * Bar_Button_Step + Button_Size.width() + Margin,
                   List_Top + Min_List_Height + List_Bottom_Margin);
    const Title_Panel title = Make_Title_Panel(this, Client_Width);
    P_Title = title.Panel;
    L_SW_Desc = title.L_SW_Desc;
    Label1 = Make_Label(this, "Label1", 16, 70);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));

    // The buttons keep to the right edge: they are placed on every resize.
    P_Button = Make_Button_Bar(this);
    // The configurations are managed from the left of the bar, which the window keeps free; the
    // button shows no picture, so that its caption has room in every language.
    Btn_Manage = Make_Bar_Button(P_Button, "Btn_Manage", 16, QStyle::SP_CustomBase);
    Btn_OK = Make_Bar_Button(P_Button, "Btn_OK", 0, QStyle::SP_DialogOkButton);
    Btn_Cancel = Make_Bar_Button(P_Button, "Btn_Cancel", 0, QStyle::SP_DialogCancelButton);
    // Enter in the list opens the configuration chosen there.
    Btn_OK->setDefault(true);
    connect(Btn_Manage, &QPushButton::clicked, this, &TFOpenConf::Btn_ManageClick);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    Set_Lang();
}

void TFOpenConf::resizeEvent(QResizeEvent* event)
{
    TFDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    P_Title->resize(w, Title_Height);
    ListBox1->setGeometry(Margin, List_Top, w - 2 * Margin, h - List_Top - List_Bottom_Margin);
    Place_Button_Bar(P_Button);
    const int cancel_left = w - Margin - Button_Size.width();
    Btn_OK->move(cancel_left - Bar_Button_Step, Bar_Button_Top);
    Btn_Cancel->move(cancel_left, Bar_Button_Top);
}

void TFOpenConf::Set_Lang()
{
    using namespace Open_Conf_Text;
    setWindowTitle(Texts_Used.Text(Caption));
    Set_Label_Text(L_SW_Desc, Texts_Used.Text(Description));
    Set_Label_Text(Label1, Texts_Used.Text(List));
    ListBox1->setToolTip(Texts_Used.Text(List_Hint));
    Set_Button_Text(Btn_OK, Texts_Used.Text(OK), Texts_Used.Text(OK_Hint));
    Set_Button_Text(Btn_Cancel, Texts_Used.Text(Cancel), Texts_Used.Text(Cancel_Hint));
    Set_Button_Text(Btn_Manage, Texts_Used.Text(Configurations_Text::Caption),
                    Texts_Used.Text(Configurations_Text::Open_Hint));
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL = List_Configurations(Folders.Projects_Folder);
}

void TFOpenConf::FormShow()
{
    Show_List(Session.Active_Conf_Name);
}

void TFOpenConf::Show_List(const QString& name)
{
    Load_Existing_Configuration();
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL);
    const int index = Preselected_Configuration(SL, name);
    ListBox1->setCurrentRow(index);
    Name_Conf = index >= 0 ? SL[index] : QString();
}

void TFOpenConf::Btn_ManageClick()
{
    Manage.Manage(Name_Conf);
    Show_List(Manage.Selected);
}

void TFOpenConf::ListBox1Click()
{
    const QListWidgetItem* item = ListBox1->currentItem();
    Name_Conf = item ? item->text() : QString();
}
