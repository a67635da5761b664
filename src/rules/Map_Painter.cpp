/*
 * Lays out and paints the data-area map. Lay_Out_Map turns the map into a Map_Drawing: plot, axis
 * band, legend band and one bar rectangle per block in the order of map.Blocks. Lay_Out_Axis and
 * Lay_Out_Legend place axis numbers and legend entries from font metrics, and Paint_Map draws
 * everything. The legend line count given to Lay_Out_Map comes from Legend_Line_Count, and
 * Paint_Map needs the drawing made from the same map, since it indexes Rects by block; every x
 * position goes through X_Of and the zoomed byte view.
 */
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
constexpr double Axis_Number_Gap = 6;    // at least this between two numbers of the axis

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

// Only a hatch pattern, painted over a fill so the bar or the white swatch shows through.
QBrush Refused_Brush()
{
    return QBrush(Refused_Colour, Qt::BDiagPattern);
}

// The axis with its numbers and ticks, and the last start byte marked.
void Paint_Axis(QPainter& p, const Map_Drawing& d, const QFont& font)
{
    const QFont small = Axis_Font(font);
    p.setFont(small);
    p.setPen(Axis_Colour);
    const double axis_y = d.Axis_Band.center().y();
    p.drawLine(QPointF(d.Plot.left(), axis_y), QPointF(d.Plot.right(), axis_y));
    for (const Axis_Label& label : Lay_Out_Axis(d, QFontMetricsF(small, p.device()))) {
        const double x = d.X_Of(label.Byte);
        p.drawLine(QPointF(x, axis_y - 2), QPointF(x, axis_y + 2));
        // The number sits just right of its tick, its baseline one pixel above the band's bottom.
        p.drawText(QPointF(label.Rect.left(), d.Axis_Band.bottom() - 1), label.Text);
    }
    const double last_start_x = d.X_Of(Data_Area_Bytes);
    // A zoomed view can leave the last start byte off the plot; the dashed marker is drawn only
    // inside it.
    if (last_start_x >= d.Plot.left() && last_start_x <= d.Plot.right()) {
        p.setPen(QPen(Last_Start_Colour, 1, Qt::DashLine));
        p.drawLine(QPointF(last_start_x, d.Plot.top()), QPointF(last_start_x, d.Plot.bottom()));
    }
}

void Paint_Legend(QPainter& p, const Map_Drawing& d, const QList<Map_Legend_Entry>& legend,
                  const QFont& font)
{
    p.setFont(font);
    const QList<Legend_Place> places = Lay_Out_Legend(d, legend, QFontMetricsF(font, p.device()));
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QRectF& swatch = places[i].Swatch;
        // Lay_Out_Legend gives one place per entry in the same order, so places[i] belongs to
        // legend[i].
        switch (legend[i].Kind) {
        case Map_Legend_Kind::Uplink:
            p.fillRect(swatch, Uplink_Colour);
            break;
        case Map_Legend_Kind::Downlink:
            p.fillRect(swatch, Downlink_Colour);
            break;
        case Map_Legend_Kind::Disabled:
            p.fillRect(swatch, Disabled_Colour);
            break;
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

// Linear from the view to the plot: with the plot from x 10, 200 wide, and a view of bytes 0 to
// 100, byte 25 lies at 60. Bytes outside the view land outside the plot; an empty view divides by
// 1.
double Map_Drawing::X_Of(qint64 byte) const
{
    return Plot.left() + Plot.width() * double(byte - View_First) /
                             double(std::max<qint64>(View_End - View_First, 1));
}

QFont Axis_Font(const QFont& font)
{
    // One step smaller than the labels, in the unit the font is given in: a font sized in pixels
    // (the report's, drawn on a page of another resolution) stays so.
    QFont small = font;
    // Pixel size 9 becomes 8 and point size 10 becomes 9; pixel sizes stop at 8 and point sizes at
    // 6.
    if (small.pixelSize() > 0)
        small.setPixelSize(std::max(small.pixelSize() - 1, Smallest_Axis_Pixels));
    else
        small.setPointSizeF(std::max(small.pointSizeF() - 1, Smallest_Axis_Points));
    return small;
}

QList<Axis_Label> Lay_Out_Axis(const Map_Drawing& d, const QFontMetricsF& metrics)
{
    QList<Axis_Label> labels;
    const auto width_of = [&metrics](const QString& t) { return metrics.horizontalAdvance(t); };
    const qint64 span = std::max<qint64>(d.View_End - d.View_First, 1);
    const double per_byte = d.Plot.width() / double(span);
    // The view's end, at the plot's right, when it fits at all.
    const QString end_number = QString::number(d.View_End);
    const double end_left = d.Plot.right() - width_of(end_number) - 1;
    // When the end number does not fit, end_left lies left of the plot and the test below rejects
    // every other number too, leaving the axis without numbers.
    if (end_left >= d.Plot.left())
        labels.append(
            {d.View_End, end_number,
             QRectF(end_left, d.Axis_Band.top(), width_of(end_number), d.Axis_Band.height())});
    // A step that leaves room for the widest number and a gap between any two.
    const double room = width_of(end_number) + 2 + Axis_Number_Gap;
    qint64 step = 1;
    // Powers of two: with room 28 and 0.5 pixels per byte the step doubles to 64. The cap ends the
    // loop when per_byte is 0, as for a plot of no width.
    while (double(step) * per_byte < room && step < (qint64(1) << 60))
        step *= 2;
    // Far enough left that the first number never fails the gap test.
    double last_right = d.Plot.left() - Axis_Number_Gap - 1;
    // The first number is View_First rounded up to the step, so View_First 100 with step 64 starts
    // at 128. A number crowding the previous one or the end number, or spilling past the plot, is
    // skipped, and later ones can still appear.
    for (qint64 byte = (d.View_First + step - 1) / step * step; byte < d.View_End; byte += step) {
        const QString number = QString::number(byte);
        const double left = d.X_Of(byte) + 2;
        const double right = left + width_of(number);
        if (left < last_right + Axis_Number_Gap || right + Axis_Number_Gap > end_left ||
            right > d.Plot.right())
            continue;
        labels.append(
            {byte, number, QRectF(left, d.Axis_Band.top(), right - left, d.Axis_Band.height())});
        last_right = right;
    }
    return labels;
}

// Wraps as Lay_Out_Legend does, without its line cap; an entry starts a new line only when the
// line already holds one, so an entry wider than width gets its own line and the count is at least
// 1.
int Legend_Line_Count(const QList<Map_Legend_Entry>& legend, const QFontMetricsF& metrics,
                      double width)
{
    int lines = 1;
    double x = 0;
    for (const Map_Legend_Entry& entry : legend) {
        const double w = Legend_Swatch + Legend_Gap + metrics.horizontalAdvance(entry.Text) + 1;
        if (x > 0 && x + w > width) {
            ++lines;
            x = 0;
        }
        x += w + Legend_Spacing;
    }
    return lines;
}

Map_Drawing Lay_Out_Map(const Data_Area_Map& map, const QRectF& area, double font_height,
                        int legend_lines, Byte_Range view)
{
    Map_Drawing d;
    d.Area = area;
    d.Axis_End = map.Axis_End;
    // The view is clamped into the axis: with Axis_End 100, view (120,10) becomes bytes 99 to 100;
    // a Count of 0 runs to the axis end, and an empty view falls back to the whole axis.
    d.View_First = std::clamp<qint64>(view.First, 0, std::max<qint64>(map.Axis_End - 1, 0));
    d.View_End = view.Count > 0 ? std::min(view.End(), map.Axis_End) : map.Axis_End;
    if (d.View_End <= d.View_First) {
        d.View_First = 0;
        d.View_End = map.Axis_End;
    }
    // At least one line, so the line height in Lay_Out_Legend never divides by 0.
    d.Legend_Lines = std::max(legend_lines, 1);
    const QRectF inside = area.adjusted(Margin, Margin, -Margin, -Margin);
    const double legend_height = d.Legend_Lines * (std::max(font_height, Legend_Swatch) + 2);
    d.Legend_Band =
        QRectF(inside.left(), inside.bottom() - legend_height, inside.width(), legend_height);
    d.Plot = QRectF(inside.topLeft(), QPointF(inside.right(), d.Legend_Band.top() - 2));
    // The two tables share the height by their number of lanes; each has room for one at least.
    const double up_lanes = std::max(map.Uplink_Lanes, 1);
    const double down_lanes = std::max(map.Downlink_Lanes, 1);
    const double lanes_height = std::max(d.Plot.height() - Axis_Height, 2.0);
    // Height is split by lane count: with 100 pixels, 3 uplink lanes and 1 downlink lane, uplinks
    // get 75 and downlinks 25, but each lane is capped at 14, so bars hug the axis and the rest
    // stays empty.
    const double up_height = lanes_height * up_lanes / (up_lanes + down_lanes);
    const double up_lane = std::min(Max_Lane_Height, up_height / up_lanes);
    const double down_lane = std::min(Max_Lane_Height, (lanes_height - up_height) / down_lanes);
    const double axis_top = d.Plot.top() + up_height;
    d.Axis_Band = QRectF(d.Plot.left(), axis_top, d.Plot.width(), Axis_Height);

    d.Rects.reserve(map.Blocks.size());
    for (const Map_Block& b : map.Blocks) {
        double left = d.X_Of(b.Bytes.First);
        double right = d.X_Of(b.Bytes.End());
        // A block narrower than Min_Bar_Width, such as one of no bytes, is widened about its
        // centre so it stays visible.
        if (right - left < Min_Bar_Width) {
            left -= (Min_Bar_Width - (right - left)) / 2;
            right = left + Min_Bar_Width;
        }
        const bool up = b.Kind == Rules_Table::Kind::Uplink;
        const double lane = up ? up_lane : down_lane;
        // Lane 0 lies next to the axis: uplinks grow upwards, downlinks downwards.
        const double top =
            up ? axis_top - (b.Lane + 1) * lane : d.Axis_Band.bottom() + b.Lane * lane;
        // Half a pixel down and one pixel short of the lane, leaving a gap between neighbouring
        // lanes; never under 1 pixel high.
        d.Rects.append(QRectF(left, top + 0.5, right - left, std::max(lane - 1, 1.0)));
    }
    return d;
}

// Moves to a new line only while lines remain, so entries beyond Legend_Lines stay on the last
// line and may run past the band's right edge.
QList<Legend_Place> Lay_Out_Legend(const Map_Drawing& d, const QList<Map_Legend_Entry>& legend,
                                   const QFontMetricsF& metrics)
{
    QList<Legend_Place> places;
    const double line_height = d.Legend_Band.height() / d.Legend_Lines;
    int line = 0;
    double x = d.Legend_Band.left();
    for (const Map_Legend_Entry& entry : legend) {
        const double width = metrics.horizontalAdvance(entry.Text) + 1;
        if (x > d.Legend_Band.left() && line + 1 < d.Legend_Lines &&
            x + Legend_Swatch + Legend_Gap + width > d.Legend_Band.right()) {
            ++line;
            x = d.Legend_Band.left();
        }
        const double top = d.Legend_Band.top() + line * line_height;
        const double middle = top + line_height / 2;
        Legend_Place place;
        place.Swatch = QRectF(x, middle - Legend_Swatch / 2, Legend_Swatch, Legend_Swatch);
        x += Legend_Swatch + Legend_Gap;
        place.Text = QRectF(x, top, width, line_height);
        x += width + Legend_Spacing;
        places.append(place);
    }
    return places;
}

// Paints in layers: background, white plot, shading above the last start byte, axis and legend,
// then the clipped bars, each with its shared parts over its colour, the hatch over both and the
// name last. current indexes map.Blocks; a negative or out-of-range value outlines no bar.
void Paint_Map(QPainter& p, const Data_Area_Map& map, const Map_Drawing& d,
               const QList<Map_Legend_Entry>& legend, const QFont& font, const QColor& background,
               int current)
{
    p.fillRect(d.Area, background);
    p.fillRect(d.Plot, Plot_Colour);

    // The bytes above the last start byte.
    const double last_start_x = std::max(d.X_Of(Data_Area_Bytes), d.Plot.left());
    if (last_start_x < d.Plot.right())
        p.fillRect(QRectF(QPointF(last_start_x, d.Plot.top()), d.Plot.bottomRight()),
                   Above_Last_Start_Colour);
    Paint_Axis(p, d, font);
    Paint_Legend(p, d, legend, font);

    // The bars, their shared parts, the refused ones hatched and the names that fit; a view
    // zoomed into a part of the axis cuts the bars at the plot's edges.
    p.save();
    p.setClipRect(d.Plot.adjusted(-1, -1, 1, 1));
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
            // Three pixels fewer than the bar, for the text's inset of 2 on the left and 1 on the
            // right.
            const QString label =
                metrics.elidedText(number + u' ' + b.Mnemonic, Qt::ElideRight, int(r.width()) - 3);
            // If elision cuts into the number, as "12 Flow" shrinking to "1…", the label is
            // dropped rather than show a wrong rule number.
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
    p.restore();
}
