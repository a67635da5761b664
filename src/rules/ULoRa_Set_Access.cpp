/*
 * A dialog for editing the uplink and downlink rules tables, each shown on a tab, with a data-area
 * map below and an uplink airtime budget beside them. Build_Contents makes the widgets. FormShow
 * reads the payload limits, loads the rules file and saves copies of the loaded tables. These
 * copies let closing detect changes, and the undo history starts empty. Edits restart a
 * zero-interval timer so that the budget and map are recomputed once per burst of model signals.
 * OK checks the rules, asks about rules left out, and then writes the file.
 */
#include "rules/ULoRa_Set_Access.h"

#include "common/Grid_Rows.h"
#include "common/Grid_Rows_Texts.h"
#include "common/Message_Box.h"
#include "common/UWidgets.h"
#include "params/Par_Gen_Limits.h"
#include "rules/Data_Area_Map.h"
#include "rules/Rules_Check.h"
#include "rules/Rules_File.h"
#include "rules/Rules_Texts.h"
#include "rules/URules_Budget.h"
#include "rules/URules_Grid.h"
#include "rules/URules_Map.h"
#include "state/AppState.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The starting and smallest client size of the dialog, in pixels.
constexpr int Client_Width = 900;
constexpr int Client_Height = 337;
constexpr int First_Button_Left = 16;
// The budget beside the tabs leaves every column of the tables up to Time (s) in view; the map
// under them starts low, the tables keep most of the height.
constexpr int Budget_Width = 345;
constexpr int Map_Height = 64;
// What the window gains in height goes to the tables and the map in this ratio.
constexpr int Tables_Stretch = 2;
constexpr int Map_Stretch = 1;

// Background tints for groups of columns. The grid constructors below take one colour per column.
const QColor Enable_Tint(255, 216, 176);
const QColor Byte_Tint(224, 250, 254);
const QColor Trigger_Tint(168, 255, 168);
const QColor Port_Tint(252, 214, 244);
const QColor Text_Tint(Qt::white);

// One width per column, in column order. The uplink table has 10 columns and the downlink table
// has 6, as in Uplink_Col and Downlink_Col.
constexpr int Uplink_Widths[] = {40, 50, 80, 80, 70, 55, 65, 80, 60, 280};
constexpr int Downlink_Widths[] = {40, 50, 80, 80, 60, 550};

// Looks up each text number in order, so the list lines up with the columns the numbers stand for.
template <size_t N> QStringList Texts_Of(const Program_Texts& texts_used, const int (&numbers)[N])
{
    QStringList texts;
    for (const int n : numbers)
        texts << texts_used.Text(n);
    return texts;
}

// A tab page holding one table that fills it.
QWidget* Make_Tab(QWidget* table, const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    table->setParent(page);
    layout->addWidget(table);
    return page;
}

// Sets as many columns as the widths array holds.
template <size_t N> void Set_Widths(Rules_Grid_View* grid, const int (&widths)[N])
{
    for (size_t c = 0; c < N; ++c)
        grid->setColumnWidth(int(c), widths[c]);
}

} // namespace

// Set_Lang runs before the contents are built. Here it only sets the window title, because it
// returns before touching any widgets.
TFLoRa_Set_Access::TFLoRa_Set_Access(const Program_Texts& texts, Program_Options& options,
                                     Session_State& session, const Edges& edges, QWidget* parent)
    : TFDialog("TFLoRa_Set_Access", parent), Texts_Used(texts), Options(options), Session(session),
      Edge(edges)
{
    setMinimumSize(Client_Width, Client_Height);
    resize(Client_Width, Client_Height);
    Set_Lang();
}

void TFLoRa_Set_Access::Build_Contents()
{
    const Title_Panel title = Make_Title_Panel(this, Client_Width);
    L_SW_Desc = title.L_SW_Desc;

    // The colours list, in column order, is: N, Enable, Start and Num. Byte, the three triggers
    // and Time, FPort, and Mnemonic.
    ACG_LoRa_Uplink =
        new Rules_Grid_View(Options, Rules_Table::Kind::Uplink,
                            {Window_Colour, Enable_Tint, Byte_Tint, Byte_Tint, Trigger_Tint,
                             Trigger_Tint, Trigger_Tint, Trigger_Tint, Port_Tint, Text_Tint});
    ACG_LoRa_Uplink->setObjectName(QStringLiteral("ACG_LoRa_Uplink"));
    ACG_LoRa_Downlink = new Rules_Grid_View(
        Options, Rules_Table::Kind::Downlink,
        {Window_Colour, Enable_Tint, Byte_Tint, Byte_Tint, Port_Tint, Text_Tint});
    ACG_LoRa_Downlink->setObjectName(QStringLiteral("ACG_LoRa_Downlink"));
    Set_Widths(ACG_LoRa_Uplink, Uplink_Widths);
    Set_Widths(ACG_LoRa_Downlink, Downlink_Widths);

    PC_LoRa = new QTabWidget(this);
    PC_LoRa->setObjectName(QStringLiteral("PC_LoRa"));
    TS_LoRa_Uplink = Make_Tab(ACG_LoRa_Uplink, "TS_LoRa_Uplink");
    TS_LoRa_Downlink = Make_Tab(ACG_LoRa_Downlink, "TS_LoRa_Downlink");
    PC_LoRa->addTab(TS_LoRa_Uplink, QString());
    PC_LoRa->addTab(TS_LoRa_Downlink, QString());
    // The downlink tab is current only until FormShow, which switches to the uplink tab.
    PC_LoRa->setCurrentWidget(TS_LoRa_Downlink);

    // The map of the data area under the tabs, on the same width as the tables it draws; the
    // budget of the uplink rules beside them, one line per rule. The splitters give either more
    // room; the tables take what the window gains.
    P_Rules_Map = new Rules_Map_View(Texts_Used);
    P_Rules_Budget = new Rules_Budget_View(Texts_Used);
    SP_Tables = new QSplitter(Qt::Vertical);
    SP_Tables->setObjectName(QStringLiteral("SP_Tables"));
    SP_Tables->setChildrenCollapsible(false);
    SP_Tables->addWidget(PC_LoRa);
    SP_Tables->addWidget(P_Rules_Map);
    SP_Tables->setStretchFactor(0, Tables_Stretch);
    SP_Tables->setStretchFactor(1, Map_Stretch);
    // The tables start with the client height minus the title bar, the button bar and the map. The
    // map gets its own starting height.
    SP_Tables->setSizes(
        {Client_Height - Title_Height - Button_Bar_Height - Map_Height, Map_Height});
    SP_Rules = new QSplitter(Qt::Horizontal, this);
    SP_Rules->setObjectName(QStringLiteral("SP_Rules"));
    SP_Rules->setChildrenCollapsible(false);
    SP_Rules->addWidget(SP_Tables);
    SP_Rules->addWidget(P_Rules_Budget);
    SP_Rules->setStretchFactor(0, 1);
    SP_Rules->setSizes({Client_Width - Budget_Width, Budget_Width});

    Timer_Budget = new QTimer(this);
    Timer_Budget->setObjectName(QStringLiteral("Timer_Budget"));
    // A single shot with zero delay runs Show_Budget once, after control returns to the event
    // loop. Any number of starts before then lead to one recompute.
    Timer_Budget->setSingleShot(true);
    Timer_Budget->setInterval(0);
    connect(Timer_Budget, &QTimer::timeout, this, &TFLoRa_Set_Access::Show_Budget);
    const auto start_budget = [this] { Timer_Budget->start(); };
    for (Rules_Grid_View* grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) {
        const Rules_Table::Kind kind = grid->Table().Which();
        Rules_Grid_Model* model = grid->Model();
        // Any change to either model's data or rows, and every closed editor, schedules a
        // recompute. The recompute always covers both tables, because the map draws both of them.
        connect(model, &QAbstractItemModel::dataChanged, this, start_budget);
        connect(model, &QAbstractItemModel::rowsInserted, this, start_budget);
        connect(model, &QAbstractItemModel::rowsRemoved, this, start_budget);
        connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, start_budget);
        // Cell_Typed shows the budget and map for text still being typed, before the editor
        // commits it to the table.
        connect(grid, &Rules_Grid_View::Cell_Typed, this,
                [this, kind](int row, int column, const QString& text) {
                    Cell_Typed(kind, row, column, text);
                });
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &TFLoRa_Set_Access::Mark_Current_Rule);
        // A refused paste shows its fault as an error; the table is not changed.
        connect(grid, &Rules_Grid_View::Paste_Refused, this,
                [this](const Fault& fault) { Edge.Messages.Error(Texts_Used.Text(fault)); });
    }
    connect(PC_LoRa, &QTabWidget::currentChanged, this, &TFLoRa_Set_Access::Mark_Current_Rule);
    connect(P_Rules_Map, &Rules_Map_View::Rule_Clicked, this, &TFLoRa_Set_Access::Show_Rule);
    connect(P_Rules_Budget, &Rules_Budget_View::Rule_Clicked, this,
            [this](int row) { Show_Rule(Rules_Table::Kind::Uplink, row); });

    QWidget* buttons = Make_Button_Bar(this);
    // The buttons stand side by side from the left, in the order they are made.
    int next_left = First_Button_Left;
    // next_left is captured by reference, so each button made with this lambda sits one
    // Bar_Button_Step to the right of the one before it.
    const auto button = [buttons, &next_left](const char* name, QStyle::StandardPixmap picture) {
        QPushButton* b = Make_Bar_Button(buttons, name, next_left, picture);
        next_left += Bar_Button_Step;
        return b;
    };
    Btn_OK = button("Btn_OK", QStyle::SP_DialogOkButton);
    Btn_Cancel = button("Btn_Cancel", QStyle::SP_DialogCancelButton);
    Btn_DelRow = button("Btn_DelRow", QStyle::SP_TrashIcon);
    Btn_InsRow = button("Btn_InsRow", QStyle::SP_FileIcon);
    Btn_CopyRow = button("Btn_CopyRow", QStyle::SP_FileDialogContentsView);
    Btn_PasteRow = button("Btn_PasteRow", QStyle::SP_DialogApplyButton);
    connect(Btn_OK, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_CancelClick);
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_PasteRowClick);

    // The title and button bars keep their height; the tabs take the rest.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title.Panel);
    layout->addWidget(SP_Rules, 1);
    layout->addWidget(buttons);

    // Tab from the tables' tabs to the table on view, the budget, its findings and the buttons.
    QWidget* order[] = {PC_LoRa->tabBar(),
                        ACG_LoRa_Uplink,
                        ACG_LoRa_Downlink,
                        P_Rules_Budget->findChild<QWidget*>(QStringLiteral("ACG_Budget")),
                        P_Rules_Budget->findChild<QWidget*>(QStringLiteral("Btn_Findings")),
                        Btn_OK,
                        Btn_Cancel,
                        Btn_DelRow,
                        Btn_InsRow,
                        Btn_CopyRow,
                        Btn_PasteRow};
    // Each pair of neighbours is linked, so 11 widgets make 10 links.
    for (size_t k = 0; k + 1 < std::size(order); ++k)
        setTabOrder(order[k], order[k + 1]);
    Make_Shortcuts();
}

void TFLoRa_Set_Access::Make_Shortcuts()
{
    const auto key = [this](const QKeySequence& keys, const char* name, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setObjectName(QString::fromLatin1(name));
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // Committing the open editor first makes a value still being typed part of what OK checks and
    // saves.
    const auto press_ok = [this] {
        Active_Grid()->Commit_Edit();
        Btn_OK->click();
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Return), "SC_OK_Return", press_ok);
    // The keypad Enter key carries the keypad modifier, so it needs its own sequence besides
    // Ctrl+Return.
    key(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)),
        "SC_OK_Enter", press_ok);
    key(QKeySequence(Qt::CTRL | Qt::Key_S), "SC_OK_Save", press_ok);
    key(QKeySequence(Qt::CTRL | Qt::Key_PageDown), "SC_Next_Tab", [this] { Turn_Tab(1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_PageUp), "SC_Previous_Tab", [this] { Turn_Tab(-1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), "SC_Undo", [this] { Active_Grid()->Undo(); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "SC_Redo",
        [this] { Active_Grid()->Redo(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), "SC_Redo_Y", [this] { Active_Grid()->Redo(); });
}

void TFLoRa_Set_Access::Turn_Tab(int step)
{
    Active_Grid()->Commit_Edit();
    const bool had_table = Active_Grid()->hasFocus();
    // Adding the count before taking the remainder keeps the index from going negative. With 2
    // tabs, going back from tab 0 gives (0 - 1 + 2) % 2 = 1.
    PC_LoRa->setCurrentIndex((PC_LoRa->currentIndex() + step + PC_LoRa->count()) %
                             PC_LoRa->count());
    // The focus moves to the new table only if the old table had it, so focus elsewhere is left
    // where it was.
    if (had_table)
        Active_Grid()->setFocus(Qt::OtherFocusReason);
}

void TFLoRa_Set_Access::Set_Lang()
{
    using namespace Rules_Text;
    setWindowTitle(Texts_Used.Text(Caption));
    // Before Build_Contents has run there are no widgets, so only the title can be set.
    if (!Built())
        return;
    Set_Label_Text(L_SW_Desc, Texts_Used.Text(Description));
    const std::pair<QPushButton*, std::pair<int, int>> buttons[] = {
        {Btn_OK, {Rules_Text::Btn_OK, Hint_OK}},
        {Btn_Cancel, {Rules_Text::Btn_Cancel, Hint_Cancel}},
        {Btn_DelRow, {Rules_Text::Btn_DelRow, Hint_DelRow}},
        {Btn_InsRow, {Rules_Text::Btn_InsRow, Hint_InsRow}},
        {Btn_CopyRow, {Rules_Text::Btn_CopyRow, Hint_CopyRow}},
        {Btn_PasteRow, {Rules_Text::Btn_PasteRow, Hint_PasteRow}},
    };
    for (const auto& [b, texts] : buttons)
        Set_Button_Text(b, Texts_Used.Text(texts.first), Texts_Used.Text(texts.second));
    PC_LoRa->setTabText(PC_LoRa->indexOf(TS_LoRa_Uplink), Texts_Used.Text(Tab_Uplink));
    PC_LoRa->setTabText(PC_LoRa->indexOf(TS_LoRa_Downlink), Texts_Used.Text(Tab_Downlink));
    // The hint lists are kept in members as well as given to the models along with the headers.
    Hint_UpLink = Texts_Of(Texts_Used, Uplink_Hints);
    Hint_DownLink = Texts_Of(Texts_Used, Downlink_Hints);
    ACG_LoRa_Uplink->Model()->Set_Headers(Texts_Of(Texts_Used, Uplink_Headers), Hint_UpLink);
    ACG_LoRa_Downlink->Model()->Set_Headers(Texts_Of(Texts_Used, Downlink_Headers), Hint_DownLink);
    P_Rules_Budget->Set_Lang();
}

void TFLoRa_Set_Access::FormShow()
{
    Par_Gen_Limits limits;
    // The payload size, port mode and radio settings for the budget all come from the general
    // parameters file.
    Read_Par_Gen_Limits(Session.Files.Par_Gen, limits);
    MaxPayloadSize = limits.Max_Payload_Size;
    FPortFixed = limits.FPort_Fixed;
    Budget_Radio = Budget_Settings_Of(limits);

    // The row count depends on the port mode: 257 rows with a fixed port, 224 with a port for each
    // rule.
    const int rows = Rules_Table_Rows(FPortFixed);
    for (Rules_Grid_View* grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) {
        // Begin_Change and End_Change bracket the resize and the file load, so the views refresh
        // once both are done.
        grid->Model()->Begin_Change(rows);
        // With a fixed port, the FPort column is hidden. A hidden column still keeps its cells.
        grid->Set_Column_Hidden(grid == ACG_LoRa_Uplink ? Uplink().FPort_Column()
                                                        : Downlink().FPort_Column(),
                                FPortFixed);
    }
    PC_LoRa->setCurrentWidget(TS_LoRa_Uplink);

    // A payload size of 0 means the limit is unknown; the editor warns but still opens.
    if (MaxPayloadSize == 0)
        Edge.Messages.Warning(Texts_Used.Text(Rules_Text::No_Payload_Size));

    const Rules_Load_Report loaded =
        Load_Editor_Rules(Session.Files.Set_Access, FPortFixed, Uplink(), Downlink());
    for (Rules_Grid_View* grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) {
        grid->Model()->End_Change();
        grid->Set_Current_Cell(1, 1);
        grid->scrollToTop();
    }
    // The loaded tables are copied only after loading, so Rules_Changed compares against what the
    // file gave. The history is cleared so that loading itself cannot be undone.
    Show_Budget();
    Loaded_Uplink = Uplink();
    Loaded_Downlink = Downlink();
    for (Rules_Grid_View* grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink})
        grid->Model()->History().Clear();
    ACG_LoRa_Uplink->setFocus(Qt::OtherFocusReason);
    // The next OK replaces the file with what the tables show: say what they do not show.
    Shown_File.Shown(loaded.Result == Rules_Load_Report::Outcome::Unreadable);
    if (loaded.Result == Rules_Load_Report::Outcome::Unreadable)
        Edge.Messages.Warning(Texts_Used.Text(
            Fault(Rules_Text::Rules_File_Unreadable).Add(File_Fault(loaded.Problem))));
    else if (loaded.Not_Loaded > 0)
        Edge.Messages.Warning(
            Texts_Used.Texts.Format(Rules_Text::Rules_Not_Loaded, loaded.Not_Loaded));

    // No row copied in an earlier showing counts as a valid copy for this one.
    Do_Copy_Uplink = false;
    Do_Copy_Downlink = false;
}

bool TFLoRa_Set_Access::Controllo_dati()
{
    // All checks run on both tables together. Only the first fault found is shown.
    const std::optional<Fault> fault = Find_Rules_Fault(Uplink(), Downlink(), MaxPayloadSize);
    if (!fault)
        return true;
    Edge.Messages.Error(Texts_Used.Text(*fault));
    return false;
}

bool TFLoRa_Set_Access::Confirm_Rows_Left_Out()
{
    // The uplink table is asked about first. The first No stops the save, leaving that table's tab
    // on view with its first blank Start Byte as the current cell.
    const std::pair<Rules_Grid_View*, QWidget*> tables[] = {{ACG_LoRa_Uplink, TS_LoRa_Uplink},
                                                            {ACG_LoRa_Downlink, TS_LoRa_Downlink}};
    for (const auto& [grid, tab] : tables) {
        const Rows_Left_Out left_out = Find_Rows_Left_Out(*grid);
        if (left_out.Count == 0)
            continue;
        PC_LoRa->setCurrentWidget(tab);
        grid->Set_Current_Cell(left_out.First_Blank_Row, Start_Byte_Column);
        if (!Edge.Messages.Ask_Yes_No(
                PC_LoRa->tabText(PC_LoRa->indexOf(tab)) + QStringLiteral(": ") +
                Texts_Used.Texts.Format(Rules_Text::Ask_Save_Rows_Left_Out,
                                        left_out.First_Blank_Row, left_out.Count)))
            return false;
    }
    return true;
}

void TFLoRa_Set_Access::Btn_OKClick()
{
    // The order matters: checks first, then the question about rows left out, and only then any
    // write. So a refused or declined save writes nothing.
    if (!Controllo_dati() || !Confirm_Rows_Left_Out())
        return;
    const QString& path = Session.Files.Set_Access;
    // Shown_File may refuse the write before it starts; the dialog then stays open.
    if (const auto fault = Shown_File.Before_Write(path)) {
        Edge.Messages.Error(Texts_Used.Text(*fault));
        return;
    }
    QString error;
    if (!Save_Rules_File(path, Uplink(), Downlink(), &error)) {
        Edge.Messages.Error(
            Texts_Used.Text(Fault(Rules_Text::Not_Saved).Add(File_Fault({path, 0, error}))));
        return;
    }
    // A note from After_Write is shown as information, and the dialog still closes.
    if (const auto note = Shown_File.After_Write())
        Edge.Messages.Information(Texts_Used.Text(*note));
    accept();
}

void TFLoRa_Set_Access::Btn_CancelClick()
{
    QDialog::reject();
}

bool TFLoRa_Set_Access::Rules_Changed()
{
    if (!Built())
        return false; // never shown: nothing loaded, nothing typed
    Active_Grid()->Commit_Edit();
    // The open editor is committed first so its text counts. Same_Rules ignores headers and rule
    // numbers.
    return !Uplink().Same_Rules(Loaded_Uplink) || !Downlink().Same_Rules(Loaded_Downlink);
}

void TFLoRa_Set_Access::reject()
{
    if (!Rules_Changed()) {
        QDialog::reject();
        return;
    }
    // Closing by Escape or the window frame comes here, as does the Cancel button through
    // QDialog::reject.
    switch (Edge.Messages.Ask_Yes_No_Cancel(Texts_Used.Text(Rules_Text::Ask_Save_Changes))) {
    case Message_Box::Answer::Yes:
        Btn_OKClick(); // stays open when the rules are refused or cannot be written
        break;
    case Message_Box::Answer::No:
        QDialog::reject();
        break;
    case Message_Box::Answer::Cancel:
        break;
    }
}

void TFLoRa_Set_Access::done(int result)
{
    // The size the user gave the window, for the next showing and the next run.
    Options.Rules_Window_Size = size() == minimumSize() ? QSize() : size();
    TFDialog::done(result);
}

void TFLoRa_Set_Access::setVisible(bool visible)
{
    // The stored size is applied only when the dialog goes from hidden to shown, and never smaller
    // than the minimum.
    if (visible && !isVisible() && !Options.Rules_Window_Size.isEmpty())
        resize(Options.Rules_Window_Size.expandedTo(minimumSize()));
    TFDialog::setVisible(visible);
}

void TFLoRa_Set_Access::Show_Budget()
{
    // Stopping the timer keeps a pending timeout from repeating the work of a direct call.
    Timer_Budget->stop();
    Show_Budget_Of(Uplink(), Downlink());
}

void TFLoRa_Set_Access::Show_Budget_Of(const Rules_Table& uplink, const Rules_Table& downlink)
{
    P_Rules_Budget->Set_Budget(Compute_Airtime_Budget(Budget_Radio, uplink));
    P_Rules_Map->Set_Map(Build_Data_Area_Map(uplink, downlink, MaxPayloadSize));
}

void TFLoRa_Set_Access::Cell_Typed(Rules_Table::Kind kind, int row, int column, const QString& text)
{
    const bool up = kind == Rules_Table::Kind::Uplink;
    // The edit goes into a copy, so the table itself changes only when the editor commits.
    Rules_Table typed = up ? Uplink() : Downlink();
    typed.Set_Cell(row, column, text);
    Show_Budget_Of(up ? typed : Uplink(), up ? Downlink() : typed);
}

void TFLoRa_Set_Access::Mark_Current_Rule()
{
    const Rules_Grid_View* grid = Active_Grid();
    // With no current cell, row 0 is passed on.
    const int row = grid->currentIndex().isValid() ? grid->Current_Row() : 0;
    P_Rules_Map->Set_Current(grid->Table().Which(), row);
    // The budget lists only uplink rules, so a downlink table selects row 0 there.
    P_Rules_Budget->Select_Rule(grid == ACG_LoRa_Uplink ? row : 0);
}

void TFLoRa_Set_Access::Show_Rule(Rules_Table::Kind kind, int row)
{
    const bool up = kind == Rules_Table::Kind::Uplink;
    Rules_Grid_View* grid = up ? ACG_LoRa_Uplink : ACG_LoRa_Downlink;
    PC_LoRa->setCurrentWidget(up ? TS_LoRa_Uplink : TS_LoRa_Downlink);
    // The table row given is shifted down by one for selectRow.
    grid->selectRow(row - 1);
    grid->scrollTo(grid->currentIndex());
    grid->setFocus();
}

Rules_Table& TFLoRa_Set_Access::Uplink() const
{
    return ACG_LoRa_Uplink->Table();
}

Rules_Table& TFLoRa_Set_Access::Downlink() const
{
    return ACG_LoRa_Downlink->Table();
}

Rules_Grid_View* TFLoRa_Set_Access::Active_Grid() const
{
    // The grid on the current tab. Only the uplink tab's page is tested, so any other page counts
    // as downlink.
    return PC_LoRa->currentWidget() == TS_LoRa_Uplink ? ACG_LoRa_Uplink : ACG_LoRa_Downlink;
}

void TFLoRa_Set_Access::Btn_DelRowClick()
{
    Rules_Grid_View* grid = Active_Grid();
    // The current row is read before asking, and that same row is deleted after a Yes.
    const int row = grid->Current_Row();
    if (Edge.Messages.Ask_Yes_No(Texts_Used.Texts.Format(Rules_Text::Ask_Delete_Row, row)))
        grid->Undoable([&] { Delete_Grid_Row(*grid, row); });
}

void TFLoRa_Set_Access::Btn_InsRowClick()
{
    Rules_Grid_View* grid = Active_Grid();
    grid->Undoable([&] {
        Insert_Grid_Row(*grid, grid->Current_Row(), true, Edge.Messages,
                        Texts_Used.Text(Grid_Rows_Text::Insert_Loses_Last));
    });
}

void TFLoRa_Set_Access::Btn_CopyRowClick()
{
    Rules_Grid_View* grid = Active_Grid();
    Copy_Grid_Row(*grid, grid->Current_Row(), Session.Row_Clipboard);
    // These flags record which table the clipboard row came from. A paste passes the flag of its
    // own table.
    Do_Copy_Uplink = grid == ACG_LoRa_Uplink;
    Do_Copy_Downlink = grid == ACG_LoRa_Downlink;
}

void TFLoRa_Set_Access::Btn_PasteRowClick()
{
    Rules_Grid_View* grid = Active_Grid();
    // The three message texts are looked up now, in the current language, and passed for the paste
    // to use.
    const Paste_Texts texts{Texts_Used.Text(Grid_Rows_Text::No_Valid_Copy),
                            Texts_Used.Text(Grid_Rows_Text::Copy_Wrong_Size),
                            Texts_Used.Text(Grid_Rows_Text::Row_In_Use)};
    grid->Undoable([&] {
        Paste_Grid_Row(*grid, grid->Current_Row(), Session.Row_Clipboard,
                       grid == ACG_LoRa_Uplink ? Do_Copy_Uplink : Do_Copy_Downlink, Edge.Messages,
                       texts);
    });
}
