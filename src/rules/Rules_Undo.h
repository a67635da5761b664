#pragma once
// The undo history of one rules table in the editor. Each step is what one operation changed, cell
// by cell (a cell typed or ticked, a row inserted, deleted or pasted, cells cleared, rules pasted
// from a spreadsheet), so that it can be taken back and done again. The history holds the last
// Max_Steps steps; a new step forgets the steps undone before it.

#include "rules/Rules_Table.h"

#include <QList>
#include <QString>

class Row_Grid;

struct Cell_Change {
    int Row = 0;
    int Column = 0;
    QString Before;
    QString After;
    bool operator==(const Cell_Change&) const = default;
};

class Rules_Undo {
public:
    static constexpr int Max_Steps = 200;

    // One step of the cells that differ between before and after, the same table before and
    // after one operation (the same rows and columns); nothing when no cell differs.
    void Record(const Rules_Table& before, const Rules_Table& after);
    // One step of one cell.
    void Record_Cell(int row, int column, const QString& before, const QString& after);

    bool Can_Undo() const { return Done > 0; }
    bool Can_Redo() const { return Done < Steps.size(); }

    // Writes the cells of the last step done back as they were (Undo), or of the next step undone
    // as they became (Redo), through grid, and makes the first of them its current cell. False
    // when there is no such step.
    bool Undo(Row_Grid& grid);
    bool Redo(Row_Grid& grid);

    void Clear();

private:
    void Add(QList<Cell_Change> step);

    QList<QList<Cell_Change>> Steps;
    qsizetype Done = 0; // steps 0 .. Done - 1 are done, the others undone
};
