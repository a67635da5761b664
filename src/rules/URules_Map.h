#pragma once
// The map of the data area beside the rules tables, drawn by Paint_Map with its legend in the
// language in use. The hint over a bar gives its numbers; a click on a bar reports its rule. The
// mouse wheel zooms the axis in around the byte under the mouse, and out again to the whole axis.

#include "rules/Data_Area_Map.h"
#include "rules/Map_Painter.h"

#include <QList>
#include <QRectF>
#include <QWidget>

struct Program_Texts;

class Rules_Map_View : public QWidget {
    Q_OBJECT
public:
    explicit Rules_Map_View(const Program_Texts& texts, QWidget* parent = nullptr);

    // Shows a map built by Build_Data_Area_Map; the marked rule stays marked while its bar is on
    // the map.
    void Set_Map(Data_Area_Map map);
    const Data_Area_Map& Map() const { return Shown; }

    // Marks the bar of a rule (the table's current row, say); row 0 marks none.
    void Set_Current(Rules_Table::Kind kind, int row);

    // The index in Map().Blocks of the bar under point (widget coordinates), or -1; and the
    // rectangle of a bar as drawn.
    int Block_At(const QPointF& point) const;
    QRectF Block_Rect(int index) const { return Drawing.Rects.value(index); }
    // The map as laid out for the widget's size: its axis, plot and legend band.
    const Map_Drawing& Layout() const { return Drawing; }

    // The bytes the plot shows; a Count of 0 is the whole axis.
    Byte_Range View() const { return Shown_Bytes; }
    // Zooms by steps of the wheel (positive: in) around the byte at x (widget coordinates).
    void Zoom(int steps, double x);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A bar was clicked: the table of its rule and the rule's table row (rule number + 1).
    void Rule_Clicked(Rules_Table::Kind kind, int row);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Lay_Out();

    const Program_Texts& Texts_Used;
    Data_Area_Map Shown;
    Map_Drawing Drawing; // the bars placed for the widget's size
    Byte_Range Shown_Bytes;
    Rules_Table::Kind Current_Kind = Rules_Table::Kind::Uplink;
    int Current_Row = 0;
};
