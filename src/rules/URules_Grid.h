#pragma once
// The table control of the rules editor: a model that owns and shows the cells of a Rules_Table
// (tints, check boxes whose cell text stays "Y"/"N"/empty, header hints per column), and a view
// that draws them and serves the shared row helpers through their grid interface. The cells live
// as long as the model, so nothing the view asks for while it is torn down is already gone.

#include "common/Fault.h"
#include "common/Grid_Rows.h"
#include "rules/Rules_Table.h"
#include "rules/Rules_Undo.h"

#include <functional>
#include <optional>

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>

struct Program_Options;

class Rules_Grid_Model : public QAbstractTableModel {
    Q_OBJECT
public:
    // Model row k is table row k + 1: the header row is drawn by the view's header.
    Rules_Grid_Model(Rules_Table::Kind kind, QList<QColor> tints, QObject* parent = nullptr);

    Rules_Table& Table() { return Cells; }
    const Rules_Table& Table() const { return Cells; }
    // What was typed and done in the table since the showing began, to undo and redo.
    Rules_Undo& History() { return Undo_History; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Writes one cell of a rule row and tells the view.
    void Set_Cell(int row, int column, const QString& text);

    // Header texts (table row 0) and the hints of data columns 1 .. C-1 (entry k: column k + 1).
    void Set_Headers(const QStringList& headers, const QStringList& hints);

    // The header texts as the columns show them: a text wider than its column ends in "…" and
    // the column's hint then begins with the whole text.
    void Set_Shown_Headers(const QStringList& shown);

    // Around a change of the row count to rows (header included) and of many cells at once.
    // Rows are added or removed, not the model reset, so the view keeps its column widths and
    // hidden columns.
    void Begin_Change(int rows);
    void End_Change();

private:
    Rules_Table Cells;
    Rules_Undo Undo_History;
    QList<QColor> Tints;
    QStringList Hints;
    QStringList Shown_Headers;
    enum class Pending { None, Insert, Remove } Row_Change = Pending::None;
};

class Rules_Grid_View : public QTableView, public Row_Grid {
    Q_OBJECT
public:
    Rules_Grid_View(const Program_Options& options, Rules_Table::Kind kind, QList<QColor> tints,
                    QWidget* parent = nullptr);

    Rules_Grid_Model* Model() const { return Grid_Model; }
    Rules_Table& Table() const { return Grid_Model->Table(); }
    void Set_Column_Hidden(int column, bool hidden);

    int Row_Count() const override { return Table().Row_Count(); }
    int Column_Count() const override { return Table().Column_Count(); }
    QString Cell(int row, int column) const override { return Table().Cell(row, column); }
    void Set_Cell(int row, int column, const QString& text) override;
    bool Is_Check_Column(int column) const override { return Table().Is_Check_Column(column); }
    bool Is_Column_Hidden(int column) const override { return Table().Is_Column_Hidden(column); }
    int Key_Column() const override { return Start_Byte_Column; }
    int Current_Row() const override;
    int Current_Column() const override;
    void Set_Current_Cell(int row, int column) override;
    void Fit_Column_Width(int column) override;

    // Table events, public so that they can be driven without a mouse.
    void ClickCell(const QModelIndex& index);
    void DblClickCell(int row, int column);

    // Runs operation on the cells as one step of the table's history.
    void Undoable(const std::function<void()>& operation);
    bool Undo();
    bool Redo();
    // Ends the editing of a cell in place, keeping what was typed.
    void Commit_Edit();
    // Empties the selected data cells, the check boxes among them too, as one step.
    void Clear_Selected_Cells();
    // Rules pasted from a spreadsheet into the rows from the current one down (Paste_Rules_Text),
    // as one step; a fault leaves the table as it was.
    std::optional<Fault> Paste_Text(const QString& text);
    // The selected data cells as a spreadsheet takes them (Copy_Rules_Text).
    QString Selected_Text() const;

signals:
    // The text of a cell being edited in place, at each change, before the cell takes it; when
    // the editing ends, the cell holds the text again (itemDelegate()'s closeEditor).
    void Cell_Typed(int row, int column, const QString& text);
    // Ctrl+V found text on the clipboard that does not fit the table; nothing was pasted.
    void Paste_Refused(const Fault& fault);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Each header text as wide as its column lets it be.
    void Fit_Headers();
    // The width a column needs to show text in its header cell, as its header draws it.
    int Header_Width(int column, const QString& text) const;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    const Program_Options& Options;
    Rules_Grid_Model* Grid_Model;
};
