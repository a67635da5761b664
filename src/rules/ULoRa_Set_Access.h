#pragma once
// The LoRaWAN access rules editor: uplink and downlink rules in two tables on two tabs. Every
// showing starts from the project files; OK checks the rules, writes the rules file and closes;
// Cancel closes without writing. Beside the tables, the airtime budget of the uplink rules and the
// map of the data area follow the cells as they are typed; they inform and never stop OK.
//
// From the keyboard: Tab moves between the cells and Ctrl+Tab leaves the table for the other
// controls; Ctrl+PgDn and Ctrl+PgUp turn the tabs; Ctrl+Return and Ctrl+S press OK; Delete clears
// the selected cells; Ctrl+V pastes rules copied from a spreadsheet; Ctrl+Z and Ctrl+Shift+Z
// undo and redo on the table on view. Escape and the close box ask before they throw away rules
// changed since the showing; the Cancel button throws them away. The window opens at the size the
// user last gave it, never below its own.

#include "common/UDialog.h"
#include "common/Unreadable_Copy.h"
#include "rules/Airtime_Budget.h"
#include "rules/Rules_Table.h"
#include "state/Edges.h"

#include <QStringList>

struct Program_Options;
struct Program_Texts;
struct Session_State;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class Rules_Budget_View;
class Rules_Grid_View;
class Rules_Map_View;

class TFLoRa_Set_Access : public TFDialog {
    Q_OBJECT
public:
    // It shows texts, follows the remembered options of the tables, and reads and writes the
    // active configuration's rules file with the session's row clipboard.
    TFLoRa_Set_Access(const Program_Texts& texts, Program_Options& options, Session_State& session,
                      const Edges& edges, QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;

    // Checks the rules; true when every enabled rule is within its bounds, otherwise false
    // after the message of the first fault.
    bool Controllo_dati();

    void Btn_OKClick();
    void Btn_CancelClick();
    // Escape and the close box: when the rules differ from what the showing loaded, asks whether
    // to save them (as OK), throw them away, or go back to them.
    void reject() override;
    void done(int result) override;
    void setVisible(bool visible) override;
    // The rules differ from what the showing loaded (a cell being edited counts as typed).
    bool Rules_Changed();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    // A bar of the map or a line of the budget was clicked: shows the rule's tab and selects its
    // row.
    void Show_Rule(Rules_Table::Kind kind, int row);

    // Window state, set again by every showing.
    QStringList Hint_UpLink;
    QStringList Hint_DownLink;
    // The radio settings of the parameter file that the budget is computed for.
    Budget_Settings Budget_Radio;

protected:
    // The tables, the budget and the map, the buttons and the keys.
    void Build_Contents() override;

private:
    Rules_Grid_View* Active_Grid() const;
    // The rules of each table, owned by its model.
    Rules_Table& Uplink() const;
    Rules_Table& Downlink() const;

    // Before a save: for each table whose save would leave out rows holding data (rows at and
    // below the first blank Start Byte), shows that table and row and asks. True when nothing
    // would be left out or every answer is Yes.
    bool Confirm_Rows_Left_Out();

    // Computes the budget and the map of the tables and shows them; the typed text of a cell
    // being edited counts as its cell.
    void Show_Budget();
    void Show_Budget_Of(const Rules_Table& uplink, const Rules_Table& downlink);
    void Cell_Typed(Rules_Table::Kind kind, int row, int column, const QString& text);
    // Marks on the map, and in the budget, the rule of the current row of the table on view.
    void Mark_Current_Rule();
    // The keys of the whole window.
    void Make_Shortcuts();
    void Turn_Tab(int step);

    const Program_Texts& Texts_Used;
    Program_Options& Options; // the window keeps its size there
    Session_State& Session;
    Edges Edge;
    Unreadable_File Shown_File; // the rules file as the last showing found it
    // The rules as the showing loaded them.
    Rules_Table Loaded_Uplink{Rules_Table::Kind::Uplink};
    Rules_Table Loaded_Downlink{Rules_Table::Kind::Downlink};

    // From the parameter file, set again by every showing.
    int MaxPayloadSize = 0;
    bool FPortFixed = true;
    // The row clipboard was filled on this tab since the showing began: only its tab may paste.
    bool Do_Copy_Uplink = false;
    bool Do_Copy_Downlink = false;

    // Built at the first showing.
    QLabel* L_SW_Desc = nullptr;
    QTabWidget* PC_LoRa = nullptr;
    QWidget* TS_LoRa_Uplink = nullptr;
    QWidget* TS_LoRa_Downlink = nullptr;
    Rules_Grid_View* ACG_LoRa_Uplink = nullptr;
    Rules_Grid_View* ACG_LoRa_Downlink = nullptr;
    QSplitter* SP_Rules = nullptr;  // the tables and the map | the budget
    QSplitter* SP_Tables = nullptr; // the tabs over the map
    Rules_Budget_View* P_Rules_Budget = nullptr;
    Rules_Map_View* P_Rules_Map = nullptr;
    QTimer* Timer_Budget = nullptr; // one computation for all the changes of one event
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;
    QPushButton* Btn_CopyRow = nullptr;
    QPushButton* Btn_PasteRow = nullptr;
};
