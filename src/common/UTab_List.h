#pragma once
// Lists whose item texts hold a tab, such as the LoRaWAN data-rate items
// ("0\t- LoRa: SF12/125kHz 250 [bit/s]"). The item texts are stored values and stay exactly as
// they are; only the drawing changes: a tab appears as a short gap instead of a wide tab stop,
// and the open list is as wide as its widest item.

#include <QComboBox>
#include <QStyledItemDelegate>

// The text drawn for an item text: each tab as a short gap of two blanks.
QString Tab_Gap_Text(const QString& text);

// Draws and measures items with their tabs as short gaps; usable in any item view.
class Tab_Gap_Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// A fixed drop-down list for such items. currentText() and itemText() give the texts as added;
// the closed list and the open one draw the tabs as short gaps, and the open list widens (within
// the screen) to show its widest item whole, scroll bar and frame included.
class Tab_List : public QComboBox {
    Q_OBJECT
public:
    explicit Tab_List(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
