#pragma once
// The drawing of the data-area map, shared by the map beside the rules tables and the
// commissioning report: one axis of byte positions, the uplink blocks stacked above it and the
// downlink blocks below, the parts that enabled blocks share in red, the data area's end marked
// and the bytes past it hatched. It draws on any painter, a widget's or a PDF page's.

#include "rules/Data_Area_Map.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>

class QPainter;

// Where the map lies in its rectangle.
struct Map_Drawing {
    QRectF Area;         // the whole rectangle
    QRectF Plot;         // where the bytes 0 .. Axis_End run
    QRectF Axis_Band;    // the axis with its byte numbers
    QList<QRectF> Rects; // one per block of the map, in its order
    qint64 Axis_End = Data_Area_Bytes;

    // The x of a byte position on the axis.
    double X_Of(qint64 byte) const;
};

// Lays the map out in area.
Map_Drawing Lay_Out_Map(const Data_Area_Map& map, const QRectF& area);

// Paints the map as drawing lays it out: the area filled with background, texts in font, the
// bar of block current (an index of map.Blocks, or -1) outlined.
void Paint_Map(QPainter& p, const Data_Area_Map& map, const Map_Drawing& drawing, const QFont& font,
               const QColor& background, int current = -1);
