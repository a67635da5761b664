#include "app/UOpenConf.h"

#include "app/AppState.h"
#include "app/Configurations.h"
#include "common/UWidgets.h"

#include <QListWidget>
#include <QShowEvent>

namespace {

enum Texts {
    T_Caption = 200,
    T_Desc = 201,
    T_Label = 202,
    T_OK = 203,
    T_Cancel = 204,
    T_Hint_List = 205,
    T_Hint_OK = 206,
    T_Hint_Cancel = 207,
};

constexpr int Client_Width = 377;
constexpr int Client_Height = 351;

} // namespace

TFOpenConf::TFOpenConf(AppState& state, QWidget* parent) : QDialog(parent), State(state)
{
    setObjectName(QStringLiteral("TFOpenConf"));
    Prepare_Window(this);
    resize(Client_Width, Client_Height);
    const Title_Panel title = Make_Title_Panel(this, Client_Width);
    P_Title = title.Panel;
    L_SW_Desc = title.L_SW_Desc;
    Label1 = Make_Label(this, "Label1", 16, 70);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));

    P_Button = new QWidget(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    Btn_OK = Make_Button(P_Button, "Btn_OK", QRect(0, 6, 110, 28), QStyle::SP_DialogOkButton);
    Btn_Cancel =
        Make_Button(P_Button, "Btn_Cancel", QRect(0, 6, 110, 28), QStyle::SP_DialogCancelButton);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    Set_Lang();
}

void TFOpenConf::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    P_Title->setGeometry(0, 0, w, 69);
    ListBox1->setGeometry(16, 94, qMax(0, w - 16 - 16), qMax(0, h - 94 - 46));
    P_Button->setGeometry(0, h - 40, w, 40);
    Btn_OK->move(w - 134 - Btn_OK->width(), 6);
    Btn_Cancel->move(w - 16 - Btn_Cancel->width(), 6);
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(State.Text(T_Caption));
    Set_Label_Text(L_SW_Desc, State.Text(T_Desc));
    Set_Label_Text(Label1, State.Text(T_Label));
    ListBox1->setToolTip(State.Text(T_Hint_List));
    Set_Button_Text(Btn_OK, State.Text(T_OK), State.Text(T_Hint_OK));
    Set_Button_Text(Btn_Cancel, State.Text(T_Cancel), State.Text(T_Hint_Cancel));
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored by the desktop keeps what the user entered; only a real showing starts
    // afresh.
    if (!event->spontaneous())
        FormShow();
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL = List_Configurations(State.Projects_Folder);
}

void TFOpenConf::FormShow()
{
    Load_Existing_Configuration();
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL);

    QString active;
    if (!State.Active_Conf_Folder.isEmpty())
        active = State.Active_Conf_Folder.mid(State.Projects_Folder.size() + 1);
    int index = Search_Open_Conf(SL, active);
    if (index < 0 && !SL.isEmpty())
        index = 0;
    ListBox1->setCurrentRow(index);
    Name_Conf = index >= 0 ? SL[index] : QString();
}

void TFOpenConf::ListBox1Click()
{
    const QListWidgetItem* item = ListBox1->currentItem();
    Name_Conf = item ? item->text() : QString();
}
