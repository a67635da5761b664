// Rules pasted from a spreadsheet and the undo history of a table, without a window.

#include "Rules_Fixture.h"
#include "common/Grid_Rows.h"
#include "rules/Rules_Paste.h"
#include "rules/Rules_Undo.h"
#include "texts/Text_Table.h"

#include <QTest>

namespace {

// Texts are filled fresh on each call, so the rendered message depends only on the fault.
QString Render(const Fault& fault)
{
    Text_Table texts;
    texts.Fill_Default_Texts();
    return texts.Text(fault);
}

// The data cells of rows from .. to, '|' between cells, as the fixture writes them.
QStringList Rows(const Rules_Table& table, int from, int to)
{
    // Column 0 is left out, so the strings compare directly with the '|'-joined rules given to the
    // fixture.
    QStringList rows;
    for (int r = from; r <= to; ++r) {
        QStringList cells;
        for (int c = 1; c < table.Column_Count(); ++c)
            cells << table.Cell(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

// A Row_Grid over a bare table, for the history to write through.
class Table_Grid : public Row_Grid {
public:
    // Cells is a reference, so the table must outlive the grid; every cell read and write goes
    // straight to it.
    explicit Table_Grid(Rules_Table& table) : Cells(table) {}
    int Row_Count() const override { return Cells.Row_Count(); }
    int Column_Count() const override { return Cells.Column_Count(); }
    QString Cell(int row, int column) const override { return Cells.Cell(row, column); }
    void Set_Cell(int row, int column, const QString& text) override
    {
        Cells.Set_Cell(row, column, text);
    }
    bool Is_Check_Column(int column) const override { return Cells.Is_Check_Column(column); }
    bool Is_Column_Hidden(int column) const override { return Cells.Is_Column_Hidden(column); }
    int Key_Column() const override { return Start_Byte_Column; }
    // The current cell lives only in Row and Column; Undo sets it through Set_Current_Cell, and
    // the tests read it back.
    int Current_Row() const override { return Row; }
    int Current_Column() const override { return Column; }
    void Set_Current_Cell(int row, int column) override
    {
        Row = row;
        Column = column;
    }
    // No view to size, so this does nothing.
    void Fit_Column_Width(int) override {}

    Rules_Table& Cells;
    int Row = 1;
    int Column = 1;
};

// Three rules fill rows 1 to 3; row 4 stays fresh, "Y" and blanks, as every expected list shows.
const QStringList Kept_Rules = {"Y|0|4|Y|N|N||7|Boiler", "Y|10|2|N|Y|N||8|Pump",
                                "N|20|1|N|N|Y|60|9|Valve"};

} // namespace

class Test_Rules_Editing : public QObject {
    Q_OBJECT

private slots:
    // Pasted lines become rules from the row given down, in the columns the table shows; the
    // FPort column, hidden, is not in the text and keeps its cells.
    void Paste_Rules_data()
    {
        QTest::addColumn<bool>("fport_hidden");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // rows 1 to 4 afterwards
        // Pasting starts at row 2. "y" and "n" become "Y" and "N", and CRLF ends a line. The
        // hidden FPort keeps 8 and 9, and the Mnemonic takes the eighth value.
        QTest::newRow("two rules over the second, line breaks of Windows")
            << true << 2 << "Y\t30\t5\ty\tN\t\t\tLevel\r\nn\t40\t6\t\t\tY\t90\tFlow\r\n"
            << QStringList{Kept_Rules[0], "Y|30|5|Y|N|||8|Level", "N|40|6|||Y|90|9|Flow",
                           "Y||||||||"};
        // With FPort shown, a line holds 9 values; a last line without its break is still pasted,
        // here into row 4.
        QTest::newRow("shown FPort, last line without its break")
            << false << 4 << "Y\t50\t1\tN\tN\tN\t\t12\tTank"
            << QStringList{Kept_Rules + QStringList{"Y|50|1|N|N|N||12|Tank"}};
        // A quoted value keeps its content as one cell, and a doubled quote inside it becomes one
        // quote.
        QTest::newRow("a quoted value with tabs is one value")
            << true << 1 << "Y\t0\t4\tY\tN\tN\t\t\"A \"\"big\"\" one\"\n"
            << QStringList{"Y|0|4|Y|N|N||7|A \"big\" one", Kept_Rules[1], Kept_Rules[2],
                           "Y||||||||"};
        // A single value with no tab goes only into the current cell (row 3, Num. Byte), and the
        // rest of the row is untouched.
        QTest::newRow("one value goes into the current cell")
            << true << 3 << "35"
            << QStringList{Kept_Rules[0], Kept_Rules[1], "N|20|35|N|N|Y|60|9|Valve", "Y||||||||"};
        // A lone mark is trimmed and written as "Y" into the current box.
        QTest::newRow("one mark ticks a box")
            << true << 3 << " y "
            << QStringList{Kept_Rules[0], Kept_Rules[1], "N|20|1|Y|N|Y|60|9|Valve", "Y||||||||"};
    }
    void Paste_Rules()
    {
        QFETCH(bool, fport_hidden);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        Rules_Table table = Uplink_Table(Kept_Rules);
        table.Set_Column_Hidden(Uplink_Col::FPort, fport_hidden);
        // The current cell, for a single value: Num. Byte or On Change.
        const int column = text.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0
                               ? int(Uplink_Col::On_Change)
                               : int(Uplink_Col::Num_Byte);
        const std::optional<Fault> fault = Paste_Rules_Text(table, row, column, text);
        // On failure, the fault's rendered text is shown in the test log.
        QVERIFY2(!fault, fault ? qPrintable(Render(*fault)) : "");
        QCOMPARE(Rows(table, 1, 4), expected);
    }

    // A line that does not fit is named with its rule, and nothing at all is pasted.
    void Bad_Line_Pastes_Nothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("a value short")
            << 2 << "Y\t30\t5\tY\tN\tN\t\tLevel\nY\t40\t6\tN\tN\tN\tFlow\n"
            << "Line 2 of the pasted text (rule 2): it holds 7 values, the table takes 8: Enable, "
               "Start Byte, Num. Byte, On Change, On CMD, On Timer, Time (s), Mnemonic. Nothing "
               "was pasted.";
        // An empty line counts as one empty value, so it fails the count like a short line.
        QTest::newRow("an empty line between")
            << 1 << "Y\t30\t5\tY\tN\tN\t\tLevel\n\nY\t40\t6\tN\tN\tN\t\tFlow\n"
            << "Line 2 of the pasted text (rule 1): it holds 1 values, the table takes 8: Enable, "
               "Start Byte, Num. Byte, On Change, On CMD, On Timer, Time (s), Mnemonic. Nothing "
               "was pasted.";
        // Boxes take only Y, N or nothing; any other word stops the whole paste, including the
        // valid first line.
        QTest::newRow("a box that is not Y or N")
            << 1 << "Y\t30\t5\tY\tN\tN\t\tLevel\nY\t40\t6\tyes\tN\tN\t\tFlow\n"
            << "Line 2 of the pasted text (rule 1): On Change takes Y, N or nothing, not \"yes\". "
               "Nothing was pasted.";
        QTest::newRow("a quoted line break")
            << 1 << "Y\t30\t5\tY\tN\tN\t\t\"two\nlines\"\n"
            << "Line 1 of the pasted text (rule 0): Mnemonic takes one line of text, without "
               "tabs. Nothing was pasted.";
        QTest::newRow("past the last rule")
            << 255 << "Y\t30\t5\tY\tN\tN\t\tA\nY\t31\t5\tY\tN\tN\t\tB\nY\t32\t5\tY\tN\tN\t\tC\n"
            << "Line 3 of the pasted text (rule 256): the table has no row for it; its last rule "
               "is 255. Nothing was pasted.";
        // A single value pasted into the Enable box is checked as a mark too.
        QTest::newRow("a single value into a box")
            << 1 << "maybe"
            << "Line 1 of the pasted text (rule 0): Enable takes Y, N or nothing, not "
               "\"maybe\". Nothing was pasted.";
    }
    void Bad_Line_Pastes_Nothing()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Rules_Table table = Uplink_Table(Kept_Rules);
        table.Set_Column_Hidden(Uplink_Col::FPort, true);
        // A copy taken before the paste shows that nothing changed, even though earlier lines were
        // valid.
        const Rules_Table before = table;
        const std::optional<Fault> fault = Paste_Rules_Text(table, row, Uplink_Col::Enable, text);
        QVERIFY(fault);
        QCOMPARE(Render(*fault), message);
        QVERIFY(table.Same_Rules(before));
    }

    // What the table copies pastes back the same, blanks and quotes included.
    void Copy_Pastes_Back()
    {
        // Leading and trailing spaces, commas, semicolons, quotes and empty cells all must survive
        // the copy and paste.
        Rules_Table table =
            Downlink_Table({"Y|0|4|3|  spaced, with; marks  ", "N|9|1|4|\"quoted\"", "Y|20|2||"});
        const QString text = Copy_Rules_Text(table, 1, 0, 3, Downlink_Col::Mnemonic);
        Rules_Table other = Downlink_Table({});
        // Pasting at row 1, column 1 must give no fault and the same rules as the source.
        QVERIFY(!Paste_Rules_Text(other, 1, 1, text));
        QVERIFY(other.Same_Rules(table));
    }

    // Steps undo and redo in order; a new step forgets what was undone; the current cell goes to
    // what changed.
    void Undo_And_Redo()
    {
        Rules_Table table = Uplink_Table(Kept_Rules);
        Table_Grid grid(table);
        Rules_Undo history;
        const Rules_Table loaded = table;

        // Row operations are recorded as before and after snapshots of the table. Cell edits give
        // old and new text, recorded here before Set_Cell.
        Rules_Table before = table;
        Delete_Grid_Row(grid, 1); // a row operation: one step of many cells
        history.Record(before, table);
        // Deleting row 1 moved Valve from row 3 to row 2, so this edits Valve's Mnemonic.
        history.Record_Cell(2, Uplink_Col::Mnemonic, table.Cell(2, Uplink_Col::Mnemonic), "Gate");
        table.Set_Cell(2, Uplink_Col::Mnemonic, "Gate");
        const Rules_Table edited = table;
        // Equal old and new texts add no step; Can_Undo holds from the two earlier steps.
        history.Record_Cell(1, 2, "x", "x"); // nothing changed: no step
        QVERIFY(history.Can_Undo() && !history.Can_Redo());

        // The first undo takes back the cell edit and moves the current cell to (2, Mnemonic); the
        // second undo restores the deleted row.
        QVERIFY(history.Undo(grid));
        QCOMPARE(table.Cell(2, Uplink_Col::Mnemonic), QStringLiteral("Valve"));
        QCOMPARE(grid.Current_Row(), 2);
        QCOMPARE(grid.Current_Column(), int(Uplink_Col::Mnemonic));
        QVERIFY(history.Undo(grid));
        QVERIFY(table.Same_Rules(loaded));
        // With no step left, Undo returns false and changes nothing.
        QVERIFY(!history.Undo(grid));

        QVERIFY(history.Redo(grid));
        QVERIFY(history.Redo(grid));
        QVERIFY(table.Same_Rules(edited));
        QVERIFY(!history.Redo(grid));

        // Recording after an undo drops the undone step, so redo becomes impossible; Clear empties
        // the undo side too.
        QVERIFY(history.Undo(grid));
        history.Record_Cell(3, Uplink_Col::Time, "", "120");
        QVERIFY(!history.Can_Redo());
        history.Clear();
        QVERIFY(!history.Can_Undo());
    }

    // The history keeps its last steps only.
    void Undo_History_Is_Bounded()
    {
        Rules_Table table = Uplink_Table({});
        Table_Grid grid(table);
        Rules_Undo history;
        // Max_Steps + 5 edits of one cell, each k to k + 1, so the cell ends at Max_Steps + 5.
        for (int k = 0; k < Rules_Undo::Max_Steps + 5; ++k) {
            history.Record_Cell(1, Uplink_Col::Time, QString::number(k), QString::number(k + 1));
            table.Set_Cell(1, Uplink_Col::Time, QString::number(k + 1));
        }
        int undone = 0;
        while (history.Undo(grid))
            ++undone;
        // Only Max_Steps undos succeed, each going back one, so the cell ends at 5; the first five
        // steps were dropped.
        QCOMPARE(undone, Rules_Undo::Max_Steps);
        QCOMPARE(table.Cell(1, Uplink_Col::Time), QStringLiteral("5"));
    }
};

QTEST_MAIN(Test_Rules_Editing)
#include "Test_Rules_Editing.moc"
