#include "app/USoftOptions.h"

#include "app/AppState.h"
#include "common/Message_Box.h"
#include "common/UWidgets.h"
#include "common/Url_Opener.h"
#include "texts/Language_File.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPixmap>
#include <QShowEvent>
#include <QTabWidget>

namespace {

// Texts of the options dialog.
namespace Txt {
constexpr int Caption = 300;
constexpr int Description = 301;
constexpr int Page_Language = 302;
constexpr int Page_Connection = 303;
constexpr int Selected_Language = 304;
constexpr int Page = 305;
constexpr int Page_Of = 306;
constexpr int Previous = 307;
constexpr int Next = 308;
constexpr int Enable_Internet = 309;
constexpr int Check_At_Start = 310;
constexpr int Check_Now = 311;
constexpr int OK = 312;
constexpr int Cancel = 313;
constexpr int Update_Link = 314;
constexpr int No_Update = 315;
constexpr int Ask_Change_From = 316;
constexpr int Ask_Change_To = 317;
constexpr int Ask_Change_End = 318;
constexpr int Page_Settings = 319;
constexpr int Jump_Table = 320;
constexpr int Auto_Size = 321;
constexpr int Service_Unreachable = 330;
} // namespace Txt

const QString Language_Extension = QStringLiteral(".lng");
const QString Default_Flag = QStringLiteral("DefaultFlag.bmp");

// Slot positions: picture and label, three rows in two columns.
struct Slot_Place {
    QPoint Picture;
    QPoint Label;
};
constexpr Slot_Place Slot_Places[TFSoftOptions::Slots_Per_Page] = {
    {{24, 40}, {80, 56}},   {{26, 94}, {80, 110}},   {{24, 148}, {80, 164}},
    {{254, 40}, {310, 56}}, {{254, 94}, {310, 110}}, {{254, 148}, {310, 164}}};

QCheckBox* Make_Check_Box(QWidget* parent, const char* name, int left, int top)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->move(left, top);
    return box;
}

constexpr int Dialog_Width = 509;
constexpr int Page_Margin = 12; // between a check box and the page's right edge

// A check box takes the width of its caption, up to the page's right edge; a longer caption ends
// in "…" and its hint shows it whole.
void Set_Check_Box_Text(QCheckBox* box, const QString& text)
{
    box->setText(text);
    box->adjustSize();
    box->resize(qMin(box->width(), Dialog_Width - Page_Margin - box->x()), box->height());
    Set_Button_Text(box, text);
}

// The flag of a language: its own picture, else the default one, else none (a null pixmap),
// each looked for in the language folders in order. A file that is there but cannot be read as a
// picture counts as missing.
QPixmap Flag_Of(const QStringList& folders, const QString& language)
{
    for (const QString& name : {language + QStringLiteral(".bmp"), Default_Flag}) {
        for (const QString& folder : folders) {
            const QString path = folder + u'/' + name;
            if (!QFileInfo(path).isFile())
                continue;
            QPixmap picture(path);
            if (!picture.isNull())
                return picture;
        }
    }
    return {};
}

} // namespace

TFSoftOptions::TFSoftOptions(AppState& state, std::function<void()> change_language,
                             QWidget* parent)
    : QDialog(parent), State(state), Change_Language(std::move(change_language))
{
    setObjectName(QStringLiteral("FSoftOptions"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Prepare_Window(this);
    setFixedSize(Dialog_Width, 373);

    const Title_Panel title = Make_Title_Panel(this, Dialog_Width);
    L_SW_Desc = title.L_SW_Desc;

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(0, 69, Dialog_Width, 264);

    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    L_Sel_Lang = Make_Label(TS_Language, "L_Sel_Lang", 12, 11);
    for (int k = 0; k < Slots_Per_Page; ++k) {
        const QByteArray n = QByteArray::number(k + 1);
        I_L[k] = new QLabel(TS_Language);
        I_L[k]->setObjectName(QStringLiteral("I_L") + QString::fromLatin1(n));
        I_L[k]->setGeometry(QRect(Slot_Places[k].Picture, QSize(48, 48)));
        I_L[k]->setAlignment(Qt::AlignCenter);
        L_L[k] = Make_Label(TS_Language, ("L_L" + n).constData(), Slot_Places[k].Label.x(),
                            Slot_Places[k].Label.y());
        for (QLabel* clickable : {I_L[k], L_L[k]}) {
            clickable->setCursor(Qt::PointingHandCursor);
            clickable->installEventFilter(this);
        }
    }
    Btn_Prev = Make_Button(TS_Language, "Btn_Prev", {12, 204, 110, 28}, QStyle::SP_ArrowLeft);
    Btn_Next = Make_Button(TS_Language, "Btn_Next", {379, 205, 110, 28}, QStyle::SP_ArrowRight);
    L_Page_Lang = Make_Label(TS_Language, "L_Page_Lang", 220, 212);
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });

    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    CB_En_Con = Make_Check_Box(TS_Con_Options, "CB_En_Con", 12, 16);
    CB_Update = Make_Check_Box(TS_Con_Options, "CB_Update", 36, 47);
    Btn_Check_Update = Make_Button(TS_Con_Options, "Btn_Check_Update", {36, 78, 204, 28},
                                   QStyle::SP_BrowserReload);
    LL_Check_Update = Make_Label(TS_Con_Options, "LL_Check_Update", 40, 120);
    LL_Check_Update->setTextFormat(Qt::RichText);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Check_Update->setOpenExternalLinks(false);
    connect(Btn_Check_Update, &QPushButton::clicked, this, [this] { Btn_Check_UpdateClick(); });
    connect(LL_Check_Update, &QLabel::linkActivated, this,
            [this](const QString& link) { LL_Check_UpdateLinkClick(link); });

    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    CB_Soft_Set_Jump_Table = Make_Check_Box(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", 12, 16);
    CB_DoubleClick_Auto_Size = Make_Check_Box(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", 12, 39);

    for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(box, &QCheckBox::toggled, this, [this] { Update_CheckBox(); });

    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("P_Buttons"));
    buttons->setGeometry(0, 333, Dialog_Width, 40);
    Btn_OK = Make_Button(buttons, "Btn_OK", {16, 6, 110, 28}, QStyle::SP_DialogOkButton);
    Btn_Cancel =
        Make_Button(buttons, "Btn_Cancel", {134, 6, 110, 28}, QStyle::SP_DialogCancelButton);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
}

void TFSoftOptions::Set_Lang()
{
    const AppState& s = State;
    setWindowTitle(s.Text(Txt::Caption));
    Set_Label_Text(L_SW_Desc, s.Text(Txt::Description));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), s.Text(Txt::Page_Language));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), s.Text(Txt::Page_Connection));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), s.Text(Txt::Page_Settings));
    Show_Page_Texts();
    Set_Button_Text(Btn_Prev, s.Text(Txt::Previous));
    Set_Button_Text(Btn_Next, s.Text(Txt::Next));
    Set_Check_Box_Text(CB_En_Con, s.Text(Txt::Enable_Internet));
    Set_Check_Box_Text(CB_Update, s.Text(Txt::Check_At_Start));
    Set_Button_Text(Btn_Check_Update, s.Text(Txt::Check_Now));
    Set_Button_Text(Btn_OK, s.Text(Txt::OK));
    Set_Button_Text(Btn_Cancel, s.Text(Txt::Cancel));
    Set_Check_Box_Text(CB_Soft_Set_Jump_Table, s.Text(Txt::Jump_Table));
    Set_Check_Box_Text(CB_DoubleClick_Auto_Size, s.Text(Txt::Auto_Size));
    if (Shown_Answer)
        Show_Check_Result(*Shown_Answer);
}

void TFSoftOptions::showEvent(QShowEvent* event)
{
    // A window restored by the desktop is not a new showing: keep what the user chose.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFSoftOptions::FormShow()
{
    // The choice starts from the language in use, so that the page shows it from the first line.
    Language_In_Use = State.Language_Name;
    ++Check_Serial;
    Checking = false;
    Shown_Answer.reset();

    Create_Lang_List();
    Update_CheckBox();
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(State.Enable_Internet);
    CB_Update->setChecked(State.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(State.Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(State.Enable_Auto_Size);
    Update_CheckBox();
}

void TFSoftOptions::Btn_OKClick()
{
    State.Language_Name = Language_In_Use;
    State.Enable_Internet = CB_En_Con->isChecked();
    State.Enable_Update = CB_Update->isChecked();
    State.Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    State.Enable_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

void TFSoftOptions::Update_CheckBox()
{
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked() && !Checking);
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages = List_Language_Files(State.Language_Folders());
    Show_Page = 1;
    Update_Lang_Page(Show_Page);
}

int TFSoftOptions::Page_Count() const
{
    return static_cast<int>((SL_Languages.size() + Slots_Per_Page - 1) / Slots_Per_Page);
}

void TFSoftOptions::Show_Page_Texts()
{
    Set_Label_Text(L_Sel_Lang, State.Text(Txt::Selected_Language) + Language_In_Use);
    Set_Label_Text(L_Page_Lang, State.Text(Txt::Page) + QString::number(Show_Page) +
                                    State.Text(Txt::Page_Of) + QString::number(Page_Count()));
}

QString TFSoftOptions::Language_At(int slot) const
{
    const qsizetype index = static_cast<qsizetype>(Slots_Per_Page) * (Show_Page - 1) + slot - 1;
    if (slot < 1 || slot > Slots_Per_Page || index < 0 || index >= SL_Languages.size())
        return {};
    return SL_Languages[index].chopped(Language_Extension.size());
}

void TFSoftOptions::Update_Lang_Page(int page)
{
    Show_Page_Texts();
    const int pages = Page_Count();
    Btn_Prev->setVisible(page != 1);
    Btn_Next->setVisible(page != pages);
    for (int k = 1; k <= Slots_Per_Page; ++k) {
        const QString name = Language_At(k);
        QLabel* picture = I_L[k - 1];
        QLabel* label = L_L[k - 1];
        label->setVisible(!name.isEmpty());
        if (name.isEmpty()) {
            picture->hide();
            continue;
        }
        Set_Label_Text(label, name);
        const QPixmap flag = Flag_Of(State.Language_Folders(), name);
        picture->setPixmap(flag);
        picture->setVisible(!flag.isNull());
    }
}

void TFSoftOptions::Btn_NextClick(QPushButton* sender)
{
    if (sender == Btn_Next && Page_Count() >= Show_Page + 1)
        ++Show_Page;
    else if (sender == Btn_Prev && Show_Page - 1 > 0)
        --Show_Page;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot)
{
    const QString name = Language_At(slot);
    if (name.isEmpty())
        return;
    const QString question = State.Text(Txt::Ask_Change_From) + Language_In_Use +
                             State.Text(Txt::Ask_Change_To) + name +
                             State.Text(Txt::Ask_Change_End);
    if (!State.Messages->Ask_Yes_No(question))
        return;
    Language_In_Use = name;

    // The texts change now; Language_Name (and the settings file) only on OK.
    const QString kept = State.Language_Name;
    State.Language_Name = name;
    Load_Language(State);
    State.Language_Name = kept;
    if (Change_Language)
        Change_Language();
    Show_Page_Texts();
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    LL_Check_Update->hide();
    Shown_Answer.reset();
    if (!State.Version) {
        Show_Check_Result(Version_Answer::Unreachable);
        return;
    }
    Checking = true;
    Update_CheckBox();
    const int serial = ++Check_Serial;
    State.Version->Check_Version(this, [this, serial](Version_Answer answer) {
        if (serial == Check_Serial)
            Show_Check_Result(answer);
    });
}

void TFSoftOptions::Show_Check_Result(Version_Answer answer)
{
    Checking = false;
    Shown_Answer = answer;
    switch (answer) {
    case Version_Answer::Newer:
        Set_Label_Text(LL_Check_Update, Download_Link(State.Text(Txt::Update_Link)));
        break;
    case Version_Answer::Not_Newer:
        Set_Label_Text(LL_Check_Update, State.Text(Txt::No_Update).toHtmlEscaped());
        break;
    case Version_Answer::Unreachable:
        Set_Label_Text(LL_Check_Update, State.Text(Txt::Service_Unreachable).toHtmlEscaped());
        break;
    }
    LL_Check_Update->show();
    Update_CheckBox();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link)
{
    if (State.Urls)
        State.Urls->Open(link);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int k = 0; k < Slots_Per_Page; ++k) {
            if (watched == I_L[k] || watched == L_L[k]) {
                LangClick(k + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
