/*
 * Shows a Rules_Table as an editable Qt table. Rules_Grid_Model maps table row 0 to the header and
 * each later table row r to model row r − 1; it serves texts, check boxes and column tints, and
 * records each single-cell edit in its undo history. Rules_Grid_View adds the keys (Tab, Delete,
 * copy, paste and Enter jumps), operations undone as one step, header texts fitted to their column
 * widths, and double-click sizing of columns. The view's own methods take table rows, so their
 * callers never deal with the model's offset. A change in the number of table rows must come
 * between the model's Begin_Change and End_Change, so the view learns which rows came or went.
 */
#include "rules/URules_Grid.h"

#include "common/UWidgets.h"
#include "rules/Rules_Paste.h"
#include "state/Settings_File.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// Every data row and the header row share this fixed height.
constexpr int Row_Height = 22;

// The platform's in-place editor, telling its view each change of the text typed.
class Typing_Delegate : public QStyledItemDelegate {
public:
    explicit Typing_Delegate(Rules_Grid_View* view) : QStyledItemDelegate(view), View(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // The base delegate's editor; only a QLineEdit reports typing, and other editors close
        // without any report.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The table row, one more than the model row, because table row 0 is the header.
            const int row = index.row() + 1;
            const int column = index.column();
            Rules_Grid_View* view = View;
            // textEdited fires for the user's typing only, not for the text the editor starts
            // with. The view is the connection's context, so the connection ends with the view or
            // with the editor.
            connect(line, &QLineEdit::textEdited, view, [view, row, column](const QString& text) {
                emit view->Cell_Typed(row, column, text);
            });
        }
        return editor;
    }

private:
    Rules_Grid_View* View;
};

} // namespace

Rules_Grid_Model::Rules_Grid_Model(Rules_Table::Kind kind, QList<QColor> tints, QObject* parent)
    : QAbstractTableModel(parent), Cells(kind), Tints(std::move(tints))
{
}

int Rules_Grid_Model::rowCount(const QModelIndex& parent) const
{
    // Table row 0 is the header, so the model has one row fewer than the table.
    return parent.isValid() ? 0 : Cells.Row_Count() - 1;
}

int Rules_Grid_Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Cells.Column_Count();
}

QVariant Rules_Grid_Model::data(const QModelIndex& index, int role) const
{
    const int row = index.row() + 1;
    const int column = index.column();
    const bool check = Cells.Is_Check_Column(column);
    switch (role) {
    case Qt::DisplayRole:
        // A check-box cell shows its box only; its text stays in the cell.
        return check ? QVariant() : QVariant(Cells.Cell(row, column));
    case Qt::EditRole:
        // The editor always starts from the stored text, in check columns too.
        return Cells.Cell(row, column);
    case Qt::CheckStateRole:
        if (!check)
            return QVariant();
        // Ticked exactly when the checks count the cell as "Y".
        return Cells.Is_Ticked(row, column) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        // The column's tint; past the end of Tints, QList::value gives a default QColor.
        return Tints.value(column);
    default:
        return QVariant();
    }
}

bool Rules_Grid_Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = index.row() + 1;
    const int column = index.column();
    // Column 0 is never written, in line with flags that leave it uneditable.
    if (column == 0)
        return false;
    if (Cells.Is_Check_Column(column)) {
        // A check cell changes only through its box, and is stored as Y or N.
        if (role != Qt::CheckStateRole)
            return false;
        const bool ticked = value.toInt() == Qt::Checked;
        const QString before = Cells.Cell(row, column);
        Set_Cell(row, column, ticked ? QStringLiteral("Y") : QStringLiteral("N"));
        // The new text is read back from the table, so the undo record holds what the table
        // actually kept.
        Undo_History.Record_Cell(row, column, before, Cells.Cell(row, column));
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    const QString before = Cells.Cell(row, column);
    Set_Cell(row, column, value.toString());
    Undo_History.Record_Cell(row, column, before, Cells.Cell(row, column));
    return true;
}

Qt::ItemFlags Rules_Grid_Model::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        return flags;
    return flags |
           (Cells.Is_Check_Column(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant Rules_Grid_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Cells.Column_Count())
        return QVariant();
    // The full header text is the table's row 0.
    const QString full = Cells.Cell(0, section);
    // A column without a fitted text shows its full header.
    const QString shown = Shown_Headers.value(section, full);
    if (role == Qt::DisplayRole)
        return shown;
    if (role != Qt::ToolTipRole)
        return QVariant();
    // Hints belong to the data columns by their position among all columns, hidden ones
    // included.
    const QString hint = section > 0 ? Hints.value(section - 1) : QString();
    // When the header shows in full, the hint is shown alone. When it is shortened, the full
    // header comes first, then a new line, then the hint.
    if (shown == full)
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    return hint.isEmpty() ? full : full + u'\n' + hint;
}

void Rules_Grid_Model::Set_Cell(int row, int column, const QString& text)
{
    Cells.Set_Cell(row, column, text);
    const QModelIndex changed = index(row - 1, column);
    emit dataChanged(changed, changed);
}

void Rules_Grid_Model::Set_Headers(const QStringList& headers, const QStringList& hints)
{
    // Missing headers become empty texts through value(). Header texts go straight into row 0 and
    // stay out of the undo history.
    for (int c = 0; c < Cells.Column_Count(); ++c)
        Cells.Set_Cell(0, c, headers.value(c));
    Hints = hints;
    // Old fitted texts belong to the old headers. The full texts show until Fit_Headers, which
    // runs on headerDataChanged, fits them again.
    Shown_Headers.clear();
    emit headerDataChanged(Qt::Horizontal, 0, Cells.Column_Count() - 1);
}

void Rules_Grid_Model::Set_Shown_Headers(const QStringList& shown)
{
    // Fit_Headers runs on every headerDataChanged and ends by calling this method. Returning when
    // nothing changed keeps that signal from calling it again without end.
    if (shown == Shown_Headers)
        return;
    Shown_Headers = shown;
    emit headerDataChanged(Qt::Horizontal, 0, Cells.Column_Count() - 1);
}

void Rules_Grid_Model::Begin_Change(int rows)
{
    // rows counts the table rows including the header, so the model will have rows − 1. For
    // example, with 5 model rows, rows 8 announces model rows 5 to 6 as inserted, and rows 3
    // announces rows 2 to 4 as removed; rows only ever come or go at the end.
    const int old_rows = rowCount();
    const int new_rows = rows - 1;
    Row_Change = Pending::None;
    if (new_rows > old_rows) {
        beginInsertRows(QModelIndex(), old_rows, new_rows - 1);
        Row_Change = Pending::Insert;
    } else if (new_rows < old_rows) {
        beginRemoveRows(QModelIndex(), new_rows, old_rows - 1);
        Row_Change = Pending::Remove;
    }
}

void Rules_Grid_Model::End_Change()
{
    // Closes whichever notice Begin_Change opened, if it opened one.
    if (Row_Change == Pending::Insert)
        endInsertRows();
    else if (Row_Change == Pending::Remove)
        endRemoveRows();
    Row_Change = Pending::None;
    // Any cell may have changed along with the rows, so all of them are refreshed; an empty model
    // has no index to name.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

Rules_Grid_View::Rules_Grid_View(const Program_Options& options, Rules_Table::Kind kind,
                                 QList<QColor> tints, QWidget* parent)
    : QTableView(parent), Options(options),
      Grid_Model(new Rules_Grid_Model(kind, std::move(tints), this))
{
    // The model was created with this view as its parent, so the view owns it.
    setModel(Grid_Model);
    setItemDelegate(new Typing_Delegate(this));
    // Rows have no header of their own: column 0 takes that role and selects its row when clicked.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(Row_Height);
    verticalHeader()->setMinimumSectionSize(Row_Height);
    horizontalHeader()->setFixedHeight(Row_Height); // the header row is a row like the others
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // Tahoma where it is installed, else its free narrow look-alike; the wide face that stands in
    // for a missing font would not fit the headers in their columns.
    QFont header_font;
    header_font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    header_font.setPointSize(8);
    header_font.setBold(true);
    horizontalHeader()->setFont(header_font);
    // Any set of cells can be selected; Delete clears them and copy spans them.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing on a cell starts editing it with that key, as do a double click and the platform's
    // edit key.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    connect(this, &QAbstractItemView::clicked, this, &Rules_Grid_View::ClickCell);
    // A double click on a cell passes its table row, one more than the model row.
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { DblClickCell(index.row() + 1, index.column()); });
    // A double click on a header cell, or on the border beside it, fits the column only when
    // the option asks for it: the view's own fit-on-border is replaced.
    QHeaderView* header = horizontalHeader();
    disconnect(header, SIGNAL(sectionHandleDoubleClicked(int)), this,
               SLOT(resizeColumnToContents(int)));
    connect(header, &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { DblClickCell(0, column); });
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int column) { DblClickCell(0, column); });
    // Any resize of a column, or change of a header text, fits the shown header texts again.
    connect(header, &QHeaderView::sectionResized, this, &Rules_Grid_View::Fit_Headers);
    connect(Grid_Model, &QAbstractItemModel::headerDataChanged, this,
            &Rules_Grid_View::Fit_Headers);
}

int Rules_Grid_View::Header_Width(int column, const QString& text) const
{
    // The header's own size for the text it shows now, less that text, gives its margins. Texts
    // are measured as the header measures them.
    const QHeaderView* header = horizontalHeader();
    const QFontMetrics metrics(header->font());
    const auto width_of = [&metrics](const QString& t) {
        return metrics.size(Qt::TextSingleLine, t).width();
    };
    const QString now = Grid_Model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // For example, a size hint of 60 for a shown text 40 wide gives margins of 20, so a text 70
    // wide needs 90.
    return header->sectionSizeHint(column) - width_of(now) + width_of(text);
}

void Rules_Grid_View::Fit_Headers()
{
    const QHeaderView* header = horizontalHeader();
    const QFontMetrics metrics(header->font());
    QStringList shown;
    for (int c = 0; c < Table().Column_Count(); ++c) {
        const QString text = Table().Cell(0, c);
        // Hidden columns, and headers that fit, show their full text.
        if (header->isSectionHidden(c) || Header_Width(c, text) <= header->sectionSize(c)) {
            shown << text;
            continue;
        }
        // One pixel spare for the rounding of the two measures.
        const int margins = Header_Width(c, QString()) + 1;
        // The text is fitted into the section's width less the margins that an empty header needs.
        shown << Fit_Text(metrics, text, header->sectionSize(c) - margins);
    }
    // Only a real change is announced, which ends the loop through headerDataChanged.
    Grid_Model->Set_Shown_Headers(shown);
}

void Rules_Grid_View::Set_Column_Hidden(int column, bool hidden)
{
    // The table's own flag and the view's column are kept in step.
    Table().Set_Column_Hidden(column, hidden);
    setColumnHidden(column, hidden);
}

void Rules_Grid_View::Set_Cell(int row, int column, const QString& text)
{
    // Goes through the model so the view is told of the change. Unlike setData, it makes no undo
    // record.
    Grid_Model->Set_Cell(row, column, text);
}

int Rules_Grid_View::Current_Row() const
{
    const QModelIndex current = currentIndex();
    // A table row. With no current cell, the view gives row 1 and column 1, the first editable
    // data cell.
    return current.isValid() ? current.row() + 1 : 1;
}

int Rules_Grid_View::Current_Column() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 1;
}

void Rules_Grid_View::Set_Current_Cell(int row, int column)
{
    // Takes a table row and turns it into the model row.
    setCurrentIndex(Grid_Model->index(row - 1, column));
}

void Rules_Grid_View::Fit_Column_Width(int column)
{
    // The widest text with the margins the header and the cells draw it in, so none is cut.
    int width = Header_Width(column, Table().Cell(0, column));
    const QFontMetrics cell_metrics(font());
    // Each side of a cell's text keeps the style's focus-frame margin plus one pixel.
    const int cell_margins =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // Starts at row 1, because the header's width was taken above.
    for (int r = 1; r < Table().Row_Count(); ++r)
        width = qMax(width, cell_metrics.horizontalAdvance(Table().Cell(r, column)) + cell_margins);
    setColumnWidth(column, width);
}

void Rules_Grid_View::ClickCell(const QModelIndex& index)
{
    // Column 0 stands for the row: a click there selects the whole row.
    if (index.isValid() && index.column() == 0)
        selectRow(index.row());
}

void Rules_Grid_View::DblClickCell(int row, int column)
{
    // Row 0 means the header. Grid_Header_AutoSize, under the option, decides what the double
    // click does.
    Grid_Header_AutoSize(Options.Enable_Auto_Size, *this, row, column);
}

void Rules_Grid_View::Undoable(const std::function<void()>& operation)
{
    // The whole table is copied before the operation, so all its cell changes become one undo
    // step. Writes inside the operation go through Set_Cell, which records nothing on its own.
    const Rules_Table before = Table();
    operation();
    Grid_Model->History().Record(before, Table());
}

bool Rules_Grid_View::Undo()
{
    // An open editor is committed first, so its text is in the table and recorded before the
    // history moves. No editor is left open to write over the restored cells.
    Commit_Edit();
    return Grid_Model->History().Undo(*this);
}

bool Rules_Grid_View::Redo()
{
    Commit_Edit();
    return Grid_Model->History().Redo(*this);
}

void Rules_Grid_View::Commit_Edit()
{
    // Only while a cell is being edited.
    if (state() != EditingState)
        return;
    // The current cell's editor is committed through the model. It is then closed with the base
    // closeEditor, which skips this view's Enter handling.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void Rules_Grid_View::Clear_Selected_Cells()
{
    // The selection is read before the operation changes anything.
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    Undoable([&] {
        // Column 0 and hidden columns keep their text.
        for (const QModelIndex& cell : cells)
            if (cell.column() > 0 && !isColumnHidden(cell.column()))
                Set_Cell(cell.row() + 1, cell.column(), QString());
    });
}

std::optional<Fault> Rules_Grid_View::Paste_Text(const QString& text)
{
    // The paste is tried on a copy first. A refused paste leaves the table and the history
    // untouched and returns its fault.
    Rules_Table pasted = Table();
    if (auto fault = Paste_Rules_Text(pasted, Current_Row(), Current_Column(), text))
        return fault;
    // Only cells that differ are written, from row 1 and column 1 on, so the header and column 0
    // stay as they are and the view hears only of real changes. All the writes make one undo step.
    Undoable([&] {
        for (int r = 1; r < pasted.Row_Count(); ++r)
            for (int c = 1; c < pasted.Column_Count(); ++c)
                if (pasted.Cell(r, c) != Table().Cell(r, c))
                    Set_Cell(r, c, pasted.Cell(r, c));
    });
    return std::nullopt;
}

QString Rules_Grid_View::Selected_Text() const
{
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return QString();
    // The smallest rectangle holding every selected cell is copied, gaps included. For example,
    // cells at model rows 2 and 4, in columns 3 and 1, give table rows 3 to 5 and columns 1 to 3.
    int top = cells.first().row();
    int bottom = top;
    int left = cells.first().column();
    int right = left;
    for (const QModelIndex& cell : cells) {
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
        left = std::min(left, cell.column());
        right = std::max(right, cell.column());
    }
    return Copy_Rules_Text(Table(), top + 1, left, bottom + 1, right);
}

void Rules_Grid_View::keyPressEvent(QKeyEvent* event)
{
    // Keypad keys count as the plain ones, so the comparisons below also match the keypad's Enter
    // and Delete.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Tab moves between the cells; Ctrl+Tab and Ctrl+Shift+Tab leave the table, as in Qt's
    // other item views.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (modifiers & Qt::ControlModifier)) {
        // QWidget's own version moves the focus out of the table, where the item view's version
        // would move between cells. Ctrl+Shift+Tab arrives as Backtab or as Tab with Shift, and
        // both go backwards.
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                    !(modifiers & Qt::ShiftModifier));
        event->accept();
        return;
    }
    // Only outside editing: while a cell is being edited, these keys belong to its editor.
    if (state() != EditingState) {
        // With any modifier, Delete and Backspace go on to the base view.
        if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
            modifiers == Qt::NoModifier) {
            Clear_Selected_Cells();
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            const QString text = QGuiApplication::clipboard()->text();
            // A refused paste changes nothing; the signal leaves it to its receiver to tell the
            // user.
            if (const auto fault = Paste_Text(text))
                emit Paste_Refused(*fault);
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            // Copies the rectangle around the selection as text.
            QGuiApplication::clipboard()->setText(Selected_Text());
            event->accept();
            return;
        }
    }
    // Enter in a cell being edited reaches the table too; that one is handled when the editor
    // closes, so that the text typed is committed and the cell moves only once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != EditingState) {
        // Grid_Enter_Jump takes the key by reference. A key set to 0 means it handled Enter;
        // otherwise the base view gets the event.
        char16_t key = Enter_Key;
        Grid_Enter_Jump(Options.Enable_Jump_Field_Tables, *this, key);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void Rules_Grid_View::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in a cell being edited commits it; with the jump option it then moves on as well. The
    // same hint comes when the current cell moves to another row while editing: that editor no
    // longer belongs to the current cell, and the move is already done.
    const bool enter = hint == QAbstractItemDelegate::SubmitModelCache && editor != nullptr &&
                       indexWidget(currentIndex()) == editor;
    // The base class closes first, so the cell's text is committed and the editor gone before any
    // move.
    QTableView::closeEditor(editor, hint);
    if (enter) {
        char16_t key = Enter_Key;
        // The key's result is not checked here: the edit is already closed whatever the jump does.
        Grid_Enter_Jump(Options.Enable_Jump_Field_Tables, *this, key);
    }
}
