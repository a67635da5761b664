/*
 * Turns a list of devices into configurations. Create_From asks for the list, reads it together
 * with the template, keeps both, and then runs the dialog modally. Make_Plan rebuilds Plan from
 * From, List and the key box each time the box changes. Show_Plan then redraws one table row per
 * planned device and enables Create only for a plan with devices and no problem. Btn_CreateClick
 * writes any generated keys first, then creates the configurations, fills Created_Names and
 * accepts, which is what Create_From returns on.
 */
#include "app/UFleet.h"

#include "app/New_Project_Texts.h"
#include "common/File_Chooser.h"
#include "common/Message_Box.h"
#include "common/UWidgets.h"
#include "manage/Fleet_Texts.h"
#include "state/AppState.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int Client_Width = 760;
constexpr int Client_Height = 480;
constexpr int Table_Top = Title_Height + 10;
constexpr int Box_Top = Client_Height - Button_Bar_Height - 30;

using namespace Fleet_Text;

} // namespace

TFFleet::TFFleet(const Program_Texts& texts, const Program_Folders& folders, const Edges& edges,
                 QWidget* parent)
    : TFDialog("TFFleet", parent,
               Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint),
      Texts_Used(texts), Folders(folders), Edge(edges)
{
    setFixedSize(Client_Width, Client_Height);
    L_SW_Desc = Make_Title_Panel(this, Client_Width).L_SW_Desc;
    TW_Devices = new QTableWidget(0, 4, this);
    TW_Devices->setObjectName(QStringLiteral("TW_Devices"));
    // The table spans from Table_Top to 8 pixels above the check box, with 16 pixels free at each
    // side.
    TW_Devices->setGeometry(16, Table_Top, Client_Width - 32, Box_Top - 8 - Table_Top);
    TW_Devices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_Devices->setSelectionBehavior(QAbstractItemView::SelectRows);
    TW_Devices->setTabKeyNavigation(false); // Tab leaves the table for the next control
    TW_Devices->horizontalHeader()->setStretchLastSection(true);
    TW_Devices->setWordWrap(false);

    CB_Generate_Keys = new QCheckBox(this);
    CB_Generate_Keys->setObjectName(QStringLiteral("CB_Generate_Keys"));
    CB_Generate_Keys->setGeometry(16, Box_Top, Client_Width - 32, 20);

    QWidget* buttons = Make_Button_Bar(this);
    Place_Button_Bar(buttons);
    Btn_Create = Make_Bar_Button(buttons, "Btn_Create",
                                 Client_Width - 16 - Button_Size.width() - Bar_Button_Step,
                                 QStyle::SP_DialogOkButton);
    Btn_Cancel = Make_Bar_Button(buttons, "Btn_Cancel", Client_Width - 16 - Button_Size.width(),
                                 QStyle::SP_DialogCancelButton);

    // Ticking or unticking the box plans the list again, so the table always shows the plan for
    // the box's current state.
    connect(CB_Generate_Keys, &QCheckBox::toggled, this, &TFFleet::Make_Plan);
    connect(Btn_Create, &QPushButton::clicked, this, &TFFleet::Btn_CreateClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFFleet::Set_Lang()
{
    setWindowTitle(Texts_Used.Text(Preview_Caption));
    Set_Label_Text(L_SW_Desc, Texts_Used.Text(Preview_Caption));
    TW_Devices->setHorizontalHeaderLabels(
        {Texts_Used.Text(Column_Name), Texts_Used.Text(Column_Activation),
         Texts_Used.Text(Column_Changes), Texts_Used.Text(Column_Problem)});
    CB_Generate_Keys->setText(Texts_Used.Text(Generate_Keys));
    CB_Generate_Keys->setToolTip(Texts_Used.Text(Generate_Keys_Hint));
    Set_Button_Text(Btn_Create, Texts_Used.Text(Create), Texts_Used.Text(Create_Hint));
    Set_Button_Text(Btn_Cancel, Texts_Used.Text(New_Project_Text::Cancel));
    Show_Plan();
}

bool TFFleet::Create_From(const QString& template_name, QString& folder)
{
    // Cleared first, so a cancelled chooser or a read fault returns false even after an earlier
    // Create succeeded.
    Created_Names.clear();
    const QString path = Edge.Chooser.Open_File(Texts_Used.Text(Create_From_List), folder,
                                                Texts_Used.Text(List_Filter));
    // An empty path means no file was chosen: nothing is read and folder keeps its value.
    if (path.isEmpty())
        return false;
    // The folder follows the chosen file even when reading it fails below.
    folder = QFileInfo(path).path();
    Fleet_List list;
    Fleet_Template from;
    std::optional<Fault> fault = Read_Fleet_List(path, list);
    // The template is read only when the list was read; the first fault found is the one shown.
    if (!fault)
        fault = Read_Fleet_Template(Folders.Projects_Folder + u'/' + template_name, from);
    if (fault) {
        Edge.Messages.Error(Texts_Used.Text(*fault));
        return false;
    }
    // The members are replaced only after both reads succeed, so a failed attempt leaves the
    // previous list and template as they were.
    List_Path = path;
    List = std::move(list);
    From = std::move(from);
    {
        // The blocker keeps toggled from running Make_Plan here; the plan is made once,
        // explicitly, just below.
        const QSignalBlocker quiet(CB_Generate_Keys);
        CB_Generate_Keys->setChecked(false);
    }
    Make_Plan();
    // Blocks until Create accepts or Cancel or the close box rejects.
    exec();
    return !Created_Names.isEmpty();
}

void TFFleet::FormShow()
{
    Show_Plan();
}

void TFFleet::Make_Plan()
{
    Plan = Plan_Fleet(From, List, Folders.Projects_Folder, CB_Generate_Keys->isChecked());
    Show_Plan();
}

void TFFleet::Show_Plan()
{
    // Rows beyond the plan's count are dropped; every remaining cell gets a new item below.
    TW_Devices->setRowCount(static_cast<int>(Plan.Devices.size()));
    QStringList lines;
    const QIcon problem_icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int k = 0; k < Plan.Devices.size(); ++k) {
        const Fleet_Device& device = Plan.Devices[k];
        lines.append(QString::number(device.Line));
        QStringList changes;
        for (const QString& column : device.Changes)
            changes.append(device.Generated.contains(column) ? column + Texts_Used.Text(Generated)
                                                             : column);
        // Four cells, in the order of the four header columns set in Set_Lang.
        const QStringList cells = {device.Name, Activation_Short_Name(device.Fields),
                                   changes.isEmpty() ? Texts_Used.Text(Unchanged)
                                                     : changes.join(QStringLiteral(", ")),
                                   device.Problem ? Texts_Used.Text(*device.Problem) : QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            if (device.Problem) {
                // A row with a problem is drawn in dark red in every cell, with the warning icon
                // only beside the name.
                item->setForeground(QColor(0xb0, 0, 0));
                if (c == 0)
                    item->setIcon(problem_icon);
            }
            TW_Devices->setItem(k, c, item);
        }
    }
    // Rows are headed by each device's line number in the list rather than by the row index.
    TW_Devices->setVerticalHeaderLabels(lines); // the rows' lines in the list
    TW_Devices->resizeColumnsToContents();
    Btn_Create->setEnabled(!Plan.Devices.isEmpty() && Plan.Problems().isEmpty());
}

void TFFleet::Btn_CreateClick()
{
    // The method is public, so it repeats the rule that enables the button.
    if (Plan.Devices.isEmpty() || !Plan.Problems().isEmpty())
        return;
    Fault done(Fleet_Text::Created, {static_cast<int>(Plan.Devices.size())});
    // The keys are kept before any device takes them.
    if (Plan.Keys_Generated()) {
        // The plan's list is written to the path derived from List_Path; if that fails, nothing is
        // created.
        const QString copy = Generated_List_Path(List_Path);
        if (const auto fault = Write_Generated_List(copy, Plan.List)) {
            Edge.Messages.Error(Texts_Used.Text(*fault));
            return;
        }
        done.Add_Words(QStringLiteral("\n"))
            .Add_Text(Keys_Kept_In)
            .Add_Words(QDir::toNativeSeparators(copy));
    }
    // A failure here can come after the copy with the keys was written; that copy remains.
    if (const auto fault = Create_Fleet(From, Plan, Folders.Projects_Folder)) {
        Edge.Messages.Error(Texts_Used.Text(*fault));
        Make_Plan(); // the folders may have changed meanwhile
        return;
    }
    // Names are collected only once the whole fleet was created, so Create_From returns true only
    // then.
    for (const Fleet_Device& device : Plan.Devices)
        Created_Names.append(device.Name);
    Edge.Messages.Information(Texts_Used.Text(done));
    // Ends the exec in Create_From.
    accept();
}
