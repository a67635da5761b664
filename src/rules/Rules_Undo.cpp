/*
 * Keeps an undo history of cell-by-cell steps for a rules table and replays them through a
 * Row_Grid. Record compares whole tables taken before and after an operation, and Record_Cell
 * stores a single edit. Both go through Add, which drops empty steps, forgets the redo branch and
 * caps the length. Done splits the steps into done and undone.
 */
#include "rules/Rules_Undo.h"

#include "common/Grid_Rows.h"

void Rules_Undo::Record(const Rules_Table& before, const Rules_Table& after)
{
    // Tables of different shapes are not compared, so nothing is recorded for them.
    if (before.Row_Count() != after.Row_Count() || before.Column_Count() != after.Column_Count())
        return;
    QList<Cell_Change> step;
    // Only data cells are compared. Row 0 (the headers) and column 0 (the rule numbers) are
    // skipped.
    for (int r = 1; r < after.Row_Count(); ++r)
        for (int c = 1; c < after.Column_Count(); ++c)
            if (before.Cell(r, c) != after.Cell(r, c))
                step.append({r, c, before.Cell(r, c), after.Cell(r, c)});
    Add(std::move(step));
}

void Rules_Undo::Record_Cell(int row, int column, const QString& before, const QString& after)
{
    if (before != after)
        Add({{row, column, before, after}});
}

void Rules_Undo::Add(QList<Cell_Change> step)
{
    if (step.isEmpty())
        return;
    // Cutting the list to Done throws away every undone step, so Redo cannot come back after a new
    // operation.
    Steps.resize(Done);
    Steps.append(std::move(step));
    // Once the 201st step arrives, the oldest step is dropped. Done then becomes the new size,
    // 200.
    if (Steps.size() > Max_Steps)
        Steps.removeFirst();
    Done = Steps.size();
}

bool Rules_Undo::Undo(Row_Grid& grid)
{
    if (!Can_Undo())
        return false;
    // Done is lowered before it is used as an index, so it points at the last step done. Redo
    // below reads Steps[Done] and then raises it.
    const QList<Cell_Change>& step = Steps[--Done];
    for (const Cell_Change& c : step)
        grid.Set_Cell(c.Row, c.Column, c.Before);
    // step.first() is always valid because Add never stores an empty step.
    grid.Set_Current_Cell(step.first().Row, step.first().Column);
    return true;
}

bool Rules_Undo::Redo(Row_Grid& grid)
{
    if (!Can_Redo())
        return false;
    const QList<Cell_Change>& step = Steps[Done++];
    for (const Cell_Change& c : step)
        grid.Set_Cell(c.Row, c.Column, c.After);
    grid.Set_Current_Cell(step.first().Row, step.first().Column);
    return true;
}

void Rules_Undo::Clear()
{
    Steps.clear();
    Done = 0;
}
