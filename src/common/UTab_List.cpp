/*
 * Shows item texts that hold tabs with each tab drawn as two blanks, through the delegate in the
 * open list and through paintEvent in the closed box, while the stored texts keep their tabs.
 * showPopup widens the open list when its widest item would not fit, keeping it on the screen.
 */
#include "common/UTab_List.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QStylePainter>

QString Tab_Gap_Text(const QString& text)
{
    QString shown = text;
    return shown.replace(u'\t', QStringLiteral("  "));
}

void Tab_Gap_Delegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = Tab_Gap_Text(option->text);
}

Tab_List::Tab_List(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new Tab_Gap_Delegate(this));
}

void Tab_List::showPopup()
{
    QComboBox::showPopup();
    QAbstractItemView* list = view();
    QWidget* popup = list->window();
    // What the open list adds around its items: frame, margins and a scroll bar when shown.
    const int around = popup->width() - list->viewport()->width();
    const int needed = list->sizeHintForColumn(0) + around;
    // The list is only ever widened, never made narrower than Qt opened it.
    if (popup->width() >= needed)
        return;
    QRect area = popup->geometry();
    area.setWidth(needed);
    if (const QScreen* screen = popup->screen()) {
        const QRect available = screen->availableGeometry();
        // Moving right first and left second keeps the left edge visible when the list is wider
        // than the screen.
        if (area.right() > available.right())
            area.moveRight(available.right());
        if (area.left() < available.left())
            area.moveLeft(available.left());
    }
    popup->setGeometry(area);
}

void Tab_List::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Only the drawn option changes; currentText() still returns the text with its tab.
    option.currentText = Tab_Gap_Text(option.currentText);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
