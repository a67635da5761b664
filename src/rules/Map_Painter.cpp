#include "rules/Map_Painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double Margin = 6;
constexpr double Axis_Height = 14;
constexpr double Max_Lane_Height = 14;
constexpr double Min_Bar_Width = 2;
constexpr double Label_Lane_Height = 11; // lanes at least this high carry the rule's name
constexpr qint64 Tick_Step = 256;

constexpr double Legend_Swatch = 10;
constexpr double Legend_Gap = 4;      // from a swatch to its text
constexpr double Legend_Spacing = 14; // from a text to the next swatch

const QColor Plot_Colour(255, 255, 255);
// The bytes above the last start byte: accepted, shown apart.
const QColor Above_Last_Start_Colour(234, 238, 244);
const QColor Last_Start_Colour(120, 130, 150);
const QColor Axis_Colour(90, 90, 90);
const QColor Uplink_Colour(110, 170, 225);
const QColor Downlink_Colour(215, 140, 200);
const QColor Disabled_Colour(215, 215, 215);
const QColor Shared_Colour(230, 40, 40);
const QColor Refused_Colour(150, 0, 0);
const QColor Label_Colour(20, 20, 20);
constexpr double Smallest_Axis_Points = 6.0;
constexpr int Smallest_Axis_Pixels = 8; // 6 points on a screen of 96 dots per inch

QBrush Refused_Brush()
{
    return QBrush(Refused_Colour, Qt::BDiagPattern);
}

// The axis with a number every 256 bytes and at its end, and the last start byte marked.
void Paint_Axis(QPainter& p, const Map_Drawing& d, const QFont& font)
{
    // One step smaller than the labels, in the unit the font is given in: a font sized in pixels
    // (the report's, drawn on a page of another resolution) stays so.
    QFont small = font;
    if (small.pixelSize() > 0)
        small.setPixelSize(std::max(small.pixelSize() - 1, Smallest_Axis_Pixels));
    else
        small.setPointSizeF(std::max(small.pointSizeF() - 1, Smallest_Axis_Points));
    p.setFont(small);
    p.setPen(Axis_Colour);
    const double axis_y = d.Axis_Band.center().y();
    p.drawLine(QPointF(d.Plot.left(), axis_y), QPointF(d.Plot.right(), axis_y));
    const QFontMetricsF small_metrics(small, p.device());
    // The axis's end is numbered at its right, left of it; the ticks' numbers stop short of it.
    const QString end_number = QString::number(d.Axis_End);
    const double end_label_left = d.Plot.right() - small_metrics.horizontalAdvance(end_number) - 1;
    p.drawText(QPointF(end_label_left, d.Axis_Band.bottom() - 1), end_number);
    double last_label_right = -1e9;
    for (qint64 byte = 0; byte <= d.Axis_End; byte += Tick_Step) {
        const double x = d.X_Of(byte);
        p.drawLine(QPointF(x, axis_y - 2), QPointF(x, axis_y + 2));
        const QString number = QString::number(byte);
        const double w = small_metrics.horizontalAdvance(number);
        if (x + 2 > last_label_right && x + 2 + w + 4 <= end_label_left) {
            p.drawText(QPointF(x + 2, d.Axis_Band.bottom() - 1), number);
            last_label_right = x + 2 + w + 4;
        }
    }
    const double last_start_x = d.X_Of(Data_Area_Bytes);
    p.setPen(QPen(Last_Start_Colour, 1, Qt::DashLine));
    p.drawLine(QPointF(last_start_x, d.Plot.top()), QPointF(last_start_x, d.Plot.bottom()));
}

void Paint_Legend(QPainter& p, const Map_Drawing& d, const QList<Map_Legend_Entry>& legend,
                  const QFont& font)
{
    p.setFont(font);
    const QList<Legend_Place> places = Lay_Out_Legend(d, legend, QFontMetricsF(font, p.device()));
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QRectF& swatch = places[i].Swatch;
        switch (legend[i].Kind) {
        case Map_Legend_Kind::Above_Last_Start:
            p.fillRect(swatch, Above_Last_Start_Colour);
            break;
        case Map_Legend_Kind::Shared:
            p.fillRect(swatch, Shared_Colour);
            break;
        case Map_Legend_Kind::Refused:
            p.fillRect(swatch, Plot_Colour);
            p.fillRect(swatch, Refused_Brush());
            break;
        }
        p.setPen(Axis_Colour);
        p.setBrush(Qt::NoBrush);
        p.drawRect(swatch);
        p.setPen(Label_Colour);
        p.drawText(places[i].Text, Qt::AlignVCenter | Qt::AlignLeft, legend[i].Text);
    }
}

} // namespace

double Map_Drawing::X_Of(qint64 byte) const
{
    return Plot.left() + Plot.width() * double(byte) / double(std::max<qint64>(Axis_End, 1));
}

Map_Drawing Lay_Out_Map(const Data_Area_Map& map, const QRectF& area, double font_height)
{
    Map_Drawing d;
    d.Area = area;
    d.Axis_End = map.Axis_End;
    const QRectF inside = area.adjusted(Margin, Margin, -Margin, -Margin);
    const double legend_height = std::max(font_height, Legend_Swatch) + 2;
    d.Legend_Band =
        QRectF(inside.left(), inside.bottom() - legend_height, inside.width(), legend_height);
    d.Plot = QRectF(inside.topLeft(), QPointF(inside.right(), d.Legend_Band.top() - 2));
    // The two tables share the height by their number of lanes; each has room for one at least.
    const double up_lanes = std::max(map.Uplink_Lanes, 1);
    const double down_lanes = std::max(map.Downlink_Lanes, 1);
    const double lanes_height = std::max(d.Plot.height() - Axis_Height, 2.0);
    const double up_height = lanes_height * up_lanes / (up_lanes + down_lanes);
    const double up_lane = std::min(Max_Lane_Height, up_height / up_lanes);
    const double down_lane = std::min(Max_Lane_Height, (lanes_height - up_height) / down_lanes);
    const double axis_top = d.Plot.top() + up_height;
    d.Axis_Band = QRectF(d.Plot.left(), axis_top, d.Plot.width(), Axis_Height);

    d.Rects.reserve(map.Blocks.size());
    for (const Map_Block& b : map.Blocks) {
        double left = d.X_Of(b.Bytes.First);
        double right = d.X_Of(b.Bytes.End());
        if (right - left < Min_Bar_Width) {
            left -= (Min_Bar_Width - (right - left)) / 2;
            right = left + Min_Bar_Width;
        }
        const bool up = b.Kind == Rules_Table::Kind::Uplink;
        const double lane = up ? up_lane : down_lane;
        // Lane 0 lies next to the axis: uplinks grow upwards, downlinks downwards.
        const double top =
            up ? axis_top - (b.Lane + 1) * lane : d.Axis_Band.bottom() + b.Lane * lane;
        d.Rects.append(QRectF(left, top + 0.5, right - left, std::max(lane - 1, 1.0)));
    }
    return d;
}

QList<Legend_Place> Lay_Out_Legend(const Map_Drawing& d, const QList<Map_Legend_Entry>& legend,
                                   const QFontMetricsF& metrics)
{
    QList<Legend_Place> places;
    const double middle = d.Legend_Band.center().y();
    double x = d.Legend_Band.left();
    for (const Map_Legend_Entry& entry : legend) {
        Legend_Place place;
        place.Swatch = QRectF(x, middle - Legend_Swatch / 2, Legend_Swatch, Legend_Swatch);
        x += Legend_Swatch + Legend_Gap;
        const double width = metrics.horizontalAdvance(entry.Text) + 1;
        place.Text = QRectF(x, d.Legend_Band.top(), width, d.Legend_Band.height());
        x += width + Legend_Spacing;
        places.append(place);
    }
    return places;
}

void Paint_Map(QPainter& p, const Data_Area_Map& map, const Map_Drawing& d,
               const QList<Map_Legend_Entry>& legend, const QFont& font, const QColor& background,
               int current)
{
    p.fillRect(d.Area, background);
    p.fillRect(d.Plot, Plot_Colour);

    // The bytes above the last start byte.
    const double last_start_x = d.X_Of(Data_Area_Bytes);
    p.fillRect(QRectF(QPointF(last_start_x, d.Plot.top()), d.Plot.bottomRight()),
               Above_Last_Start_Colour);
    Paint_Axis(p, d, font);
    Paint_Legend(p, d, legend, font);

    // The bars, their shared parts, the refused ones hatched and the names that fit.
    p.setFont(font);
    const QFontMetrics metrics(font, p.device());
    for (qsizetype i = 0; i < map.Blocks.size(); ++i) {
        const Map_Block& b = map.Blocks[i];
        const QRectF& r = d.Rects[i];
        const QColor colour = !b.Enabled                            ? Disabled_Colour
                              : b.Kind == Rules_Table::Kind::Uplink ? Uplink_Colour
                                                                    : Downlink_Colour;
        p.fillRect(r, colour);
        for (const Byte_Range& s : b.Shared)
            p.fillRect(
                QRectF(QPointF(d.X_Of(s.First), r.top()), QPointF(d.X_Of(s.End()), r.bottom())),
                Shared_Colour);
        if (b.Refused())
            p.fillRect(r, Refused_Brush());
        if (r.height() >= Label_Lane_Height) {
            // A name is drawn only where at least the rule number fits.
            const QString number = QString::number(b.Row - 1);
            const QString label =
                metrics.elidedText(number + u' ' + b.Mnemonic, Qt::ElideRight, int(r.width()) - 3);
            if (label.startsWith(number)) {
                p.setPen(Label_Colour);
                p.drawText(r.adjusted(2, 0, -1, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
            }
        }
    }
    if (current >= 0 && current < d.Rects.size()) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(d.Rects[current].adjusted(-1, -1, 1, 1));
    }
}
