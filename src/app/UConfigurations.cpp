#include "app/UConfigurations.h"

#include "app/Configurations_Texts.h"
#include "app/UConf_Name.h"
#include "common/File_Chooser.h"
#include "common/Message_Box.h"
#include "common/UWidgets.h"
#include "manage/Config_Archive.h"
#include "manage/UConf_Compare.h"
#include "report/Report_Pdf.h"
#include "state/AppState.h"
#include "state/Configuration_Actions.h"
#include "state/Configurations.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStandardPaths>

namespace {

constexpr int Client_Width = 620;
constexpr int Client_Height = 470;
constexpr int Column_Left = 332;         // the buttons beside the list
constexpr int Column_Button_Width = 150; // wider than the bar's: their texts are longer
constexpr int Done_Top = 404;            // the line that says what was written

using namespace Configurations_Text;

const TFConf_Name::Name_Texts Duplicate_Texts = {Duplicate_Caption, Duplicate_Caption,
                                                 Duplicate_Label,   Duplicate_Label,
                                                 Duplicate_Caption, Cancel_Hint};
const TFConf_Name::Name_Texts Rename_Texts = {Rename_Caption, Rename_Caption, Rename_Label,
                                              Rename_Label,   Rename_Caption, Cancel_Hint};
const TFConf_Name::Name_Texts Import_Texts = {Import_Caption, Import_Caption, Import_Label,
                                              Import_Label,   Import_Caption, Cancel_Hint};

QPushButton* Make_Column_Button(QWidget* parent, const char* name, int top,
                                QStyle::StandardPixmap picture)
{
    const QSize size(Column_Button_Width, Button_Size.height());
    return Make_Button(parent, name, QRect(QPoint(Column_Left, top), size), picture);
}

QCheckBox* Make_Check_Box(QWidget* parent, const char* name, int top)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(Column_Left, top, Client_Width - Column_Left - 16, 20);
    return box;
}

} // namespace

TFConfigurations::TFConfigurations(const Program_Texts& texts, const Program_Folders& folders,
                                   Session_State& session, const Edges& edges, QWidget* parent)
    : TFDialog("TFConfigurations", parent,
               Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint),
      Texts_Used(texts), Folders(folders), Session(session), Edge(edges),
      Last_Folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
      FConf_Name(new TFConf_Name(texts, edges, Duplicate_Texts, this)),
      FConf_Compare(new TFConf_Compare(texts, folders, edges, this))
{
    setFixedSize(Client_Width, Client_Height);
    Set_Lang();
}

void TFConfigurations::Build_Contents()
{
    L_SW_Desc = Make_Title_Panel(this, Client_Width).L_SW_Desc;
    Label1 = Make_Label(this, "Label1", 16, 70);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(16, 94, Column_Left - 32, Done_Top - 8 - 94);

    Btn_Duplicate = Make_Column_Button(this, "Btn_Duplicate", 94, QStyle::SP_FileIcon);
    Btn_Rename = Make_Column_Button(this, "Btn_Rename", 128, QStyle::SP_FileDialogDetailedView);
    Btn_Delete = Make_Column_Button(this, "Btn_Delete", 162, QStyle::SP_TrashIcon);
    Btn_Export = Make_Column_Button(this, "Btn_Export", 206, QStyle::SP_DialogSaveButton);
    CB_Without_Keys = Make_Check_Box(this, "CB_Without_Keys", 238);
    Btn_Import = Make_Column_Button(this, "Btn_Import", 264, QStyle::SP_DialogOpenButton);
    Btn_Compare = Make_Column_Button(this, "Btn_Compare", 308, QStyle::SP_FileDialogContentsView);
    Btn_Report = Make_Column_Button(this, "Btn_Report", 342, QStyle::SP_FileDialogInfoView);
    CB_With_Keys = Make_Check_Box(this, "CB_With_Keys", 374);

    L_Done = new QLabel(this);
    L_Done->setObjectName(QStringLiteral("L_Done"));
    L_Done->setGeometry(16, Done_Top, Client_Width - 32, 18);

    QWidget* buttons = Make_Button_Bar(this);
    Place_Button_Bar(buttons);
    Btn_Close = Make_Bar_Button(buttons, "Btn_Close", Client_Width - 16 - Button_Size.width(),
                                QStyle::SP_DialogCloseButton);

    connect(ListBox1, &QListWidget::currentTextChanged, this,
            [this](const QString& name) { Selected = name; });
    connect(Btn_Duplicate, &QPushButton::clicked, this, &TFConfigurations::Btn_DuplicateClick);
    connect(Btn_Rename, &QPushButton::clicked, this, &TFConfigurations::Btn_RenameClick);
    connect(Btn_Delete, &QPushButton::clicked, this, &TFConfigurations::Btn_DeleteClick);
    connect(Btn_Export, &QPushButton::clicked, this, &TFConfigurations::Btn_ExportClick);
    connect(Btn_Import, &QPushButton::clicked, this, &TFConfigurations::Btn_ImportClick);
    connect(Btn_Compare, &QPushButton::clicked, this, &TFConfigurations::Btn_CompareClick);
    connect(Btn_Report, &QPushButton::clicked, this, &TFConfigurations::Btn_ReportClick);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
}

void TFConfigurations::Manage(const QString& name)
{
    Selected = name;
    exec();
}

void TFConfigurations::Set_Lang()
{
    setWindowTitle(Texts_Used.Text(Caption));
    FConf_Name->Set_Lang();
    FConf_Compare->Set_Lang();
    if (!Built())
        return;
    Set_Label_Text(L_SW_Desc, Texts_Used.Text(Caption));
    Set_Label_Text(Label1, Texts_Used.Text(List));
    ListBox1->setToolTip(Texts_Used.Text(List_Hint));
    Set_Button_Text(Btn_Duplicate, Texts_Used.Text(Duplicate));
    Set_Button_Text(Btn_Rename, Texts_Used.Text(Rename));
    Set_Button_Text(Btn_Delete, Texts_Used.Text(Delete));
    Set_Button_Text(Btn_Export, Texts_Used.Text(Export));
    CB_Without_Keys->setText(Texts_Used.Text(Without_Keys));
    Set_Button_Text(Btn_Import, Texts_Used.Text(Import));
    Set_Button_Text(Btn_Compare, Texts_Used.Text(Compare));
    Set_Button_Text(Btn_Report, Texts_Used.Text(Report));
    CB_With_Keys->setText(Texts_Used.Text(With_Keys));
    Set_Button_Text(Btn_Close, Texts_Used.Text(Close));
}

void TFConfigurations::FormShow()
{
    L_Done->clear();
    Load_List(Selected);
}

void TFConfigurations::Load_List(const QString& name)
{
    const QStringList names = List_Configurations(Folders.Projects_Folder);
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(names);
        const int index = Preselected_Configuration(names, name);
        ListBox1->setCurrentRow(index);
        Selected = index >= 0 ? names[index] : QString();
    }
    for (QPushButton* b :
         {Btn_Duplicate, Btn_Rename, Btn_Delete, Btn_Export, Btn_Compare, Btn_Report})
        b->setEnabled(!names.isEmpty());
}

QString TFConfigurations::Folder_Of(const QString& name) const
{
    return Folders.Projects_Folder + u'/' + name;
}

void TFConfigurations::Show_Written(const std::optional<Fault>& fault, const QString& path)
{
    if (fault) {
        Edge.Messages.Error(Texts_Used.Text(*fault));
        return;
    }
    Last_Folder = QFileInfo(path).path();
    L_Done->setText(
        L_Done->fontMetrics().elidedText(Texts_Used.Text(Written) + QDir::toNativeSeparators(path),
                                         Qt::ElideMiddle, L_Done->width()));
}

QString TFConfigurations::Choose_Target(int title, const QString& suffix, int filter)
{
    return Edge.Chooser.Save_File(Texts_Used.Text(title), Last_Folder + u'/' + Selected + suffix,
                                  Texts_Used.Text(filter));
}

void TFConfigurations::Btn_DuplicateClick()
{
    const QString source = Selected;
    QString copy;
    if (FConf_Name->Ask(Duplicate_Texts, Free_Configuration_Name(Folders.Projects_Folder, source),
                        [&](const QString& name) {
                            copy = name;
                            return Duplicate_Configuration(Folders.Projects_Folder, source, name);
                        }))
        Load_List(copy);
}

void TFConfigurations::Btn_RenameClick()
{
    const QString old_name = Selected;
    QString new_name;
    if (FConf_Name->Ask(Rename_Texts, old_name, [&](const QString& name) {
            new_name = name;
            return Rename_Configuration(Folders.Projects_Folder, Session, old_name, name);
        }))
        Load_List(new_name);
}

void TFConfigurations::Btn_DeleteClick()
{
    if (const auto fault = Delete_Configuration(Folders.Projects_Folder, Session, Selected,
                                                Texts_Used.Texts, Edge.Messages))
        Edge.Messages.Error(Texts_Used.Text(*fault));
    Load_List(Selected);
}

void TFConfigurations::Btn_ExportClick()
{
    const QString path = Choose_Target(Export, Archive_Suffix, Archive_Filter);
    if (!path.isEmpty())
        Show_Written(Export_Configuration(Folder_Of(Selected), path, !CB_Without_Keys->isChecked()),
                     path);
}

void TFConfigurations::Btn_ImportClick()
{
    const QString path = Edge.Chooser.Open_File(Texts_Used.Text(Import), Last_Folder,
                                                Texts_Used.Text(Archive_Filter));
    if (path.isEmpty())
        return;
    Last_Folder = QFileInfo(path).path();
    Archive_Import import(Folders.Projects_Folder);
    if (const auto fault = import.Unpack(path)) {
        Edge.Messages.Error(Texts_Used.Text(*fault));
        return;
    }
    QString imported;
    if (FConf_Name->Ask(Import_Texts, Archive_Configuration_Name(path), [&](const QString& name) {
            imported = name;
            return import.Publish(name);
        }))
        Load_List(imported);
}

void TFConfigurations::Btn_CompareClick()
{
    FConf_Compare->Compare(Selected);
}

void TFConfigurations::Btn_ReportClick()
{
    const QString path = Choose_Target(Report, QStringLiteral(".pdf"), Pdf_Filter);
    if (!path.isEmpty())
        Show_Written(Write_Commissioning_Report(Folder_Of(Selected), Texts_Used.Texts,
                                                CB_With_Keys->isChecked(),
                                                QDateTime::currentDateTime(), path),
                     path);
}
