#pragma once
// The compact view of the airtime budget beside the rules tables: the radio settings, one line per
// enabled uplink rule (time on air, period, airtime per day, findings), the totals per day, and a
// button with the number of findings that opens their full list. It shows a budget computed by
// Compute_Airtime_Budget and computes nothing itself.

#include "rules/Airtime_Budget.h"

#include <QAbstractTableModel>
#include <QWidget>

struct Program_Texts;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

// Columns of the budget table.
namespace Budget_Col {
enum : int { N, Time_On_Air, Period, Airtime_Per_Day, Findings, Count };
}

class Rules_Budget_Model : public QAbstractTableModel {
    Q_OBJECT
public:
    Rules_Budget_Model(const Program_Texts& texts, QObject* parent = nullptr);

    void Set_Budget(Airtime_Budget budget);
    const Airtime_Budget& Budget() const { return Shown; }
    // The headers follow the language.
    void Set_Lang();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const Program_Texts& Texts_Used;
    Airtime_Budget Shown;
};

class Rules_Budget_View : public QWidget {
    Q_OBJECT
public:
    explicit Rules_Budget_View(const Program_Texts& texts, QWidget* parent = nullptr);

    void Set_Lang();
    void Set_Budget(Airtime_Budget budget);
    const Airtime_Budget& Budget() const { return Budget_Model->Budget(); }

    // Opens the list of all findings under the button.
    void Btn_FindingsClick();

    // Selects the line of the uplink rule of table row row and brings it into view; nothing is
    // selected when the rule has no line.
    void Select_Rule(int row);

    QSize sizeHint() const override;

signals:
    // A budget line was clicked, or chosen with Enter: the table row of its uplink rule.
    void Rule_Clicked(int row);

private:
    void Show_Totals();

    const Program_Texts& Texts_Used;
    Rules_Budget_Model* Budget_Model;
    QLabel* L_Budget_Title;
    QLabel* L_Budget_Radio;
    QTableView* ACG_Budget;
    QLabel* L_Budget_Totals;
    QPushButton* Btn_Findings;
    QFrame* P_Findings;
    QListWidget* LB_Findings;
};
