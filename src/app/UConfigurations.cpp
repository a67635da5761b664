/*
 * Implements the Configurations window: a list of the configurations in the projects folder, a
 * column of buttons beside it, and an update-history table below. Each button works on Selected,
 * which a signal keeps equal to the list's current row. Every action that changes the folder ends
 * in Load_List, which rereads the folder, reselects a name, enables or disables the buttons and
 * refreshes the history. Duplicate, rename and import share one TFConf_Name dialog, each with its
 * own texts and a lambda that records the typed name and performs the change. Written files are
 * reported through Show_Written, which also remembers their folder for the next file chooser.
 */
#include "app/UConfigurations.h"

#include "app/Configurations_Texts.h"
#include "app/UConf_Name.h"
#include "app/UFleet.h"
#include "common/File_Chooser.h"
#include "common/Message_Box.h"
#include "common/UWidgets.h"
#include "device/History_Texts.h"
#include "device/Update_History.h"
#include "manage/Commissioning_Sheet.h"
#include "manage/Commissioning_Texts.h"
#include "manage/Config_Archive.h"
#include "manage/Fleet_Texts.h"
#include "manage/Registration_Export.h"
#include "manage/UCommissioning.h"
#include "manage/UConf_Compare.h"
#include "report/Report_Pdf.h"
#include "state/AppState.h"
#include "state/Configuration_Actions.h"
#include "state/Configurations.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QStandardPaths>
#include <QTableWidget>

namespace {

constexpr int Client_Width = 620;
constexpr int Client_Height = 718;
constexpr int Column_Left = 332;         // the buttons beside the list
constexpr int Column_Button_Width = 150; // wider than the bar's: their texts are longer
constexpr int Fleet_Top = 404;           // the fleet's buttons
constexpr int Done_Top = 472;            // the line that says what was written
constexpr int History_Top = 498;         // the update history and the commissioning button
// The table starts 34 px below the history row, under the label and the commissioning button that
// share that row.
constexpr int History_Table_Top = History_Top + 34;

using namespace Configurations_Text;

// Fields in order are caption, description, label, name hint, OK hint and cancel hint. The caption
// also serves as the description and the OK hint, and the label as the field's hint.
const TFConf_Name::Name_Texts Duplicate_Texts = {Duplicate_Caption, Duplicate_Caption,
                                                 Duplicate_Label,   Duplicate_Label,
                                                 Duplicate_Caption, Cancel_Hint};
const TFConf_Name::Name_Texts Rename_Texts = {Rename_Caption, Rename_Caption, Rename_Label,
                                              Rename_Label,   Rename_Caption, Cancel_Hint};
const TFConf_Name::Name_Texts Import_Texts = {Import_Caption, Import_Caption, Import_Label,
                                              Import_Label,   Import_Caption, Cancel_Hint};

// The button's left edge is at Column_Left, its width is Column_Button_Width and its height is the
// shared Button_Size height.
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
    // The width reaches to 16 px from the right edge: 620 − 332 − 16 = 272.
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
      FConf_Compare(new TFConf_Compare(texts, folders, edges, this)),
      FFleet(new TFFleet(texts, folders, edges, this))
{
    setFixedSize(Client_Width, Client_Height);
    // The child dialogs get their texts here, while this window's own controls are set only once
    // they are built.
    Set_Lang();
}

void TFConfigurations::Build_Contents()
{
    L_SW_Desc = Make_Title_Panel(this, Client_Width).L_SW_Desc;
    Label1 = Make_Label(this, "Label1", 16, 70);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // The list is 300 px wide and ends 16 px left of the button column. Its height, 472 − 8 − 94 =
    // 370, ends 8 px above L_Done.
    ListBox1->setGeometry(16, 94, Column_Left - 32, Done_Top - 8 - 94);
    // Only Btn_RegisterClick reads the whole selection; every other action uses the current row
    // through Selected.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection); // for the registration

    Btn_Duplicate = Make_Column_Button(this, "Btn_Duplicate", 94, QStyle::SP_FileIcon);
    Btn_Rename = Make_Column_Button(this, "Btn_Rename", 128, QStyle::SP_FileDialogDetailedView);
    Btn_Delete = Make_Column_Button(this, "Btn_Delete", 162, QStyle::SP_TrashIcon);
    Btn_Export = Make_Column_Button(this, "Btn_Export", 206, QStyle::SP_DialogSaveButton);
    CB_Without_Keys = Make_Check_Box(this, "CB_Without_Keys", 238);
    Btn_Import = Make_Column_Button(this, "Btn_Import", 264, QStyle::SP_DialogOpenButton);
    Btn_Compare = Make_Column_Button(this, "Btn_Compare", 308, QStyle::SP_FileDialogContentsView);
    Btn_Report = Make_Column_Button(this, "Btn_Report", 342, QStyle::SP_FileDialogInfoView);
    CB_With_Keys = Make_Check_Box(this, "CB_With_Keys", 374);
    Btn_Create_From_List =
        Make_Column_Button(this, "Btn_Create_From_List", Fleet_Top, QStyle::SP_FileDialogNewFolder);
    Btn_Register =
        Make_Column_Button(this, "Btn_Register", Fleet_Top + 34, QStyle::SP_DriveNetIcon);

    L_Done = new QLabel(this);
    L_Done->setObjectName(QStringLiteral("L_Done"));
    L_Done->setGeometry(16, Done_Top, Client_Width - 32, 18);

    QWidget* buttons = Make_Button_Bar(this);
    Place_Button_Bar(buttons);
    Btn_Close = Make_Bar_Button(buttons, "Btn_Close", Client_Width - 16 - Button_Size.width(),
                                QStyle::SP_DialogCloseButton);

    // This connection is made before Show_History's connection in Build_History. Qt calls slots in
    // connection order, so Selected is already updated when the history reads it.
    connect(ListBox1, &QListWidget::currentTextChanged, this,
            [this](const QString& name) { Selected = name; });
    connect(Btn_Duplicate, &QPushButton::clicked, this, &TFConfigurations::Btn_DuplicateClick);
    connect(Btn_Rename, &QPushButton::clicked, this, &TFConfigurations::Btn_RenameClick);
    connect(Btn_Delete, &QPushButton::clicked, this, &TFConfigurations::Btn_DeleteClick);
    connect(Btn_Export, &QPushButton::clicked, this, &TFConfigurations::Btn_ExportClick);
    connect(Btn_Import, &QPushButton::clicked, this, &TFConfigurations::Btn_ImportClick);
    connect(Btn_Compare, &QPushButton::clicked, this, &TFConfigurations::Btn_CompareClick);
    connect(Btn_Report, &QPushButton::clicked, this, &TFConfigurations::Btn_ReportClick);
    connect(Btn_Create_From_List, &QPushButton::clicked, this,
            &TFConfigurations::Btn_Create_From_ListClick);
    connect(Btn_Register, &QPushButton::clicked, this, &TFConfigurations::Btn_RegisterClick);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    // This runs after the list and CB_With_Keys exist, because it connects to ListBox1 and chains
    // the tab order from CB_With_Keys.
    Build_History();
}

void TFConfigurations::Build_History()
{
    // The commissioning dialog is made at the first build, not in the constructor, so
    // Set_History_Lang runs only after Set_Lang's Built() check.
    FCommissioning = new TFCommissioning(Texts_Used, Edge, this);
    L_History = Make_Label(this, "L_History", 16, History_Top + 6);
    Btn_Commissioning =
        Make_Column_Button(this, "Btn_Commissioning", History_Top, QStyle::SP_FileDialogListView);
    TW_History = new QTableWidget(0, 5, this);
    TW_History->setObjectName(QStringLiteral("TW_History"));
    // The table ends 10 px above the button bar.
    TW_History->setGeometry(16, History_Table_Top, Client_Width - 32,
                            Client_Height - Button_Bar_Height - 10 - History_Table_Top);
    TW_History->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_History->setSelectionBehavior(QAbstractItemView::SelectRows);
    TW_History->setTabKeyNavigation(false); // Tab leaves the table for the next control
    TW_History->verticalHeader()->hide();
    TW_History->horizontalHeader()->setStretchLastSection(true);
    TW_History->setWordWrap(false);
    connect(ListBox1, &QListWidget::currentTextChanged, this, &TFConfigurations::Show_History);
    connect(Btn_Commissioning, &QPushButton::clicked, this,
            &TFConfigurations::Btn_CommissioningClick);
    // These controls are made after Btn_Close, so by default they would follow it in the tab
    // order. This chain places them between the fleet's buttons and Close.
    setTabOrder(CB_With_Keys, Btn_Create_From_List);
    setTabOrder(Btn_Create_From_List, Btn_Register);
    setTabOrder(Btn_Register, Btn_Commissioning);
    setTabOrder(Btn_Commissioning, TW_History);
    setTabOrder(TW_History, Btn_Close);
}

void TFConfigurations::Set_History_Lang()
{
    using namespace History_Text;
    Set_Label_Text(L_History, Texts_Used.Text(Title), Column_Left - 32);
    TW_History->setHorizontalHeaderLabels(
        {Texts_Used.Text(Header_Date), Texts_Used.Text(Header_Address),
         Texts_Used.Text(Header_Option), Texts_Used.Text(Header_Checksums),
         Texts_Used.Text(Header_Outcome)});
    Set_Button_Text(Btn_Commissioning, Texts_Used.Text(Commissioning_Text::Caption),
                    Texts_Used.Text(Commissioning_Text::Open_Hint));
    FCommissioning->Set_Lang();
    // The rows hold translated option, outcome and fault texts, so they are rebuilt when the
    // language changes.
    Show_History();
}

void TFConfigurations::Show_History()
{
    // Clearing the rows first means that no selection, or a failed read, leaves no stale rows
    // behind.
    TW_History->setRowCount(0);
    if (Selected.isEmpty())
        return;
    QList<Update_Entry> entries;
    const QString path = Update_History_File_Of(Project_Files_Of(Folder_Of(Selected)));
    // A read fault fills a single row spanning all five columns. Its tooltip shows the whole text
    // when the cell is too narrow.
    if (const auto fault = Read_Update_History(path, entries)) {
        TW_History->setRowCount(1);
        auto* item = new QTableWidgetItem(Texts_Used.Text(*fault));
        item->setToolTip(item->text());
        TW_History->setItem(0, 0, item);
        TW_History->setSpan(0, 0, 1, TW_History->columnCount());
        return;
    }
    // This removes any span left by an earlier failed read; otherwise the first row's cells would
    // stay merged.
    TW_History->clearSpans();
    TW_History->setRowCount(static_cast<int>(entries.size()));
    for (qsizetype k = 0; k < entries.size(); ++k) {
        // The rows are filled in reverse order. For example, with three entries, row 0 gets
        // entries[2] and row 2 gets entries[0].
        const Update_Entry& entry = entries[entries.size() - 1 - k]; // the newest first
        const QDateTime when = QDateTime::fromString(entry.Date, Qt::ISODate);
        const QStringList cells = {
            when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : entry.Date,
            entry.Address, Update_Option_Text(Texts_Used.Texts, entry.Option),
            entry.Bank1_Checksum + QStringLiteral(" / ") + entry.Bank2_Checksum,
            Update_Outcome_Text(Texts_Used.Texts, entry.Outcome)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The date cell's tooltip keeps the stored text, while the other cells show their own
            // text.
            item->setToolTip(c == 0 ? entry.Date : cells[c]);
            TW_History->setItem(static_cast<int>(k), c, item);
        }
    }
    TW_History->resizeColumnsToContents();
}

void TFConfigurations::Btn_CommissioningClick()
{
    FCommissioning->Edit(Folder_Of(Selected), Selected);
}

void TFConfigurations::Manage(const QString& name)
{
    // Selected is set before exec so that FormShow's Load_List preselects this name.
    Selected = name;
    exec();
}

void TFConfigurations::Set_Lang()
{
    setWindowTitle(Texts_Used.Text(Caption));
    FConf_Name->Set_Lang();
    FConf_Compare->Set_Lang();
    FFleet->Set_Lang();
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
    Set_Button_Text(Btn_Create_From_List, Texts_Used.Text(Fleet_Text::Create_From_List),
                    Texts_Used.Text(Fleet_Text::Create_From_List_Hint));
    Set_Button_Text(Btn_Register, Texts_Used.Text(Fleet_Text::Registration),
                    Texts_Used.Text(Fleet_Text::Registration_Hint));
    Set_Button_Text(Btn_Close, Texts_Used.Text(Close));
    Set_History_Lang();
}

void TFConfigurations::FormShow()
{
    // Clearing L_Done keeps the line about a file written in an earlier showing from staying on
    // screen.
    L_Done->clear();
    Load_List(Selected);
}

void TFConfigurations::Load_List(const QString& name)
{
    const QStringList names = List_Configurations(Folders.Projects_Folder);
    {
        // The blocker silences currentTextChanged while the list is cleared, refilled and
        // repositioned, so Selected and the history are not updated for each intermediate row.
        // Selected is set once below, and Show_History runs once at the end.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(names);
        const int index = Preselected_Configuration(names, name);
        ListBox1->setCurrentRow(index);
        // A negative index leaves no row current and Selected empty.
        Selected = index >= 0 ? names[index] : QString();
    }
    // Btn_Import is not in this list: importing needs no selection, so it stays enabled even when
    // the list is empty.
    for (QPushButton* b : {Btn_Duplicate, Btn_Rename, Btn_Delete, Btn_Export, Btn_Compare,
                           Btn_Report, Btn_Create_From_List, Btn_Register})
        b->setEnabled(!names.isEmpty());
    Btn_Commissioning->setEnabled(!names.isEmpty());
    Show_History();
}

QString TFConfigurations::Folder_Of(const QString& name) const
{
    // For example, a projects folder P and a name A give "P/A".
    return Folders.Projects_Folder + u'/' + name;
}

void TFConfigurations::Show_Written(const std::optional<Fault>& fault, const QString& path,
                                    int written)
{
    if (fault) {
        Edge.Messages.Error(Texts_Used.Text(*fault));
        return;
    }
    // Last_Folder changes only when the write succeeded.
    Last_Folder = QFileInfo(path).path();
    L_Done->setText(
        L_Done->fontMetrics().elidedText(Texts_Used.Text(written) + QDir::toNativeSeparators(path),
                                         Qt::ElideMiddle, L_Done->width()));
}

QString TFConfigurations::Choose_Target(int title, const QString& suffix, int filter)
{
    // The proposed file is the Last_Folder path plus the selected name plus the suffix; for
    // example, A and ".pdf" give ".../A.pdf". Callers treat an empty result as cancelled.
    return Edge.Chooser.Save_File(Texts_Used.Text(title), Last_Folder + u'/' + Selected + suffix,
                                  Texts_Used.Text(filter));
}

void TFConfigurations::Btn_DuplicateClick()
{
    // The lambda runs once for each OK press and records each name tried. When Ask returns true,
    // copy holds the accepted name, which the list then selects.
    const QString source = Selected;
    QString copy;
    if (FConf_Name->Ask(Duplicate_Texts, Free_Configuration_Name(Folders.Projects_Folder, source),
                        [&](const QString& name) {
                            copy = name;
                            return Duplicate_For_Another_Device(Folders.Projects_Folder, source,
                                                                name);
                        }))
        Load_List(copy);
}

void TFConfigurations::Btn_RenameClick()
{
    const QString old_name = Selected;
    QString new_name;
    // Session is passed along so that the session's active configuration can follow the new name.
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
    // The list is reloaded even after a fault, so it shows whatever the delete left.
    Load_List(Selected);
}

void TFConfigurations::Btn_ExportClick()
{
    const QString path = Choose_Target(Export, Archive_Suffix, Archive_Filter);
    if (!path.isEmpty())
        Show_Written(Export_Configuration(Folder_Of(Selected), path, !CB_Without_Keys->isChecked()),
                     path, Written);
}

void TFConfigurations::Btn_ImportClick()
{
    const QString path = Edge.Chooser.Open_File(Texts_Used.Text(Import), Last_Folder,
                                                Texts_Used.Text(Archive_Filter));
    if (path.isEmpty())
        return;
    // The chosen folder is remembered even if unpacking fails below.
    Last_Folder = QFileInfo(path).path();
    // Unpack runs once, before the dialog opens; Publish then runs with the typed name on each OK
    // press. A refused name therefore does not make the archive be read again.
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
                     path, Written);
}

void TFConfigurations::Btn_Create_From_ListClick()
{
    // After a successful creation, the list selects the first name in Created_Names.
    if (FFleet->Create_From(Selected, Last_Folder))
        Load_List(FFleet->Created_Names.first());
}

void TFConfigurations::Btn_RegisterClick()
{
    QStringList names;
    for (const QListWidgetItem* item : ListBox1->selectedItems())
        names.append(item->text());
    // When no row is selected, the current configuration is used instead; with no configuration at
    // all, nothing is written.
    if (names.isEmpty() && !Selected.isEmpty())
        names.append(Selected);
    if (names.isEmpty())
        return;
    // Sorting case-insensitively gives the folders a fixed order, whatever order the rows were
    // selected in.
    names.sort(Qt::CaseInsensitive);
    // A single configuration proposes its own name, for example "A.csv"; several propose
    // "devices.csv".
    const QString proposed = names.size() == 1 ? names.first() : QStringLiteral("devices");
    const QString path = Edge.Chooser.Save_File(Texts_Used.Text(Fleet_Text::Registration),
                                                Last_Folder + u'/' + proposed + ".csv",
                                                Texts_Used.Text(Fleet_Text::Registration_Filter));
    if (path.isEmpty())
        return;
    Registration_Options options;
    // The format follows the chosen extension: "x.JSON" gives TTN_JSON, while "x.csv" or any other
    // ending gives TTN_CSV.
    options.Format = path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)
                         ? Registration_Format::TTN_JSON
                         : Registration_Format::TTN_CSV;
    QStringList folders;
    for (const QString& name : names)
        folders.append(Folder_Of(name));
    // The registration file is reported with its own written text, not Written.
    Show_Written(Write_Registration(folders, options, path), path,
                 Fleet_Text::Registration_Written);
}
