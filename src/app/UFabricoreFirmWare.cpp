#include "app/UFabricoreFirmWare.h"

#include "app/Main_Window_Texts.h"
#include "app/UAbout.h"
#include "app/UConfigurations.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/USoftOptions.h"
#include "app/Version_Check.h"
#include "common/Atomic_Save.h"
#include "common/Busy_State.h"
#include "common/Identity.h"
#include "common/UWidgets.h"
#include "device/UBoot.h"
#include "manage/Commissioning_Texts.h"
#include "manage/UCommissioning.h"
#include "params/UParGen.h"
#include "rules/ULoRa_Set_Access.h"
#include "state/Configurations.h"
#include "state/Settings_File.h"
#include "texts/Language_File.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int Client_Width = 694;
constexpr int Step_Top = 128;                 // top of the first step label
constexpr int Step_Spacing = 44;              // between step rows
constexpr int Update_Interval_First = 60000;  // first check one minute after start
constexpr int Update_Interval_Next = 7200000; // then every two hours

QPushButton* Make_Step_Button(QWidget* parent, const char* name, int left, int top,
                              QStyle::StandardPixmap picture)
{
    QPushButton* b = Make_Button(parent, name, QRect(left, top, 170, 36), picture);
    b->setIconSize(QSize(30, 30));
    b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 4px;"));
    return b;
}

QPushButton* Make_Image_Button(QWidget* parent, const char* name, int left,
                               QStyle::StandardPixmap picture)
{
    QPushButton* b = Make_Button(parent, name, QRect(left, 8, 50, 50), picture);
    b->setIconSize(QSize(48, 48));
    // Only the picture shows, as on a flat button; unlike a flat button of the style, a frame
    // marks the keyboard focus and a shade the press.
    b->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid transparent; border-radius: 4px; }"
                       " QPushButton:focus { border-color: palette(highlight); }"
                       " QPushButton:pressed { background-color: palette(midlight); }"));
    return b;
}

QLabel* Make_Grey_Label(QWidget* parent, const char* name, int left, int top, bool bold)
{
    QLabel* l = Make_Label(parent, name, left, top);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Title_Grey);
    l->setPalette(p);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

TFFabricoreFirmWare::TFFabricoreFirmWare(const QString& program_folder, const Edges& edges,
                                         QWidget* parent)
    : TFFabricoreFirmWare(Portable_Data_Folder(program_folder), edges, parent)
{
}

TFFabricoreFirmWare::TFFabricoreFirmWare(const Data_Folder& folder, const Edges& edges,
                                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      App(std::make_unique<AppState>(folder.Program_Folder, folder.Shipped_Language_Folder)),
      Edge(edges), Folder_Lock(folder.Program_Folder)
{
    setObjectName(QStringLiteral("TFFabricoreFirmWare"));
    FormCreate(folder);

    // The other windows, created once in a fixed order after the main window's start-up, because
    // each reads the texts and the software code when created. Each takes the parts of the state
    // it uses: the texts, the remembered options, the session, the program's folders.
    AppState& s = *App;
    FNew_Project = new TFNew_Project(s, s, s, Edge, this);
    FConfigurations = new TFConfigurations(s, s, s, Edge, this);
    FOpenConf = new TFOpenConf(s, s, s, *FConfigurations, this);
    FAbout = new TFAbout(Edge, this);
    FSoftOptions = new TFSoftOptions(
        s, s, s, Edge, [this] { Change_Language(); }, this);
    FParGen = new TFParGen(s, s, Edge, this);
    FBoot = new TFBoot(s, s, s, s, Edge, this);
    FLoRa_Set_Access = new TFLoRa_Set_Access(s, s, s, Edge, this);
    FCommissioning = new TFCommissioning(s, Edge, this);
}

TFFabricoreFirmWare::~TFFabricoreFirmWare()
{
    // The dialogs are this window's children and keep references to the state it owns (and the
    // open dialog to the Configurations window, made before it). QWidget would destroy them only
    // after the members, the state among them: here they go first, the last made first.
    QList<QPointer<QObject>> made;
    for (QObject* child : children())
        made.append(child);
    for (qsizetype k = made.size() - 1; k >= 0; --k)
        delete made[k].data();
}

void TFFabricoreFirmWare::Timer_UpdateTimer()
{
    Timer_Update->stop();
    Edge.Version.Check_Version(this, [this](Version_Answer answer) {
        LL_Update->setVisible(answer == Version_Answer::Newer);
        Timer_Update->setInterval(Update_Interval_Next);
        Enable_Update_Timer();
    });
}

QString TFFabricoreFirmWare::Settings_Path() const
{
    return App->Program_File(Settings_File_Name);
}

void TFFabricoreFirmWare::FormCreate(const Data_Folder& folder)
{
    Prepare_Window(this);
    Place_Controls();
    Create_Program_Folders();
    // What a killed program left half written (some of it holding keys) goes first.
    Remove_Save_Leftovers(App->Program_Folder);
    Remove_Configuration_Leftovers(App->Projects_Folder);
    App->Read_Back_Option = true;
    App->Restore(Read_Settings(Settings_Path()));
    Enable_Update_Timer();
    setWindowTitle(Window_Title);
    Set_Label_Text(L_SW_Code, Software_Code);
    Set_Label_Text(L_SW_Desc, Software_Description);
    App->Language_Name = App->Use_Language(App->Language_Name);
    Take_Program_Folder();
    Set_Lang();
    App->Row_Clipboard.clear();
    // The data are not where the program is: say where they are, the first time.
    if (!folder.Portable && folder.First_Start && Owns_Folder)
        Edge.Messages.Information(App->Text(Main_Window_Text::Data_Folder) +
                                  QDir::toNativeSeparators(App->Program_Folder));
}

void TFFabricoreFirmWare::Place_Controls()
{
    L_SW_Code = Make_Grey_Label(this, "L_SW_Code", 16, 8, false);
    QFont code_font(QStringLiteral("Verdana"));
    code_font.setPointSize(24);
    L_SW_Code->setFont(code_font);
    L_SW_Desc = Make_Grey_Label(this, "L_SW_Desc", 16, 42, true);

    LL_Update = Make_Label(this, "LL_Update", 208, 19);
    LL_Update->resize(294, 17);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setOpenExternalLinks(false);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this,
            [this](const QString& link) { Edge.Urls.Open(link); });

    Btn_Info = Make_Image_Button(this, "Btn_Info", 516, QStyle::SP_MessageBoxInformation);
    Btn_Opz = Make_Image_Button(this, "Btn_Opz", 574, QStyle::SP_FileDialogDetailedView);
    Btn_Close = Make_Image_Button(this, "Btn_Close", 632, QStyle::SP_DialogCloseButton);

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(80, 70, 348, 36);
    Shape2->setStyleSheet(QStringLiteral("#Shape2 { border: 1px solid silver; }"));

    L_Begin = Make_Grey_Label(this, "L_Begin", 16, 84, true);
    L_Name_Conf = Make_Grey_Label(this, "L_Name_Conf", 87, 75, false);
    L_Name_Conf_L2 = Make_Grey_Label(this, "L_Name_Conf_L2", 87, 88, false);

    // Step rows: every label at its row, hidden until this model's layout shows its four steps.
    for (int k = 0; k < 8; ++k) {
        const QByteArray name = "L_Step_" + QByteArray::number(k + 1);
        L_Step[k] = Make_Grey_Label(this, name.constData(), 16, Step_Top + Step_Spacing * k, true);
        L_Step[k]->setVisible(k < 4);
    }
    Btn_New = Make_Step_Button(this, "Btn_New", 80, 112, QStyle::SP_FileIcon);
    Btn_Open = Make_Step_Button(this, "Btn_Open", 258, 112, QStyle::SP_DirOpenIcon);
    Btn_Prm_Gen = Make_Step_Button(this, "Btn_Prm_Gen", 80, 156, QStyle::SP_FileDialogInfoView);
    Btn_LoRaWAN_Access =
        Make_Step_Button(this, "Btn_LoRaWAN_Access", 80, 200, QStyle::SP_FileDialogListView);
    Btn_CreateBin = Make_Step_Button(this, "Btn_CreateBin", 80, 244, QStyle::SP_DriveNetIcon);
    // The open configuration's commissioning sheet, beside its name.
    Btn_Commissioning =
        Make_Step_Button(this, "Btn_Commissioning", 436, 70, QStyle::SP_FileDialogListView);

    L_Tarnwell = new Click_Label(this);
    L_Tarnwell->setObjectName(QStringLiteral("L_Tarnwell"));
    L_Tarnwell->setCursor(Qt::PointingHandCursor);
    {
        QPalette p = L_Tarnwell->palette();
        p.setColor(QPalette::WindowText, Title_Grey);
        L_Tarnwell->setPalette(p);
        QFont f = L_Tarnwell->font();
        f.setBold(true);
        L_Tarnwell->setFont(f);
    }
    Set_Label_Text(L_Tarnwell, Maker_Host);
    // At its column, or further left when the address would run past the window's edge.
    L_Tarnwell->move(qMin(565, Client_Width - 12 - L_Tarnwell->width()), L_Step[3]->y());
    connect(L_Tarnwell, &Click_Label::Clicked, this, [this] { Edge.Urls.Open(Maker_Home_Page); });

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setGeometry(10, Btn_CreateBin->y() + 51, 674, 1);
    Shape1->setStyleSheet(QStringLiteral("#Shape1 { background: silver; border: none; }"));

    setFixedSize(Client_Width, Btn_CreateBin->y() + 152);

    // The keyboard goes through the steps in their order, then the picture buttons; it starts
    // on step 1.
    const QList<QPushButton*> buttons{
        Btn_New,       Btn_Open, Btn_Commissioning, Btn_Prm_Gen, Btn_LoRaWAN_Access,
        Btn_CreateBin, Btn_Info, Btn_Opz,           Btn_Close};
    for (qsizetype k = 0; k < buttons.size(); ++k) {
        QPushButton* b = buttons[k];
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
        if (k > 0)
            setTabOrder(buttons[k - 1], b);
    }
    Btn_New->setFocus();

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(Update_Interval_First);
    connect(Timer_Update, &QTimer::timeout, this, &TFFabricoreFirmWare::Timer_UpdateTimer);
}

void TFFabricoreFirmWare::Enable_Update_Timer()
{
    if (App->Enable_Internet && App->Enable_Update)
        Timer_Update->start();
    else
        Timer_Update->stop();
}

void TFFabricoreFirmWare::Create_Program_Folders()
{
    for (const QString& folder : {App->Master_Folder, App->Projects_Folder, App->Language_Folder})
        if (!QFileInfo(folder).isDir())
            QDir().mkpath(folder);
}

void TFFabricoreFirmWare::Take_Program_Folder()
{
    const std::optional<Fault> refused = Folder_Lock.Acquire();
    Owns_Folder = !refused;
    if (refused)
        Edge.Messages.Error(App->Text(*refused));
}

void TFFabricoreFirmWare::Close_Program()
{
    if (Closing)
        return;
    Closing = true;
    Busy_State::When_Idle([window = QPointer(this)] {
        if (window)
            window->close();
        QCoreApplication::quit();
    });
}

void TFFabricoreFirmWare::Save_Setting()
{
    QString error;
    if (!Write_Settings(Settings_Path(), App->Settings(), &error))
        Edge.Messages.Error(App->Text(Main_Window_Text::Settings_Not_Saved) +
                            QDir::toNativeSeparators(Settings_Path()) + QStringLiteral(": ") +
                            error);
}

void TFFabricoreFirmWare::Show_Configuration_Lines()
{
    using namespace Main_Window_Text;
    if (!App->Active_Conf_Name.isEmpty()) {
        Set_Label_Text(L_Name_Conf, App->Text(Conf_Opened));
        Set_Label_Text(L_Name_Conf_L2, App->Active_Conf_Name);
    } else {
        Set_Label_Text(L_Name_Conf, App->Text(No_Conf));
        Set_Label_Text(L_Name_Conf_L2, App->Text(No_Conf_Hint));
    }
}

void TFFabricoreFirmWare::Set_Lang()
{
    using namespace Main_Window_Text;
    Set_Label_Text(L_Begin, App->Text(Begin));
    for (int k = 0; k < 8; ++k)
        Set_Label_Text(L_Step[k], App->Text(Step_1 + k));
    Btn_Info->setToolTip(App->Text(Info_Hint));
    Btn_Opz->setToolTip(App->Text(Options_Hint));
    Btn_Close->setToolTip(App->Text(Close_Hint));
    Set_Update_Link();
    Set_Button_Text(Btn_New, App->Text(New), App->Text(New_Hint));
    Set_Button_Text(Btn_Open, App->Text(Open), App->Text(Open_Hint));
    Set_Button_Text(Btn_CreateBin, App->Text(Update), App->Text(Update_Hint));
    Set_Button_Text(Btn_Prm_Gen, App->Text(Prm_Gen), App->Text(Prm_Gen_Hint));
    Set_Button_Text(Btn_LoRaWAN_Access, App->Text(LoRaWAN_Access), App->Text(LoRaWAN_Access_Hint));
    Set_Button_Text(Btn_Commissioning, App->Text(Commissioning_Text::Caption),
                    App->Text(Commissioning_Text::Open_Active_Hint));
    Show_Configuration_Lines();
}

void TFFabricoreFirmWare::Set_Update_Link()
{
    // The link keeps its width: a longer text ends in "…" and the hint shows it whole.
    const QString text = App->Text(Main_Window_Text::New_Version);
    LL_Update->setText(Download_Link(text));
    const int margins =
        LL_Update->sizeHint().width() - LL_Update->fontMetrics().horizontalAdvance(text);
    const QString shown = Fit_Text(LL_Update->fontMetrics(), text, LL_Update->width() - margins);
    LL_Update->setText(Download_Link(shown));
    LL_Update->setToolTip(shown == text ? QString() : text);
}

void TFFabricoreFirmWare::Change_Language()
{
    Set_Lang();
    for (TFDialog* dialog : findChildren<TFDialog*>(Qt::FindDirectChildrenOnly))
        dialog->Set_Lang();
}

void TFFabricoreFirmWare::Btn_Click(QPushButton* button)
{
    if (button == Btn_New) {
        Create_New_Project();
    } else if (button == Btn_Open) {
        Open_Project();
    } else if (button == Btn_Close) {
        close();
    } else if (button == Btn_Info) {
        FAbout->exec();
    } else if (button == Btn_Opz) {
        if (FSoftOptions->exec() == QDialog::Accepted) {
            Save_Setting();
            Enable_Update_Timer();
        }
    } else if (!App->Has_Active_Configuration()) {
        Edge.Messages.Error(App->Text(Main_Window_Text::No_Project));
    } else if (button == Btn_Prm_Gen) {
        FParGen->exec();
    } else if (button == Btn_LoRaWAN_Access) {
        FLoRa_Set_Access->exec();
    } else if (button == Btn_CreateBin) {
        Update_Device(*App, *App, Edge.Messages, *FBoot);
    } else if (button == Btn_Commissioning) {
        FCommissioning->Edit(App->Active_Conf_Folder, App->Active_Conf_Name);
    }
}

void TFFabricoreFirmWare::Create_New_Project()
{
    if (FNew_Project->exec() == QDialog::Accepted)
        Show_Configuration_Lines();
}

void TFFabricoreFirmWare::Open_Project()
{
    // The configurations may have been managed meanwhile: the active one renamed or deleted.
    if (FOpenConf->exec() == QDialog::Accepted)
        App->Activate_Configuration(FOpenConf->Name_Conf);
    Show_Configuration_Lines();
}

void TFFabricoreFirmWare::keyPressEvent(QKeyEvent* event)
{
    if (!Press_Focused_Button(this, event))
        QWidget::keyPressEvent(event);
}

void TFFabricoreFirmWare::closeEvent(QCloseEvent* event)
{
    // A settings file that cannot be written is reported, but never keeps the program from
    // closing; the file keeps its previous content. A second configurator on the folder leaves
    // the first one's settings alone.
    if (Owns_Folder)
        Save_Setting();
    event->accept();
}
