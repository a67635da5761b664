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

    // The x of a byte position on the axis.
    double X_Of(qint64 byte) const;
};

// Lays the map out in area; the legend takes one line of font_height at its bottom.
Map_Drawing Lay_Out_Map(const Data_Area_Map& map, const QRectF& area, double font_height);

// Where the legend's entries lie in the drawing's legend band: for each entry, its swatch and
// then its text, measured with metrics (those of the painter's device).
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
