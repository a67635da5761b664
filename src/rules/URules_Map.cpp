#include "rules/URules_Map.h"

#include "rules/Map_Texts.h"
#include "state/AppState.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr double Min_Hit_Width = 5;

} // namespace

Rules_Map_View::Rules_Map_View(const Program_Texts& texts, QWidget* parent)
    : QWidget(parent), Texts_Used(texts)
{
    setObjectName(QStringLiteral("P_Rules_Map"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Drawing = Lay_Out_Map(Shown, rect(), QFontMetricsF(font()).height());
}

QSize Rules_Map_View::sizeHint() const
{
    return {860, 120};
}

QSize Rules_Map_View::minimumSizeHint() const
{
    return {200, 60};
}

void Rules_Map_View::Set_Map(Data_Area_Map map)
{
    Shown = std::move(map);
    Drawing = Lay_Out_Map(Shown, rect(), QFontMetricsF(font()).height());
    update();
}

void Rules_Map_View::Set_Current(Rules_Table::Kind kind, int row)
{
    Current_Kind = kind;
    Current_Row = row;
    update();
}

int Rules_Map_View::Block_At(const QPointF& point) const
{
    for (int i = int(Drawing.Rects.size()) - 1; i >= 0; --i) {
        QRectF hit = Drawing.Rects[i];
        if (hit.width() < Min_Hit_Width)
            hit.adjust(-(Min_Hit_Width - hit.width()) / 2, 0, (Min_Hit_Width - hit.width()) / 2, 0);
        if (hit.contains(point))
            return i;
    }
    return -1;
}

void Rules_Map_View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Drawing = Lay_Out_Map(Shown, rect(), QFontMetricsF(font()).height());
}

bool Rules_Map_View::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int i = Block_At(help->pos());
    if (i < 0)
        QToolTip::showText(help->globalPos(), Texts_Used.Text(Map_Text::Title), this);
    else
        QToolTip::showText(help->globalPos(), Map_Block_Hint(Shown.Blocks[i], Texts_Used.Texts),
                           this, Drawing.Rects[i].toAlignedRect());
    return true;
}

void Rules_Map_View::mousePressEvent(QMouseEvent* event)
{
    const int i = event->button() == Qt::LeftButton ? Block_At(event->position()) : -1;
    if (i < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Map_Block& b = Shown.Blocks[i];
    Set_Current(b.Kind, b.Row);
    emit Rule_Clicked(b.Kind, b.Row);
}

void Rules_Map_View::paintEvent(QPaintEvent*)
{
    int current = -1;
    if (Current_Row > 0)
        for (int i = 0; i < Shown.Blocks.size() && current < 0; ++i)
            if (Shown.Blocks[i].Kind == Current_Kind && Shown.Blocks[i].Row == Current_Row)
                current = i;
    QPainter p(this);
    Paint_Map(p, Shown, Drawing, Map_Legend(Shown, Texts_Used.Texts), font(),
              palette().window().color(), current);
}
