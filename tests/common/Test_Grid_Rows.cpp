/*
 * Checks the row helpers of the rule tables on Small_Grid, an in-memory Row_Grid of a header row
 * and four rule rows. A row is written and compared as its six data columns joined by '|', so a
 * whole table fits in one string list. Delete and insert shift rows but must leave the number
 * column unchanged; copy and paste go through the Row_Clipboard of the program state. Questions
 * and errors, with their answers, are set on the Temp_Program messages before each call and
 * checked afterwards by VERIFY_MESSAGES. The last tests cover what a save would drop, the Enter
 * jump between cells and the header auto size.
 */
#include "Temp_Program.h"
#include "common/Grid_Rows.h"

#include <QTest>
#include <vector>

namespace {

// A grid of 1 header row and 4 rule rows. Columns: 0 N, 1 Enable (check box), 2 Start (ends the
// rule list), 3 Count, 4 Flag (check box), 5 Port (hidden when asked), 6 Note.
class Small_Grid : public Row_Grid {
public:
    // Row 0 is the header; rows 1 to 4 hold rules numbered 0 to 3 in column 0.
    static constexpr int Rows = 5;
    static constexpr int Columns = 7;

    // rules: one entry per rule row, the data columns joined by '|'.
    explicit Small_Grid(const QStringList& rules = {}, bool port_hidden = false)
        : Cells(Rows, QStringList(Columns)), Port_Hidden(port_hidden)
    {
        Cells[0] = {"N", "Enable", "Start", "Count", "Flag", "Port", "Note"};
        for (int r = 1; r < Rows; ++r) {
            Cells[r][0] = QString::number(r - 1);
            if (r - 1 < rules.size())
                Set_Row(r, rules[r - 1]);
        }
    }

    // A part missing from joined leaves its cell empty: "Y" sets only Enable, and Empty clears all
    // six data columns.
    void Set_Row(int row, const QString& joined)
    {
        const QStringList parts = joined.split(u'|');
        for (int c = 1; c < Columns; ++c)
            Cells[row][c] = parts.value(c - 1);
    }
    // Column 0 is left out, so an empty row reads as five bars, the value of Empty.
    QString Row(int row) const { return Cells[row].mid(1).join(u'|'); }
    QStringList All_Rows() const
    {
        QStringList rows;
        for (int r = 1; r < Rows; ++r)
            rows << Row(r);
        return rows;
    }
    // Includes the header cell; the tests expect N, 0, 1, 2, 3 after every change, so the helpers
    // must not renumber rows.
    QStringList Numbers() const
    {
        QStringList numbers;
        for (int r = 0; r < Rows; ++r)
            numbers << Cells[r][0];
        return numbers;
    }

    int Row_Count() const override { return Rows; }
    int Column_Count() const override { return Columns; }
    QString Cell(int row, int column) const override { return Cells[row][column]; }
    void Set_Cell(int row, int column, const QString& text) override
    {
        // A failed QVERIFY2 marks the test failed and returns before the cell is written.
        QVERIFY2(row > 0 && column > 0, "the helpers never write the header or the number");
        Cells[row][column] = text;
    }
    bool Is_Check_Column(int column) const override { return column == 1 || column == 4; }
    bool Is_Column_Hidden(int column) const override { return Port_Hidden && column == 5; }
    // Column 2, Start, is the key: a blank Start ends the rule list.
    int Key_Column() const override { return 2; }
    int Current_Row() const override { return Cur_Row; }
    int Current_Column() const override { return Cur_Column; }
    void Set_Current_Cell(int row, int column) override
    {
        Cur_Row = row;
        Cur_Column = column;
    }
    // Records the columns asked for instead of measuring anything, so Header_AutoSize can compare
    // the list.
    void Fit_Column_Width(int column) override { Fitted.push_back(column); }

    std::vector<QStringList> Cells;
    bool Port_Hidden;
    // The current cell starts at row 1, column 1.
    int Cur_Row = 1;
    int Cur_Column = 1;
    std::vector<int> Fitted;
};

// All six data columns empty, as a deleted last row leaves them.
const QString Empty = QStringLiteral("|||||");

// The paste messages of the rules editor.
Paste_Texts Paste_Texts_Of(const AppState& state)
{
    // Texts 1102, 1101 and 1100 in that order; the Paste test expects 1100 as the question and the
    // other two as errors.
    return {state.Text(1102), state.Text(1101), state.Text(1100)};
}

} // namespace

class Test_Grid_Rows : public QObject {
    Q_OBJECT

private slots:
    void Delete_data()
    {
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("expected");
        const QStringList four = {"Y|1|a|N||m1", "N|2|b|Y|7|m2", "Y|3|c||8|m3", "|4|d|Y||m4"};
        // The rows below the deleted one move up and the last row becomes Empty, with no Enable
        // default set. Example: deleting row 1 of four leaves rules 2, 3, 4 in rows 1 to 3.
        QTest::newRow("first row") << four << 1 << QStringList{four[1], four[2], four[3], Empty};
        QTest::newRow("middle row") << four << 3 << QStringList{four[0], four[1], four[3], Empty};
        QTest::newRow("last row leaves no Enable")
            << four << 4 << QStringList{four[0], four[1], four[2], Empty};
        // The hidden Port column moves with its row like any other column.
        QTest::newRow("hidden column moves too")
            << QStringList{"Y|1|a|N|5|m1", "Y|2|b|N|6|m2"} << 1
            << QStringList{"Y|2|b|N|6|m2", Empty, Empty, Empty};
    }
    void Delete()
    {
        QFETCH(QStringList, rules);
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        Small_Grid grid(rules, true);
        Delete_Grid_Row(grid, row);
        QCOMPARE(grid.All_Rows(), expected);
        QCOMPARE(grid.Numbers(), (QStringList{"N", "0", "1", "2", "3"}));
    }

    // The question comes only when the last row holds a rule; only Yes inserts.
    void Insert_data()
    {
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("enable_default");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("expected");
        const QStringList three = {"Y|1|a|N||m1", "N|2|b|Y|7|m2", "Y|3|c||8|m3"};
        const QStringList four = three + QStringList{"|4|d|Y||m4"};
        // The row an insert writes when the Enable default is on: only the Enable check box set.
        const QString fresh = QStringLiteral("Y|||||");
        QTest::newRow("first row, free last row")
            << three << 1 << true << false << false
            << QStringList{fresh, three[0], three[1], three[2]};
        QTest::newRow("without Enable default") << three << 2 << false << false << false
                                                << QStringList{three[0], Empty, three[1], three[2]};
        // A blank Start in the last row means it holds no rule, so it is dropped without a
        // question although its Port and Note are filled.
        QTest::newRow("last row holding only a note needs no question")
            << QStringList{three[0], three[1], three[2], "Y|  |||5|m4"} << 1 << true << false
            << false << QStringList{fresh, three[0], three[1], three[2]};
        QTest::newRow("insert on the free last row empties it")
            << QStringList{three[0], three[1], three[2], "N|||Y|5|m4"} << 4 << true << false
            << false << QStringList{three[0], three[1], three[2], fresh};
        // After Yes the rows from the target down shift one place and the old last rule falls off
        // the table.
        QTest::newRow("last rule pushed out after Yes")
            << four << 2 << true << true << true << QStringList{four[0], fresh, four[1], four[2]};
        QTest::newRow("No keeps the table") << four << 2 << true << true << false << four;
        QTest::newRow("insert on the last rule asks too")
            << four << 4 << true << true << true << QStringList{four[0], four[1], four[2], fresh};
    }
    void Insert()
    {
        QFETCH(QStringList, rules);
        QFETCH(int, row);
        QFETCH(bool, enable_default);
        QFETCH(bool, asked);
        QFETCH(bool, answer);
        QFETCH(QStringList, expected);
        Temp_Program fx;
        if (asked)
            fx.Messages.Expect_Question(fx.State->Text(1256), answer);
        Small_Grid grid(rules);
        // The result is true when the row was inserted: with no question asked, or after Yes.
        QCOMPARE(Insert_Grid_Row(grid, row, enable_default, fx.Messages, fx.State->Text(1256)),
                 !asked || answer);
        QCOMPARE(grid.All_Rows(), expected);
        QCOMPARE(grid.Numbers(), (QStringList{"N", "0", "1", "2", "3"}));
        VERIFY_MESSAGES(fx.Messages);
    }

    void Copy_Takes_Every_Data_Column()
    {
        Temp_Program fx;
        fx.State->Row_Clipboard = {"old"};
        // The second row has blanks, empty cells and a hidden Port, all of which the copy must
        // keep as they are.
        Small_Grid grid({"Y|1|a|N|9|m1", " N |2||| |"}, true);
        Copy_Grid_Row(grid, 2, fx.State->Row_Clipboard);
        // Each copy replaces the whole clipboard, including the earlier "old" entry.
        QCOMPARE(fx.State->Row_Clipboard, (QStringList{" N ", "2", "", "", " ", ""}));
        Copy_Grid_Row(grid, 1, fx.State->Row_Clipboard);
        QCOMPARE(fx.State->Row_Clipboard, (QStringList{"Y", "1", "a", "N", "9", "m1"}));
        VERIFY_MESSAGES(fx.Messages);
    }

    void Paste_data()
    {
        QTest::addColumn<bool>("copy_valid");
        QTest::addColumn<QStringList>("clipboard");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("message"); // 0: none
        QTest::addColumn<bool>("answer"); // for the question 1100
        QTest::addColumn<QString>("expected");
        // Six entries, one per data column; the clipboard must match that width exactly to be
        // pasted.
        const QStringList copied = {"N", "5", "6", "Y", "7", "note"};
        const QString pasted = copied.join(u'|');
        QTest::newRow("empty row") << true << copied << Empty << 0 << false << pasted;
        // A row counts as used only when a text column holds more than blanks; check boxes and
        // whitespace alone are overwritten without a question.
        QTest::newRow("fresh row with only check boxes set")
            << true << copied << "Y|||Y||" << 0 << false << pasted;
        QTest::newRow("blanks in the text columns")
            << true << copied << "N| \t|  |Y| |" << 0 << false << pasted;
        // The hidden Port column still counts, so its 3 makes the row used and brings the
        // question.
        QTest::newRow("hidden text column counts as use")
            << true << copied << "Y||||3|" << 1100 << true << pasted;
        QTest::newRow("used row, Yes") << true << copied << "Y|1|2|N||x" << 1100 << true << pasted;
        QTest::newRow("used row, No")
            << true << copied << "Y|1|2|N||x" << 1100 << false << "Y|1|2|N||x";
        // Without a valid copy the error 1102 comes first, even on a used row, and nothing is
        // written.
        QTest::newRow("no valid copy") << false << copied << Empty << 1102 << false << Empty;
        QTest::newRow("no valid copy on a used row")
            << false << copied << "Y|1|2|N||x" << 1102 << false << "Y|1|2|N||x";
        // Too many, too few or no entries all give error 1101 and leave the row as it was.
        QTest::newRow("clipboard of a wider table")
            << true << copied + QStringList{"x", "y", "z"} << Empty << 1101 << false << Empty;
        QTest::newRow("clipboard of a narrower table")
            << true << copied.mid(0, 4) << Empty << 1101 << false << Empty;
        QTest::newRow("empty clipboard")
            << true << QStringList() << Empty << 1101 << false << Empty;
    }
    void Paste()
    {
        QFETCH(bool, copy_valid);
        QFETCH(QStringList, clipboard);
        QFETCH(QString, target);
        QFETCH(int, message);
        QFETCH(bool, answer);
        QFETCH(QString, expected);
        Temp_Program fx;
        if (message == 1100)
            fx.Messages.Expect_Question(fx.State->Text(1100), answer);
        else if (message != 0)
            fx.Messages.Expect_Error(fx.State->Text(message));
        fx.State->Row_Clipboard = clipboard;
        Small_Grid grid({"Y|1|a|N||m1", target, "N|3|c|N||m3"}, true);
        // Mirrors the rows: a paste writes with no message, or after Yes to question 1100.
        const bool written = message == 0 || (message == 1100 && answer);
        QCOMPARE(Paste_Grid_Row(grid, 2, fx.State->Row_Clipboard, copy_valid, fx.Messages,
                                Paste_Texts_Of(*fx.State)),
                 written);
        QCOMPARE(grid.Row(2), expected);
        // The rows around the target must not change, nor must the clipboard below.
        QCOMPARE(grid.Row(1), QStringLiteral("Y|1|a|N||m1"));
        QCOMPARE(grid.Row(3), QStringLiteral("N|3|c|N||m3"));
        QCOMPARE(fx.State->Row_Clipboard, clipboard);
        VERIFY_MESSAGES(fx.Messages);
    }

    void Copy_Then_Paste_Same_Row_Keeps_It()
    {
        Temp_Program fx;
        // The row pasted back onto itself is in use, so the question still comes; after Yes the
        // row is unchanged.
        fx.Messages.Expect_Question(fx.State->Text(1100), true);
        Small_Grid grid({"Y|1|a|N|4|m1"});
        Copy_Grid_Row(grid, 1, fx.State->Row_Clipboard);
        QVERIFY(Paste_Grid_Row(grid, 1, fx.State->Row_Clipboard, true, fx.Messages,
                               Paste_Texts_Of(*fx.State)));
        QCOMPARE(grid.Row(1), QStringLiteral("Y|1|a|N|4|m1"));
        VERIFY_MESSAGES(fx.Messages);
    }

    // Rows a save would drop: everything in use from the first blank key cell down, that row
    // included; check boxes alone do not count.
    void Save_Leaves_Out_Rows_data()
    {
        QTest::addColumn<QStringList>("rules");
        // First_Blank is the grid row of the first blank Start cell, 0 when every row has one;
        // Count is the rows from there down that hold more than check boxes.
        QTest::addColumn<int>("first_blank");
        QTest::addColumn<int>("count");
        QTest::newRow("full list")
            << QStringList{"Y|0|1|||", "Y|1|1|||", "Y|2|1|||", "Y|3|1|||"} << 0 << 0;
        QTest::newRow("list then fresh rows") << QStringList{"Y|0|1|||", "Y|1|1|||"} << 3 << 0;
        // Row 2 has a blank Start and only its Enable set, so it is not counted; rows 3 and 4 hold
        // rules and give Count 2.
        QTest::newRow("inserted row above rules")
            << QStringList{"Y|0|1|||", "Y|||||", "Y|1|1|||", "N|2|1|||"} << 2 << 2;
        // Row 2 is Empty, so the list ends there; row 3 is in use through its Count and Note and
        // gives Count 1.
        QTest::newRow("rule typed below an empty row")
            << QStringList{"Y|0|1|||", Empty, "Y|5|||x"} << 2 << 1;
        // A Start of one blank counts as blank, so row 2 ends the list yet holds a Count and is
        // counted.
        QTest::newRow("blank key row holding data")
            << QStringList{"Y|0|1|||", "Y| |4|||"} << 2 << 1;
        // Row 1 already has a blank Start; row 2 is in use only through the hidden Port 9 and is
        // counted.
        QTest::newRow("only a hidden port") << QStringList{"Y|||||", "Y||||9|"} << 1 << 1;
        QTest::newRow("only check boxes") << QStringList{"Y|0|1|||", "Y|||Y||"} << 2 << 0;
    }
    void Save_Leaves_Out_Rows()
    {
        QFETCH(QStringList, rules);
        QFETCH(int, first_blank);
        QFETCH(int, count);
        const Small_Grid grid(rules, true);
        const auto left_out = Find_Rows_Left_Out(grid);
        QCOMPARE(left_out.First_Blank_Row, first_blank);
        QCOMPARE(left_out.Count, count);
    }

    void Enter_Jump_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("port_hidden");
        QTest::addColumn<char16_t>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("to_row");
        QTest::addColumn<int>("to_column");
        QTest::addColumn<bool>("consumed");
        // Enter_Key is the key that moves on; a line feed is a different key and passes through.
        const char16_t enter = Enter_Key;
        QTest::newRow("next column") << true << false << enter << 2 << 1 << 2 << 2 << true;
        QTest::newRow("into the port column when shown")
            << true << false << enter << 2 << 4 << 2 << 5 << true;
        // From column 4 the jump skips the hidden column 5 and lands on 6, the Note.
        QTest::newRow("over the hidden port column")
            << true << true << enter << 2 << 4 << 2 << 6 << true;
        QTest::newRow("last column to next row")
            << true << false << enter << 2 << 6 << 3 << 1 << true;
        // Past the last visible column the jump goes to column 1 of the next row, and from row 4
        // back to row 1.
        QTest::newRow("last visible column with port hidden")
            << true << true << enter << 3 << 6 << 4 << 1 << true;
        QTest::newRow("last column of last row wraps to row 1")
            << true << true << enter << 4 << 6 << 1 << 1 << true;
        // On the number column or the header row Enter is swallowed and the current cell stays
        // where it was.
        QTest::newRow("number column: consumed, not moved")
            << true << false << enter << 2 << 0 << 2 << 0 << true;
        QTest::newRow("header row: consumed, not moved")
            << true << false << enter << 0 << 3 << 0 << 3 << true;
        // With the option off, or for any other key, the key passes through and the cell stays.
        QTest::newRow("option off") << false << false << enter << 2 << 1 << 2 << 1 << false;
        QTest::newRow("other key") << true << false << char16_t(u'a') << 2 << 1 << 2 << 1 << false;
        QTest::newRow("line feed is not Enter")
            << true << false << char16_t(10) << 2 << 1 << 2 << 1 << false;
    }
    void Enter_Jump()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, port_hidden);
        QFETCH(char16_t, key);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, to_row);
        QFETCH(int, to_column);
        QFETCH(bool, consumed);
        Temp_Program fx;
        fx.State->Enable_Jump_Field_Tables = enabled;
        Small_Grid grid({}, port_hidden);
        grid.Set_Current_Cell(row, column);
        char16_t typed = key;
        Grid_Enter_Jump(fx.State->Enable_Jump_Field_Tables, grid, typed);
        QCOMPARE(grid.Current_Row(), to_row);
        QCOMPARE(grid.Current_Column(), to_column);
        // A swallowed key is set to 0 so the grid does not handle it again; otherwise it comes
        // back unchanged.
        QCOMPARE(typed, consumed ? char16_t(0) : key);
    }

    void Header_AutoSize_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("fitted");
        // Only a click on the header row with the option on fits the column, here column 3.
        QTest::newRow("header with option") << true << 0 << true;
        QTest::newRow("header without option") << false << 0 << false;
        QTest::newRow("rule row with option") << true << 2 << false;
    }
    void Header_AutoSize()
    {
        QFETCH(bool, enabled);
        QFETCH(int, row);
        QFETCH(bool, fitted);
        Temp_Program fx;
        fx.State->Enable_Auto_Size = enabled;
        Small_Grid grid;
        Grid_Header_AutoSize(fx.State->Enable_Auto_Size, grid, row, 3);
        QCOMPARE(grid.Fitted, fitted ? std::vector<int>{3} : std::vector<int>{});
    }
};

QTEST_GUILESS_MAIN(Test_Grid_Rows)
#include "Test_Grid_Rows.moc"
