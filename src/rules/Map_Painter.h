#pragma once
// The drawing of the data-area map, shared by the map beside the rules tables and the
// commissioning report: one axis of byte positions, the uplink blocks stacked above it and the
// downlink blocks below, the parts that enabled blocks share in red, the bytes above the last
// start byte shaded, the blocks the rules check refuses hatched, and a legend under it all. It
// draws on any painter, a widget's or a PDF page's.

#include "rules/Data_Area_Map.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRectF>

class QPainter;

// Where the map lies in its rectangle.
struct Map_Drawing {
    QRectF Area;         // the whole rectangle
    QRectF Plot;         // where the bytes 0 .. Axis_End run
    QRectF Axis_Band;    // the axis with its byte numbers
    QRectF Legend_Band;  // the legend, under the plot
    QList<QRectF> Rects; // one per block of the map, in its order
    qint64 Axis_End = Data_Area_Bytes;
    // The bytes the plot shows, View_First .. View_End: the whole axis, or a part zoomed into.
    qint64 View_First = 0;
    qint64 View_End = Data_Area_Bytes;
    int Legend_Lines = 1;

    // The x of a byte position on the axis; outside the plot for a byte outside the view.
    double X_Of(qint64 byte) const;
};

// Lays the map out in area; the legend takes legend_lines lines of font_height at its bottom.
// view: the bytes the plot shows (a Count of 0: the whole axis), kept within the axis.
Map_Drawing Lay_Out_Map(const Data_Area_Map& map, const QRectF& area, double font_height,
                        int legend_lines = 1, Byte_Range view = {});

// The lines the legend's entries take side by side in width, measured with metrics.
int Legend_Line_Count(const QList<Map_Legend_Entry>& legend, const QFontMetricsF& metrics,
                      double width);

// The byte numbers under the axis and where they are drawn: the view's end at the right and
// numbers at a step of a power of two, wide enough that no two numbers touch; none runs past
// the plot.
struct Axis_Label {
    qint64 Byte = 0;
    QString Text;
    QRectF Rect;
};
QList<Axis_Label> Lay_Out_Axis(const Map_Drawing& drawing, const QFontMetricsF& metrics);
// The font of those numbers: one step smaller than font, never below a readable size.
QFont Axis_Font(const QFont& font);

// Where the legend's entries lie in the drawing's legend band: for each entry, its swatch and
// then its text, measured with metrics (those of the painter's device); an entry that would run
// past the band's right starts the next of its lines.
struct Legend_Place {
    QRectF Swatch;
    QRectF Text;
};
QList<Legend_Place> Lay_Out_Legend(const Map_Drawing& drawing,
                                   const QList<Map_Legend_Entry>& legend,
                                   const QFontMetricsF& metrics);

// Paints the map as drawing lays it out: the area filled with background, texts in font, the
// legend's entries, the bar of block current (an index of map.Blocks, or -1) outlined.
void Paint_Map(QPainter& p, const Data_Area_Map& map, const Map_Drawing& drawing,
               const QList<Map_Legend_Entry>& legend, const QFont& font, const QColor& background,
               int current = -1);
