/*
 * Shows an airtime budget that has already been computed, in a compact panel. Rules_Budget_Model
 * turns each Budget_Rule into one read-only line of five columns, with hints, a severity colour
 * and an alignment for each cell. Rules_Budget_View lays out the title, the radio settings, that
 * table, the totals and the findings button. A new budget comes in through Set_Budget, which
 * resets the model and then rewrites the labels and the button from that same budget. Clicking or
 * activating a line emits Rule_Clicked with the rules-table row the line belongs to, and the
 * button opens a popup of all findings, built afresh at each opening.
 */
#include "rules/URules_Budget.h"

#include "common/UWidgets.h"
#include "rules/Airtime_Budget_Texts.h"
#include "rules/Budget_Report.h"
#include "state/AppState.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Every budget line has this fixed height, and the table turns word wrap off, so long texts never
// make a line taller.
constexpr int Row_Height = 18;
// Room around the widest text of a column.
constexpr int Cell_Padding = 12;
// The popup list is at least this wide, or as wide as the findings button if that is wider. It
// grows no higher than Popup_Max_Height, and beyond that it scrolls.
constexpr int Popup_Width = 440;
constexpr int Popup_Max_Height = 260;

// Text colours for findings of each severity; a Note keeps the view's ordinary colour.
const QColor Error_Colour(190, 0, 0);
const QColor Warning_Colour(170, 95, 0);

// The gravest severity among findings; Note when there are none.
Budget_Severity Gravest(const QList<Budget_Finding>& findings)
{
    // std::min picks the gravest only because graver severities compare lower than milder ones.
    // Starting at Note makes an empty list count as the mildest.
    Budget_Severity gravest = Budget_Severity::Note;
    for (const Budget_Finding& f : findings)
        gravest = std::min(gravest, f.Severity);
    return gravest;
}

// An empty QVariant leaves the foreground to the view, so notes, and lines without findings, are
// drawn in the ordinary colour.
QVariant Severity_Colour(Budget_Severity severity)
{
    switch (severity) {
    case Budget_Severity::Error:
        return Error_Colour;
    case Budget_Severity::Warning:
        return Warning_Colour;
    case Budget_Severity::Note:
        break;
    }
    return QVariant();
}

} // namespace

Rules_Budget_Model::Rules_Budget_Model(const Program_Texts& texts, QObject* parent)
    : QAbstractTableModel(parent), Texts_Used(texts)
{
}

void Rules_Budget_Model::Set_Budget(Airtime_Budget budget)
{
    // A new budget may have any number of lines, so the model is reset as a whole rather than
    // changed row by row.
    beginResetModel();
    Shown = std::move(budget);
    endResetModel();
}

void Rules_Budget_Model::Set_Lang()
{
    // Header texts are read from Texts_Used each time they are asked for, so announcing the change
    // is enough for the view to fetch them in the new language.
    emit headerDataChanged(Qt::Horizontal, 0, Budget_Col::Count - 1);
    // With no lines, index(rowCount() - 1, ...) would name row -1, so cells are refreshed only
    // when there are some.
    if (!Shown.Rules.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, Budget_Col::Count - 1));
}

int Rules_Budget_Model::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children, one for each budget line.
    return parent.isValid() ? 0 : int(Shown.Rules.size());
}

int Rules_Budget_Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Budget_Col::Count;
}

QVariant Rules_Budget_Model::data(const QModelIndex& index, int role) const
{
    // Model row i is the budget line at position i in Shown.Rules, not the table row of its rule.
    const Budget_Rule& rule = Shown.Rules[index.row()];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Budget_Col::N:
            return QString::number(rule.Rule);
        case Budget_Col::Time_On_Air:
            return Budget_Time_On_Air_Text(rule, Texts_Used.Texts);
        case Budget_Col::Period:
            return Budget_Period_Text(rule, Texts_Used.Texts);
        case Budget_Col::Airtime_Per_Day:
            return Budget_Airtime_Text(rule, Texts_Used.Texts);
        case Budget_Col::Findings:
            return Budget_Finding_Names(rule.Findings, Texts_Used.Texts);
        }
        return QVariant();
    case Qt::ToolTipRole:
        // The number column's hint is the rule's mnemonic.
        if (column == Budget_Col::N)
            return rule.Mnemonic;
        // The details: what MAC answers and retries may add to the figures.
        if (column == Budget_Col::Time_On_Air)
            return Budget_Time_On_Air_Detail(rule, Texts_Used.Texts);
        if (column == Budget_Col::Airtime_Per_Day)
            return Budget_Retry_Detail(rule.Airtime_Per_Day_Retry_S, Texts_Used.Texts);
        // Each finding of the line gets a hint line of its own; a line without findings has no
        // hint in that column.
        if (column == Budget_Col::Findings && !rule.Findings.isEmpty()) {
            QStringList lines;
            for (const Budget_Finding& f : rule.Findings)
                lines << Budget_Finding_Text(f, Texts_Used.Texts);
            return lines.join(u'\n');
        }
        return QVariant();
    case Qt::ForegroundRole:
        // Only the findings column is coloured, by the gravest of its findings.
        return column == Budget_Col::Findings ? Severity_Colour(Gravest(rule.Findings))
                                              : QVariant();
    // Figures line up on the right so their digits align; the findings text reads from the left.
    case Qt::TextAlignmentRole:
        return column == Budget_Col::Findings ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                              : int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant Rules_Budget_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Header text keys in column order, indexed by section.
    static constexpr int Headers[] = {
        Airtime_Budget_Text::Header_N, Airtime_Budget_Text::Header_Time_On_Air,
        Airtime_Budget_Text::Header_Period, Airtime_Budget_Text::Header_Airtime_Per_Day,
        Airtime_Budget_Text::Header_Findings};
    // Vertical headers are hidden, and out-of-range sections get nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= Budget_Col::Count)
        return QVariant();
    // The header cells are narrow: the hint repeats a header that does not fit.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return Texts_Used.Text(Headers[section]);
    return QVariant();
}

Rules_Budget_View::Rules_Budget_View(const Program_Texts& texts, QWidget* parent)
    : QWidget(parent), Texts_Used(texts), Budget_Model(new Rules_Budget_Model(texts, this))
{
    setObjectName(QStringLiteral("P_Rules_Budget"));

    L_Budget_Title = new QLabel(this);
    L_Budget_Title->setObjectName(QStringLiteral("L_Budget_Title"));
    QFont bold = L_Budget_Title->font();
    bold.setBold(true);
    L_Budget_Title->setFont(bold);
    L_Budget_Radio = new QLabel(this);
    L_Budget_Radio->setObjectName(QStringLiteral("L_Budget_Radio"));
    L_Budget_Radio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_Budget_Radio->setWordWrap(true);

    ACG_Budget = new QTableView(this);
    ACG_Budget->setObjectName(QStringLiteral("ACG_Budget"));
    // The model was created with this view as its parent, so the view owns it.
    ACG_Budget->setModel(Budget_Model);
    // Lines are chosen one whole line at a time and are never edited: the budget is only shown
    // here.
    ACG_Budget->setSelectionBehavior(QAbstractItemView::SelectRows);
    ACG_Budget->setSelectionMode(QAbstractItemView::SingleSelection);
    ACG_Budget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ACG_Budget->setWordWrap(false);
    ACG_Budget->verticalHeader()->hide();
    ACG_Budget->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ACG_Budget->verticalHeader()->setDefaultSectionSize(Row_Height);
    // Headers wrap to two lines, so that the columns stay narrow.
    QHeaderView* header = ACG_Budget->horizontalHeader();
    // The last column, the findings, takes whatever width the figure columns leave.
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    // Two lines of header text plus a few pixels of frame leave room for headers that wrap.
    header->setFixedHeight(2 * header->fontMetrics().height() + 6);
    // The findings take the width the figures leave; their full text is in the hint.
    header->setMinimumSectionSize(Cell_Padding);
    // With no horizontal scroll bar, the figure columns stay in view and the findings column is
    // the one that shrinks.
    ACG_Budget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the list: its lines are chosen with the arrows.
    ACG_Budget->setTabKeyNavigation(false);
    // Both a click and Enter report the table row of the line's uplink rule, read from the budget
    // line, not the line's position in this list.
    const auto chosen = [this](const QModelIndex& index) {
        emit Rule_Clicked(Budget().Rules[index.row()].Row);
    };
    connect(ACG_Budget, &QTableView::clicked, this, chosen);
    connect(ACG_Budget, &QTableView::activated, this, chosen);

    L_Budget_Totals = new QLabel(this);
    L_Budget_Totals->setObjectName(QStringLiteral("L_Budget_Totals"));
    L_Budget_Totals->setWordWrap(true);
    Btn_Findings = new QPushButton(this);
    Btn_Findings->setObjectName(QStringLiteral("Btn_Findings"));
    // Not an auto-default button, so Enter pressed in the window is not taken by it when it holds
    // the focus.
    Btn_Findings->setAutoDefault(false);
    connect(Btn_Findings, &QPushButton::clicked, this, &Rules_Budget_View::Btn_FindingsClick);

    // The full list opens as a popup under the button (above it at the screen's bottom) and
    // closes with the next click elsewhere.
    P_Findings = new QFrame(this, Qt::Popup);
    P_Findings->setObjectName(QStringLiteral("P_Findings"));
    P_Findings->setFrameShape(QFrame::Box);
    LB_Findings = new QListWidget(P_Findings);
    LB_Findings->setObjectName(QStringLiteral("LB_Findings"));
    LB_Findings->setWordWrap(true);
    // The list only informs: none of its items can be selected.
    LB_Findings->setSelectionMode(QAbstractItemView::NoSelection);
    auto* popup_layout = new QVBoxLayout(P_Findings);
    // A one-pixel margin keeps the list inside the popup's box frame.
    popup_layout->setContentsMargins(1, 1, 1, 1);
    popup_layout->addWidget(LB_Findings);

    // The radio settings take the width the title leaves; they wrap only when it is too short.
    auto* top = new QHBoxLayout;
    top->addWidget(L_Budget_Title);
    // The stretch factor gives the radio settings all the width the title does not use.
    top->addWidget(L_Budget_Radio, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(L_Budget_Totals, 1);
    bottom->addWidget(Btn_Findings);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 4, 2); // the radio settings end short of the window's edge
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(ACG_Budget, 1);
    layout->addLayout(bottom);

    // Fills the texts and sets the column widths before the panel is first shown.
    Set_Lang();
}

QSize Rules_Budget_View::sizeHint() const
{
    // A fixed preferred size, the same whatever the budget holds.
    return {340, 220};
}

void Rules_Budget_View::Set_Lang()
{
    L_Budget_Title->setText(Texts_Used.Text(Airtime_Budget_Text::Title));
    Btn_Findings->setToolTip(Texts_Used.Text(Airtime_Budget_Text::Hint_Findings));
    Budget_Model->Set_Lang();
    // Each column as wide as its widest figure (the period column: or its word for event rules).
    const QFontMetrics metrics(ACG_Budget->font());
    const auto width = [&metrics](const QString& text) {
        return metrics.horizontalAdvance(text) + Cell_Padding;
    };
    // Sample strings of zeros stand for the widest figure each column is meant to hold, measured
    // in the table's font.
    ACG_Budget->setColumnWidth(Budget_Col::N, width(QStringLiteral("000")));
    ACG_Budget->setColumnWidth(Budget_Col::Time_On_Air, width(QStringLiteral("0000.000")));
    ACG_Budget->setColumnWidth(Budget_Col::Period,
                               std::max(width(QStringLiteral("86400")),
                                        width(Texts_Used.Text(Airtime_Budget_Text::On_Event))));
    ACG_Budget->setColumnWidth(Budget_Col::Airtime_Per_Day, width(QStringLiteral("00000.000")));
    // ... and wide enough for its header in two lines at most, in every language.
    QHeaderView* header = ACG_Budget->horizontalHeader();
    const QFontMetrics header_metrics(header->font());
    // Every column but the findings column, which stretches anyway.
    for (int c = 0; c < Budget_Col::Findings; ++c) {
        const QString text =
            Budget_Model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // sectionSizeHint is the width that shows the header on one line; subtracting the text's
        // own width leaves the header's margins.
        const int one_line = header->sectionSizeHint(c);
        const int margins = one_line - header_metrics.horizontalAdvance(text);
        // The text is wrapped inside w less the margins. The measuring box is three lines high, so
        // a third line shows up in the height and fails the two-line test.
        const auto fits = [&](int w) {
            const QRect lines = header_metrics.boundingRect(
                QRect(0, 0, w - margins, 3 * header_metrics.height()), Qt::TextWordWrap, text);
            return lines.width() <= w - margins && lines.height() <= 2 * header_metrics.height();
        };
        int w = ACG_Budget->columnWidth(c);
        // The column widens one pixel at a time until its header fits in two lines, but never
        // beyond its one-line width, where the header always fits. For example, a 40-pixel column
        // whose header needs two lines at 47 pixels ends at 47.
        while (w < one_line && !fits(w))
            ++w;
        ACG_Budget->setColumnWidth(c, w);
    }
    // The totals and the findings button carry texts in the language too.
    Show_Totals();
}

void Rules_Budget_View::Set_Budget(Airtime_Budget budget)
{
    // The model is replaced first, so Show_Totals reads the new budget through Budget().
    Budget_Model->Set_Budget(std::move(budget));
    Show_Totals();
}

void Rules_Budget_View::Show_Totals()
{
    const Airtime_Budget& b = Budget();
    L_Budget_Radio->setText(Budget_Radio_Text(b, Texts_Used.Texts));
    L_Budget_Totals->setText(Budget_Totals_Text(b, Texts_Used.Texts));
    L_Budget_Totals->setToolTip(Budget_Retry_Detail(b.Airtime_Per_Day_Retry_S, Texts_Used.Texts));

    const QList<Budget_Finding> findings = b.All_Findings();
    const int count = int(findings.size());
    Btn_Findings->setText(Texts_Used.Texts.Format(Airtime_Budget_Text::Btn_Findings, count));
    // With no findings the button is greyed but still shows its count.
    Btn_Findings->setEnabled(count > 0);
    const Budget_Severity gravest = Gravest(findings);
    // A tick when there are no findings, otherwise the icon of the gravest severity among them.
    const QStyle::StandardPixmap icon =
        count == 0                            ? QStyle::SP_DialogApplyButton
        : gravest == Budget_Severity::Error   ? QStyle::SP_MessageBoxCritical
        : gravest == Budget_Severity::Warning ? QStyle::SP_MessageBoxWarning
                                              : QStyle::SP_MessageBoxInformation;
    Btn_Findings->setIcon(Standard_Icon(icon));
}

void Rules_Budget_View::Select_Rule(int row)
{
    // A linear search by table row, since not every table row has a budget line; a row without one
    // clears the selection.
    const QList<Budget_Rule>& rules = Budget().Rules;
    for (int i = 0; i < rules.size(); ++i) {
        if (rules[i].Row == row) {
            ACG_Budget->selectRow(i);
            ACG_Budget->scrollTo(Budget_Model->index(i, 0));
            return;
        }
    }
    ACG_Budget->clearSelection();
}

void Rules_Budget_View::Btn_FindingsClick()
{
    // The list is rebuilt from the current budget at each opening, so it never shows findings that
    // are out of date.
    LB_Findings->clear();
    for (const Budget_Finding& f : Budget().All_Findings()) {
        auto* item = new QListWidgetItem(Budget_Finding_Text(f, Texts_Used.Texts), LB_Findings);
        item->setData(Qt::ForegroundRole, Severity_Colour(f.Severity));
    }

    const int width = std::max(Popup_Width, Btn_Findings->width());
    // Sized to the greatest height first; the real height is set once the wrapped lines can be
    // measured.
    P_Findings->resize(width, Popup_Max_Height);
    const QPoint below =
        Btn_Findings->mapToGlobal(QPoint(Btn_Findings->width(), Btn_Findings->height()));
    // The popup's right edge lines up with the button's right edge, and its top with the button's
    // bottom.
    P_Findings->move(below.x() - width, below.y());
    // It is shown before measuring, so the list wraps its texts in the real width of its viewport.
    P_Findings->show();
    // As high as its wrapped lines, up to the greatest height, which scrolls.
    LB_Findings->doItemsLayout();
    const int count = LB_Findings->count();
    // doItemsLayout has placed the items, so the bottom of the last one is the height of all the
    // lines. With no items, that height is 0 and the popup keeps only its frame.
    const int lines =
        count > 0 ? LB_Findings->visualItemRect(LB_Findings->item(count - 1)).bottom() + 1 : 0;
    // The popup's height less its viewport's height is what the frame and margins take. For
    // example, a popup 260 high with a 254-pixel viewport leaves 6, so 100 pixels of lines give a
    // popup 106 high.
    P_Findings->resize(width, std::min(Popup_Max_Height, lines + P_Findings->height() -
                                                             LB_Findings->viewport()->height()));
    // Where the screen ends below the button, the list opens above it; it never runs past the
    // screen's left or right edge.
    const QRect screen = Btn_Findings->screen()->availableGeometry();
    int top = P_Findings->y();
    if (P_Findings->geometry().bottom() > screen.bottom())
        top = Btn_Findings->mapToGlobal(QPoint(0, 0)).y() - P_Findings->height();
    // The upper bound is kept at least at screen.left(), so a popup wider than the screen, whose
    // bounds would otherwise cross, sits at the left edge.
    const int left = std::clamp(P_Findings->x(), screen.left(),
                                std::max(screen.left(), screen.right() + 1 - P_Findings->width()));
    P_Findings->move(left, top);
}
