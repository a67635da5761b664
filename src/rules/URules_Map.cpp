#include "rules/URules_Map.h"

#include "rules/Map_Texts.h"
#include "state/AppState.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace {

constexpr double Margin = 6;
constexpr double Axis_Height = 14;
constexpr double Max_Lane_Height = 14;
constexpr double Min_Bar_Width = 2;
constexpr double Min_Hit_Width = 5;
constexpr double Label_Lane_Height = 11; // lanes at least this high carry the rule's name
constexpr qint64 Tick_Step = 256;

const QColor Plot_Colour(255, 255, 255);
const QColor Beyond_Colour(255, 236, 236);
const QColor End_Colour(200, 0, 0);
const QColor Axis_Colour(90, 90, 90);
const QColor Uplink_Colour(110, 170, 225);
const QColor Downlink_Colour(215, 140, 200);
const QColor Disabled_Colour(215, 215, 215);
const QColor Shared_Colour(230, 40, 40);
const QColor Past_End_Colour(150, 0, 0);
const QColor Label_Colour(20, 20, 20);

} // namespace

Rules_Map_View::Rules_Map_View(AppState& state, QWidget* parent) : QWidget(parent), State(state)
{
    setObjectName(QStringLiteral("P_Rules_Map"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Lay_Out();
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
    Numbers.clear();
    Labels.clear();
    Numbers.reserve(Shown.Blocks.size());
    Labels.reserve(Shown.Blocks.size());
    for (const Map_Block& b : Shown.Blocks) {
        Numbers << QString::number(b.Row - 1);
        Labels << Numbers.last() + u' ' + b.Mnemonic;
    }
    Lay_Out();
    update();
}

void Rules_Map_View::Set_Current(Rules_Table::Kind kind, int row)
{
    Current_Kind = kind;
    Current_Row = row;
    update();
}

double Rules_Map_View::X_Of(qint64 byte) const
{
    return Plot.left() + Plot.width() * double(byte) / double(std::max<qint64>(Shown.Axis_End, 1));
}

void Rules_Map_View::Lay_Out()
{
    Plot = QRectF(rect()).adjusted(Margin, Margin, -Margin, -Margin);
    // The two tables share the height by their number of lanes; each has room for one at least.
    const double up_lanes = std::max(Shown.Uplink_Lanes, 1);
    const double down_lanes = std::max(Shown.Downlink_Lanes, 1);
    const double lanes_height = std::max(Plot.height() - Axis_Height, 2.0);
    const double up_height = lanes_height * up_lanes / (up_lanes + down_lanes);
    const double up_lane = std::min(Max_Lane_Height, up_height / up_lanes);
    const double down_lane = std::min(Max_Lane_Height, (lanes_height - up_height) / down_lanes);
    const double axis_top = Plot.top() + up_height;
    Axis_Band = QRectF(Plot.left(), axis_top, Plot.width(), Axis_Height);

    Rects.clear();
    Rects.reserve(Shown.Blocks.size());
    for (const Map_Block& b : Shown.Blocks) {
        double left = X_Of(b.Bytes.First);
        double right = X_Of(b.Bytes.End());
        if (right - left < Min_Bar_Width) {
            left -= (Min_Bar_Width - (right - left)) / 2;
            right = left + Min_Bar_Width;
        }
        const bool up = b.Kind == Rules_Table::Kind::Uplink;
        const double lane = up ? up_lane : down_lane;
        // Lane 0 lies next to the axis: uplinks grow upwards, downlinks downwards.
        const double top = up ? axis_top - (b.Lane + 1) * lane : Axis_Band.bottom() + b.Lane * lane;
        Rects.append(QRectF(left, top + 0.5, right - left, std::max(lane - 1, 1.0)));
    }
}

int Rules_Map_View::Block_At(const QPointF& point) const
{
    for (int i = int(Rects.size()) - 1; i >= 0; --i) {
        QRectF hit = Rects[i];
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
    Lay_Out();
}

bool Rules_Map_View::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int i = Block_At(help->pos());
    if (i < 0)
        QToolTip::showText(help->globalPos(), State.Text(Map_Text::Title), this);
    else
        QToolTip::showText(help->globalPos(), Map_Block_Hint(Shown.Blocks[i], State.Texts), this,
                           Rects[i].toAlignedRect());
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
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.fillRect(Plot, Plot_Colour);

    // The bytes past the data area, and its end.
    const double end_x = X_Of(Data_Area_Bytes);
    p.fillRect(QRectF(QPointF(end_x, Plot.top()), Plot.bottomRight()), Beyond_Colour);

    // The axis with a number every 256 bytes.
    QFont small = font();
    small.setPointSizeF(std::max(small.pointSizeF() - 1, 6.0));
    p.setFont(small);
    p.setPen(Axis_Colour);
    const double axis_y = Axis_Band.center().y();
    p.drawLine(QPointF(Plot.left(), axis_y), QPointF(Plot.right(), axis_y));
    const QFontMetricsF small_metrics(small);
    double last_label_right = -1e9;
    for (qint64 byte = 0; byte <= Shown.Axis_End; byte += Tick_Step) {
        const double x = X_Of(byte);
        p.drawLine(QPointF(x, axis_y - 2), QPointF(x, axis_y + 2));
        const QString number = QString::number(byte);
        const double w = small_metrics.horizontalAdvance(number);
        if (x + 2 > last_label_right && x + 2 + w <= Plot.right()) {
            p.drawText(QPointF(x + 2, Axis_Band.bottom() - 1), number);
            last_label_right = x + 2 + w + 4;
        }
    }
    p.setPen(QPen(End_Colour, 1, Qt::DashLine));
    p.drawLine(QPointF(end_x, Plot.top()), QPointF(end_x, Plot.bottom()));

    // The bars, their shared parts, the parts past the end and the names that fit.
    p.setFont(font());
    const QFontMetrics metrics(font());
    int current = -1;
    for (int i = 0; i < Shown.Blocks.size(); ++i) {
        const Map_Block& b = Shown.Blocks[i];
        const QRectF& r = Rects[i];
        const QColor colour = !b.Enabled                            ? Disabled_Colour
                              : b.Kind == Rules_Table::Kind::Uplink ? Uplink_Colour
                                                                    : Downlink_Colour;
        p.fillRect(r, colour);
        for (const Byte_Range& s : b.Shared)
            p.fillRect(QRectF(QPointF(X_Of(s.First), r.top()), QPointF(X_Of(s.End()), r.bottom())),
                       Shared_Colour);
        if (b.Past_End)
            p.fillRect(QRectF(QPointF(std::max(end_x, r.left()), r.top()), r.bottomRight()),
                       QBrush(Past_End_Colour, Qt::BDiagPattern));
        if (r.height() >= Label_Lane_Height) {
            // A name is drawn only where at least the rule number fits.
            const QString label = metrics.elidedText(Labels[i], Qt::ElideRight, int(r.width()) - 3);
            if (label.startsWith(Numbers[i])) {
                p.setPen(Label_Colour);
                p.drawText(r.adjusted(2, 0, -1, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
            }
        }
        if (Current_Row > 0 && b.Kind == Current_Kind && b.Row == Current_Row)
            current = i;
    }
    if (current >= 0) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(Rects[current].adjusted(-1, -1, 1, 1));
    }
}
