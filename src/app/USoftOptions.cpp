/*
 * The program options dialog, with pages for language, connection and settings. FormShow loads the
 * controls and Language_In_Use from Options each time it is shown, and only Btn_OKClick writes
 * them back, so Cancel leaves Options untouched. Choosing a language is different: LangClick
 * switches the texts at once and calls Change_Language so every window follows. The version check
 * runs asynchronously; Check_Serial lets only the answer of the latest check reach the page, and
 * Shown_Answer keeps it for redrawing in another language. Set_Lang sets only the title until
 * Built reports the contents exist.
 */
#include "app/USoftOptions.h"

#include "app/Soft_Options_Texts.h"
#include "common/File_Access.h"
#include "common/Message_Box.h"
#include "common/UWidgets.h"
#include "common/Url_Opener.h"
#include "state/AppState.h"
#include "texts/Language_File.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabWidget>

namespace {

constexpr int Client_Width = 509;
constexpr int Client_Height = 373;
constexpr int First_Button_Left = 16;
constexpr int Page_Margin = 12; // between a check box and the page's right edge

// Slot positions: picture and label, three rows in two columns.
struct Slot_Place {
    QPoint Picture;
    QPoint Label;
};
// Six places are given: pictures at x 24 (one at 26) and x 254, in rows 54 pixels apart; each name
// sits 56 pixels right of and 16 pixels below its picture.
constexpr Slot_Place Slot_Places[Languages_Per_Page] = {
    {{24, 40}, {80, 56}},   {{26, 94}, {80, 110}},   {{24, 148}, {80, 164}},
    {{254, 40}, {310, 56}}, {{254, 94}, {310, 110}}, {{254, 148}, {310, 164}}};

QCheckBox* Make_Check_Box(QWidget* parent, const char* name, int left, int top)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->move(left, top);
    return box;
}

// A check box takes the width of its caption, up to the page's right edge; a longer caption ends
// in "…" and its hint shows it whole.
void Set_Check_Box_Text(QCheckBox* box, const QString& text)
{
    box->setText(text);
    box->adjustSize();
    // The width is capped at the distance from the box's left edge to 12 pixels short of the
    // window's right edge, e.g. 509 − 12 − 36 = 461 pixels for CB_Update.
    box->resize(qMin(box->width(), Client_Width - Page_Margin - box->x()), box->height());
    Set_Button_Text(box, text);
}

// The flag of a language: the first of its flag files (Flag_File_Names) that reads as a
// picture, each looked for in the language folders in order, else none (a null pixmap).
// A file that is refused (Read_Program_File) or cannot be read as a picture counts as missing.
QPixmap Flag_Of(const QStringList& folders, const QString& language)
{
    // File names form the outer loop, so the first-named file in any folder wins over the
    // second-named file in the first folder.
    for (const QString& name : Flag_File_Names(language)) {
        for (const QString& folder : folders) {
            QByteArray bytes;
            QPixmap picture;
            if (Read_Program_File(folder + u'/' + name, bytes) == File_Read::Read &&
                picture.loadFromData(bytes))
                return picture;
        }
    }
    return {};
}

} // namespace

TFSoftOptions::TFSoftOptions(Program_Texts& texts, Program_Options& options,
                             const Program_Folders& folders, const Edges& edges,
                             std::function<void()> change_language, QWidget* parent)
    : TFDialog("TFSoftOptions", parent,
               Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Texts_Used(texts), Options(options), Folders(folders), Edge(edges),
      Change_Language(std::move(change_language))
{
    setFixedSize(Client_Width, Client_Height);
    Set_Lang();
}

void TFSoftOptions::Build_Contents()
{
    const Title_Panel title = Make_Title_Panel(this, Client_Width);
    L_SW_Desc = title.L_SW_Desc;

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    // The tab widget fills the full width between the title panel and the button bar.
    PC_Options->setGeometry(0, Title_Height, Client_Width,
                            Client_Height - Title_Height - Button_Bar_Height);

    // The pages start without a parent; addTab below reparents them into the tab widget.
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    L_Sel_Lang = Make_Label(TS_Language, "L_Sel_Lang", 12, 11);
    for (int k = 0; k < Languages_Per_Page; ++k) {
        // n is the 1-based slot number, giving names I_L1, L_L1 and so on, and matching the
        // numbering LangClick and Language_At use.
        const QByteArray n = QByteArray::number(k + 1);
        I_L[k] = new QLabel(TS_Language);
        I_L[k]->setObjectName(QStringLiteral("I_L") + QString::fromLatin1(n));
        I_L[k]->setGeometry(QRect(Slot_Places[k].Picture, QSize(48, 48)));
        I_L[k]->setAlignment(Qt::AlignCenter);
        L_L[k] = Make_Label(TS_Language, ("L_L" + n).constData(), Slot_Places[k].Label.x(),
                            Slot_Places[k].Label.y());
        for (QLabel* clickable : {I_L[k], L_L[k]}) {
            clickable->setCursor(Qt::PointingHandCursor);
            // Both the picture and the name route their mouse and key events to eventFilter, which
            // turns them into a choice.
            clickable->installEventFilter(this);
        }
        // The keyboard reaches a slot by its name, in slot order, and marks it as a selection.
        L_L[k]->setFocusPolicy(Qt::StrongFocus);
        L_L[k]->setStyleSheet(QStringLiteral("QLabel:focus { background-color: palette(highlight); "
                                             "color: palette(highlighted-text); }"));
    }
    Btn_Prev =
        Make_Button(TS_Language, "Btn_Prev", QRect({12, 204}, Button_Size), QStyle::SP_ArrowLeft);
    Btn_Next =
        Make_Button(TS_Language, "Btn_Next", QRect({379, 205}, Button_Size), QStyle::SP_ArrowRight);
    L_Page_Lang = Make_Label(TS_Language, "L_Page_Lang", 220, 212);
    // Both page buttons share Btn_NextClick, which tells them apart by the button passed.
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

    // Tabs start with no caption; Set_Lang names them.
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());

    QWidget* buttons = Make_Button_Bar(this);
    Place_Button_Bar(buttons);
    Btn_OK = Make_Bar_Button(buttons, "Btn_OK", First_Button_Left, QStyle::SP_DialogOkButton);
    Btn_Cancel = Make_Bar_Button(buttons, "Btn_Cancel", First_Button_Left + Bar_Button_Step,
                                 QStyle::SP_DialogCancelButton);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFSoftOptions::Set_Lang()
{
    const Program_Texts& s = Texts_Used;
    setWindowTitle(s.Text(Soft_Options_Text::Caption));
    // Until the contents are built the control pointers are still null, so only the title can be
    // set.
    if (!Built())
        return;
    Set_Label_Text(L_SW_Desc, s.Text(Soft_Options_Text::Description));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language),
                           s.Text(Soft_Options_Text::Page_Language));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options),
                           s.Text(Soft_Options_Text::Page_Connection));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings),
                           s.Text(Soft_Options_Text::Page_Settings));
    Show_Page_Texts();
    Set_Button_Text(Btn_Prev, s.Text(Soft_Options_Text::Previous));
    Set_Button_Text(Btn_Next, s.Text(Soft_Options_Text::Next));
    Set_Check_Box_Text(CB_En_Con, s.Text(Soft_Options_Text::Enable_Internet));
    Set_Check_Box_Text(CB_Update, s.Text(Soft_Options_Text::Check_At_Start));
    Set_Button_Text(Btn_Check_Update, s.Text(Soft_Options_Text::Check_Now));
    Set_Button_Text(Btn_OK, s.Text(Soft_Options_Text::OK));
    Set_Button_Text(Btn_Cancel, s.Text(Soft_Options_Text::Cancel));
    Set_Check_Box_Text(CB_Soft_Set_Jump_Table, s.Text(Soft_Options_Text::Jump_Table));
    Set_Check_Box_Text(CB_DoubleClick_Auto_Size, s.Text(Soft_Options_Text::Auto_Size));
    // A check result on display is written again in the new language.
    if (Shown_Answer)
        Show_Check_Result(*Shown_Answer);
}

void TFSoftOptions::FormShow()
{
    // The choice starts from the language in use, so that the page shows it from the first line.
    Language_In_Use = Options.Language_Name;
    // Bumping the serial makes an answer to a check started during an earlier showing be ignored
    // when it arrives.
    ++Check_Serial;
    Checking = false;
    Shown_Answer.reset();

    Create_Lang_List();
    Update_CheckBox();
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(Options.Enable_Internet);
    CB_Update->setChecked(Options.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(Options.Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(Options.Enable_Auto_Size);
    // Runs again once the boxes hold the saved options: toggled fires only on a real change, so a
    // box that already had its value would otherwise leave the enabling stale.
    Update_CheckBox();
}

void TFSoftOptions::Btn_OKClick()
{
    // Only here does Options change. Texts switched by LangClick stay switched on Cancel, since
    // nothing here restores them.
    Options.Language_Name = Language_In_Use;
    Options.Enable_Internet = CB_En_Con->isChecked();
    Options.Enable_Update = CB_Update->isChecked();
    Options.Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    Options.Enable_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

void TFSoftOptions::Update_CheckBox()
{
    CB_Update->setEnabled(CB_En_Con->isChecked());
    // For example, unticking CB_En_Con disables CB_Update and so the button, even when CB_Update
    // stays ticked; a running check also keeps the button disabled.
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked() && !Checking);
}

void TFSoftOptions::Create_Lang_List()
{
    Pages.Set_Files(List_Language_Files(Folders.Language_Folders()));
    Update_Lang_Page();
}

void TFSoftOptions::Show_Page_Texts()
{
    Set_Label_Text(L_Sel_Lang,
                   Texts_Used.Text(Soft_Options_Text::Selected_Language) + Language_In_Use);
    Set_Label_Text(L_Page_Lang, Texts_Used.Text(Soft_Options_Text::Page) +
                                    QString::number(Pages.Page()) +
                                    Texts_Used.Text(Soft_Options_Text::Page_Of) +
                                    QString::number(Pages.Page_Count()));
}

void TFSoftOptions::Update_Lang_Page()
{
    Show_Page_Texts();
    // Slots are 1-based for Language_At and the arrays 0-based, hence k − 1. An empty name marks a
    // slot beyond the last language, and both its picture and name are hidden.
    for (int k = 1; k <= Languages_Per_Page; ++k) {
        const QString name = Pages.Language_At(k);
        QLabel* picture = I_L[k - 1];
        QLabel* label = L_L[k - 1];
        label->setVisible(!name.isEmpty());
        if (name.isEmpty()) {
            picture->hide();
            continue;
        }
        Set_Label_Text(label, name);
        const QPixmap flag = Flag_Of(Folders.Language_Folders(), name);
        picture->setPixmap(flag);
        // Without a flag the picture is hidden while the name still shows.
        picture->setVisible(!flag.isNull());
    }

    // A page button that vanishes while it has the focus hands it to the other page button, or
    // to the first language, so that the keyboard stays on the page rather than moving on to OK.
    const bool previous = Pages.Shows_Previous();
    const bool next = Pages.Shows_Next();
    // The buttons that stay are shown before the focus moves, since a hidden widget cannot take
    // the focus; the ones that go are hidden only afterwards.
    if (previous)
        Btn_Prev->show();
    if (next)
        Btn_Next->show();
    if ((Btn_Prev->hasFocus() && !previous) || (Btn_Next->hasFocus() && !next))
        (previous ? Btn_Prev : next ? Btn_Next : static_cast<QWidget*>(L_L[0]))->setFocus();
    Btn_Prev->setVisible(previous);
    Btn_Next->setVisible(next);
}

void TFSoftOptions::Btn_NextClick(QPushButton* sender)
{
    // Any other sender only redraws the page.
    if (sender == Btn_Next)
        Pages.Next();
    else if (sender == Btn_Prev)
        Pages.Previous();
    Update_Lang_Page();
}

void TFSoftOptions::LangClick(int slot)
{
    const QString name = Pages.Language_At(slot);
    // An empty slot, i.e. past the last language, does nothing.
    if (name.isEmpty())
        return;
    const QString question = Texts_Used.Text(Soft_Options_Text::Ask_Change_From) + Language_In_Use +
                             Texts_Used.Text(Soft_Options_Text::Ask_Change_To) + name +
                             Texts_Used.Text(Soft_Options_Text::Ask_Change_End);
    // Declining leaves the language, the texts and the page untouched.
    if (!Edge.Messages.Ask_Yes_No(question))
        return;
    Language_In_Use = name;

    // The texts change now; Language_Name (and the settings file) only on OK.
    Texts_Used.Use_Language(Folders.Language_Folders(), name);
    Change_Language();
    // Brings the page's texts up to date and names the newly chosen language after
    // Selected_Language.
    Show_Page_Texts();
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    LL_Check_Update->hide();
    Shown_Answer.reset();
    // Disables the check button until an answer arrives or the dialog is shown again.
    Checking = true;
    Update_CheckBox();
    const int serial = ++Check_Serial;
    // The serial is captured by the callback. If the user starts check 3 and then reopens the
    // dialog, the serial becomes 4 and the answer to check 3 is dropped.
    Edge.Version.Check_Version(this, [this, serial](Version_Answer answer) {
        if (serial == Check_Serial)
            Show_Check_Result(answer);
    });
}

void TFSoftOptions::Show_Check_Result(Version_Answer answer)
{
    Checking = false;
    // Kept so that Set_Lang can redraw the result in another language.
    Shown_Answer = answer;
    switch (answer) {
    case Version_Answer::Newer:
        // Only a newer version shows a link; the other texts are escaped because the label shows
        // rich text.
        Set_Label_Text(LL_Check_Update,
                       Download_Link(Texts_Used.Text(Soft_Options_Text::Update_Link)));
        break;
    case Version_Answer::Not_Newer:
        Set_Label_Text(LL_Check_Update,
                       Texts_Used.Text(Soft_Options_Text::No_Update).toHtmlEscaped());
        break;
    case Version_Answer::Unreachable:
        Set_Label_Text(LL_Check_Update,
                       Texts_Used.Text(Soft_Options_Text::Service_Unreachable).toHtmlEscaped());
        break;
    }
    LL_Check_Update->show();
    Update_CheckBox();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link)
{
    // Links are opened here through the edges' URL opener, as the label itself opens none.
    Edge.Urls.Open(link);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event)
{
    // A slot is chosen by a left click on its picture or name, or by Space or Enter on its
    // name when it has the focus.
    bool chosen = false;
    // Only a left-button release chooses, not the press.
    if (event->type() == QEvent::MouseButtonRelease) {
        chosen = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Space chooses only without modifiers; which keys count as Enter is left to Is_Enter_Key.
        chosen = Is_Enter_Key(*key) ||
                 (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier);
    }
    if (chosen) {
        for (int k = 0; k < Languages_Per_Page; ++k) {
            if (watched == I_L[k] || watched == L_L[k]) {
                LangClick(k + 1);
                // Returning true consumes the event; other events and other widgets go on to
                // TFDialog.
                return true;
            }
        }
    }
    return TFDialog::eventFilter(watched, event);
}
