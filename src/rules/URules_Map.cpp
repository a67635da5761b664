/*
 * Lays out, paints and drives the data-area map widget. Lay_Out turns the map, the widget's size
 * and the zoomed byte range into Drawing, the placed bars and legend, so it runs again whenever
 * one of these changes: on construction, resize, Set_Map and Zoom. Block_At reads Drawing to find
 * the bar under a point, and the tooltip and the click both use it. paintEvent hands Drawing to
 * Paint_Map together with the index of the marked rule's bar.
 */
#include "rules/URules_Map.h"

#include "rules/Map_Texts.h"
#include "state/AppState.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Bars narrower than this many pixels are widened, centred, to this width for hit testing, so thin
// bars can still be hovered and clicked.
constexpr double Min_Hit_Width = 5;
// Each step of the wheel shows this much less of the axis, down to the fewest bytes.
constexpr double Zoom_Step = 1.25;
constexpr qint64 Fewest_Bytes = 16;

} // namespace

Rules_Map_View::Rules_Map_View(const Program_Texts& texts, QWidget* parent)
    : QWidget(parent), Texts_Used(texts)
{
    setObjectName(QStringLiteral("P_Rules_Map"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Lay_Out();
}

void Rules_Map_View::Lay_Out()
{
    const QFontMetricsF metrics(font());
    // The legend takes as many lines as it needs at the plot's width.
    const int lines =
        Legend_Line_Count(Map_Legend(Shown, Texts_Used.Texts), metrics, std::max(width() - 12, 1));
    Drawing = Lay_Out_Map(Shown, rect(), metrics.height(), lines, Shown_Bytes);
}

void Rules_Map_View::Zoom(int steps, double x)
{
    const qint64 first = Drawing.View_First;
    const qint64 span = std::max<qint64>(Drawing.View_End - first, 1);
    // at is the fraction of the plot to the left of x, clamped so a point outside the plot zooms
    // around that edge; pivot is the byte under x.
    const double at =
        std::clamp((x - Drawing.Plot.left()) / std::max(Drawing.Plot.width(), 1.0), 0.0, 1.0);
    const double pivot = double(first) + at * double(span);
    // For example, a span of 1000 bytes becomes 800 for one step in and 1250 for one step out.
    qint64 new_span = qint64(std::llround(double(span) * std::pow(Zoom_Step, -steps)));
    // The min keeps the lower bound at or below Axis_End when the axis is shorter than
    // Fewest_Bytes, as std::clamp requires.
    new_span = std::clamp<qint64>(new_span, std::min(Fewest_Bytes, Shown.Axis_End), Shown.Axis_End);
    if (new_span >= Shown.Axis_End) {
        Shown_Bytes = {};
    } else {
        // The pivot byte stays at the same fraction of the plot: with first 0, span 1000 and at
        // 0.5, pivot is 500, so a new span of 800 starts at 100. The clamp keeps the range on the
        // axis.
        const qint64 new_first = std::clamp<qint64>(qint64(std::llround(pivot - at * new_span)), 0,
                                                    Shown.Axis_End - new_span);
        Shown_Bytes = {new_first, new_span};
    }
    Lay_Out();
    update();
}

void Rules_Map_View::wheelEvent(QWheelEvent* event)
{
    // One notch of a common wheel is 120. Smaller deltas, as from fine-grained devices, give 0
    // steps and are passed on.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    Zoom(steps, event->position().x());
    event->accept();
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
    Lay_Out();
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
    // The search runs from the last bar down, so where widened rects overlap, the later bar wins.
    for (int i = int(Drawing.Rects.size()) - 1; i >= 0; --i) {
        QRectF hit = Drawing.Rects[i];
        if (hit.width() < Min_Hit_Width)
            hit.adjust(-(Min_Hit_Width - hit.width()) / 2, 0, (Min_Hit_Width - hit.width()) / 2, 0);
        // A hit must also lie in the plot, so a widened rect does not catch points beside it.
        if (hit.contains(point) && Drawing.Plot.contains(point))
            return i;
    }
    return -1;
}

void Rules_Map_View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Lay_Out();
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
    // Only a left click on a bar selects a rule; anything else goes to QWidget.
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
    // A row of 0 marks nothing. current stays -1 when the rule has no bar on this map.
    if (Current_Row > 0)
        for (int i = 0; i < Shown.Blocks.size() && current < 0; ++i)
            if (Shown.Blocks[i].Kind == Current_Kind && Shown.Blocks[i].Row == Current_Row)
                current = i;
    QPainter p(this);
    Paint_Map(p, Shown, Drawing, Map_Legend(Shown, Texts_Used.Texts), font(),
              palette().window().color(), current);
}
