#include "Rules_Fixture.h"
#include "Temp_Program.h"
#include "rules/Map_Texts.h"
#include "rules/URules_Map.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

Q_DECLARE_METATYPE(Rules_Table::Kind)

namespace {

// Uplink 0: bytes 0-199, of which 100-199 shared with uplink 1; downlink 0 reaches above the last
// start byte; uplink 2 has no bytes. The payload size allows Num. Byte up to 240.
const QStringList Uplink_Rules = {"Y|0|200||||||Boiler", "Y|100|100||||||Pump",
                                  "Y|800|0||||||Empty"};
const QStringList Downlink_Rules = {"Y|1500|100||Setpoint"};

struct Map_Fixture {
    Temp_Program Fx;
    Rules_Map_View View{*Fx.State};
    QSignalSpy Clicks{&View, &Rules_Map_View::Rule_Clicked};

    Map_Fixture()
    {
        View.Set_Map(
            Build_Data_Area_Map(Uplink_Table(Uplink_Rules), Downlink_Table(Downlink_Rules), 242));
        View.resize(1200, 120);
        View.show();
    }

    QPoint Centre_Of(int block) const { return View.Block_Rect(block).center().toPoint(); }

    // The hint the view shows for a mouse resting at point.
    QString Hint_At(const QPoint& point)
    {
        QHelpEvent help(QEvent::ToolTip, point, View.mapToGlobal(point));
        QApplication::sendEvent(&View, &help);
        return QToolTip::text();
    }
};

} // namespace

class Test_Rules_Map_View : public QObject {
    Q_OBJECT

private slots:
    void Click_Reports_The_Rule_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<Rules_Table::Kind>("kind");
        QTest::addColumn<int>("row");
        QTest::newRow("uplink 1") << 1 << Rules_Table::Kind::Uplink << 2;
        QTest::newRow("bar of no bytes") << 2 << Rules_Table::Kind::Uplink << 3;
        QTest::newRow("downlink 0") << 3 << Rules_Table::Kind::Downlink << 1;
    }
    void Click_Reports_The_Rule()
    {
        QFETCH(int, block);
        QFETCH(Rules_Table::Kind, kind);
        QFETCH(int, row);
        Map_Fixture map;
        QTest::mouseClick(&map.View, Qt::LeftButton, {}, map.Centre_Of(block));
        QCOMPARE(map.Clicks.size(), 1);
        QCOMPARE(map.Clicks[0][0].value<Rules_Table::Kind>(), kind);
        QCOMPARE(map.Clicks[0][1].toInt(), row);

        // The same bar after the view changed its size.
        map.View.resize(400, 90);
        QTest::mouseClick(&map.View, Qt::LeftButton, {}, map.Centre_Of(block));
        QCOMPARE(map.Clicks.size(), 2);
        QCOMPARE(map.Clicks[1][1].toInt(), row);
    }

    void Clicks_Beside_The_Bars_Report_Nothing()
    {
        Map_Fixture map;
        const QRectF up = map.View.Block_Rect(0);
        const QRectF down = map.View.Block_Rect(3);
        QTest::mouseClick(&map.View, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(&map.View, Qt::LeftButton, {},
                          QPointF(up.center().x(), down.bottom() + 3).toPoint());
        QTest::mouseClick(&map.View, Qt::RightButton, {}, map.Centre_Of(0));
        QCOMPARE(map.Clicks.size(), 0);
    }

    // Uplinks above the axis and downlinks below; blocks that share bytes in separate lanes.
    void Bars_Do_Not_Cover_Each_Other()
    {
        Map_Fixture map;
        const QRectF up0 = map.View.Block_Rect(0);
        const QRectF up1 = map.View.Block_Rect(1);
        const QRectF down0 = map.View.Block_Rect(3);
        QVERIFY(!up0.intersects(up1));
        QVERIFY(up0.bottom() < down0.top() && up1.bottom() < down0.top());
        QVERIFY(up1.left() > up0.left() && qAbs(up1.right() - up0.right()) < 0.01);
    }

    void Hover_Shows_The_Numbers()
    {
        Map_Fixture map;
        QCOMPARE(map.Hint_At(map.Centre_Of(1)),
                 QStringLiteral("LoRaWAN Uplink 1 - Pump\nStart Byte: 100   Num. Byte: 100\n"
                                "Shares bytes with other enabled blocks: 1 (100-199)"));
        QCOMPARE(map.Hint_At(map.Centre_Of(3)),
                 QStringLiteral("LoRaWAN Downlink 0 - Setpoint\nStart Byte: 1500   Num. Byte: 100\n"
                                "Above the last start byte (1536), up to byte 1599"));
        QCOMPARE(map.Hint_At(QPoint(2, 2)), map.Fx.State->Text(Map_Text::Title));
    }

    // The shared part of a bar is drawn in red, the rest in the table's colour.
    void Shared_Bytes_Are_Marked()
    {
        Map_Fixture map;
        const QImage image = map.View.grab().toImage();
        const QRectF up0 = map.View.Block_Rect(0);
        const int y = int(up0.center().y());
        // Beyond the rule's name, which is drawn at the bar's left.
        const QColor alone = image.pixelColor(int(up0.left() + up0.width() * 0.48), y);
        const QColor shared = image.pixelColor(int(up0.left() + up0.width() * 0.75), y);
        QCOMPARE(shared, QColor(230, 40, 40));
        QVERIFY(alone != shared);
        QCOMPARE(alone, QColor(110, 170, 225));
    }

    // The axis runs to the end of the longest block the rules accept (1536 + 240); the bytes above
    // the last start byte are shaded as the legend's first entry shows, the shared bytes as its
    // second; the legend lies under the bars and within the view.
    void Axis_And_Legend()
    {
        Map_Fixture map;
        const Map_Drawing& d = map.View.Layout();
        QCOMPARE(d.Axis_End, qint64(1776));
        const QImage image = map.View.grab().toImage();
        const int y = int(d.Plot.top() + 2); // above every bar
        const QColor plot = image.pixelColor(int(d.X_Of(1000)), y);
        const QColor above = image.pixelColor(int(d.X_Of(1700)), y);
        QCOMPARE(plot, QColor(Qt::white));
        QVERIFY(above != plot);
        QCOMPARE(image.pixelColor(int(d.X_Of(1535)) - 1, y), plot);

        const QList<Map_Legend_Entry> legend = Map_Legend(map.View.Map(), map.Fx.State->Texts);
        QCOMPARE(legend.size(), 4);
        QCOMPARE(legend[0].Text, QStringLiteral("uplink rule"));
        QCOMPARE(legend[1].Text, QStringLiteral("downlink rule"));
        QCOMPARE(legend[2].Text, QStringLiteral("above the last start byte"));
        QCOMPARE(legend[3].Text, QStringLiteral("shared bytes"));
        const QList<Legend_Place> places =
            Lay_Out_Legend(d, legend, QFontMetricsF(map.View.font(), &map.View));
        // Each swatch in the colour of what it names.
        QCOMPARE(image.pixelColor(places[0].Swatch.center().toPoint()), QColor(110, 170, 225));
        QCOMPARE(image.pixelColor(places[1].Swatch.center().toPoint()), QColor(215, 140, 200));
        QCOMPARE(image.pixelColor(places[2].Swatch.center().toPoint()), above);
        QCOMPARE(image.pixelColor(places[3].Swatch.center().toPoint()), QColor(230, 40, 40));
        QVERIFY(places.last().Text.right() <= d.Legend_Band.right());
        QVERIFY(map.View.Block_Rect(3).bottom() <= d.Legend_Band.top());
        QVERIFY(d.Legend_Band.bottom() <= map.View.height());
        // The legend's text is drawn: its band is not all background.
        const QRect text = places[2].Text.toAlignedRect();
        bool inked = false;
        for (int x = text.left(); x <= text.right() && !inked; ++x)
            for (int yy = text.top(); yy <= text.bottom() && !inked; ++yy)
                inked = image.pixelColor(x, yy) != image.pixelColor(text.topLeft());
        QVERIFY(inked);
    }

    // The numbers under the axis never touch and stay on the plot, however far the longest block
    // runs, however narrow the map and wherever it is zoomed.
    void Axis_Numbers_Never_Overlap_data()
    {
        QTest::addColumn<QString>("num_byte");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("zoom_steps");
        for (const char* num : {"0", "240", "70000", "2000000000"})
            for (const int width : {200, 555, 1400})
                for (const int zoom : {0, 9}) {
                    const QString name = QStringLiteral("Num. Byte %1, %2 px, zoom %3")
                                             .arg(num)
                                             .arg(width)
                                             .arg(zoom);
                    QTest::newRow(qPrintable(name)) << QString::fromLatin1(num) << width << zoom;
                }
    }
    void Axis_Numbers_Never_Overlap()
    {
        QFETCH(QString, num_byte);
        QFETCH(int, width);
        QFETCH(int, zoom_steps);
        Temp_Program fx;
        Rules_Map_View view(*fx.State);
        // Without a payload size the axis runs as far as the longest block.
        view.Set_Map(Build_Data_Area_Map(Uplink_Table({"Y|0|" + num_byte + "||||||Long"}),
                                         Downlink_Table({}), 0));
        view.resize(width, 120);
        if (zoom_steps > 0)
            view.Zoom(zoom_steps, width / 3.0);
        const Map_Drawing& d = view.Layout();
        const QList<Axis_Label> labels =
            Lay_Out_Axis(d, QFontMetricsF(Axis_Font(view.font()), &view));
        // A narrow map of long numbers may show its end alone.
        QVERIFY(labels.size() >= (width >= 555 ? 2 : 1));
        QCOMPARE(labels.first().Byte, d.View_End); // the end first, at the right
        for (int i = 0; i < labels.size(); ++i) {
            QVERIFY2(labels[i].Rect.left() >= d.Plot.left() &&
                         labels[i].Rect.right() <= d.Plot.right(),
                     qPrintable(labels[i].Text));
            QVERIFY(labels[i].Byte >= d.View_First && labels[i].Byte <= d.View_End);
            for (int j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!labels[i].Rect.adjusted(-2, 0, 2, 0).intersects(labels[j].Rect),
                         qPrintable(labels[i].Text + u' ' + labels[j].Text));
        }
        QVERIFY(!view.grab().isNull());
    }

    // The wheel zooms the axis in around the byte under the mouse, a bar stays clickable there,
    // and zooming out again shows the whole axis.
    void Wheel_Zooms_The_Axis()
    {
        Map_Fixture map;
        const QPointF at = map.View.Block_Rect(1).center(); // uplink 1, bytes 100-199
        const double byte_at = map.View.Layout().View_First +
                               (at.x() - map.View.Layout().Plot.left()) /
                                   map.View.Layout().Plot.width() *
                                   (map.View.Layout().View_End - map.View.Layout().View_First);
        QWheelEvent in(at, map.View.mapToGlobal(at), QPoint(), QPoint(0, 3 * 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&map.View, &in);
        const Map_Drawing& d = map.View.Layout();
        QVERIFY(map.View.View().Count > 0);
        QVERIFY(d.View_End - d.View_First < 1776 / 1.9);
        QVERIFY(qAbs(d.X_Of(qint64(byte_at)) - at.x()) < 2); // the byte stays under the mouse
        QVERIFY(map.View.Block_Rect(1).width() > 1.9 * 100 * 1188.0 / 1776 - 1);
        QTest::mouseClick(&map.View, Qt::LeftButton, {}, map.View.Block_Rect(1).center().toPoint());
        QCOMPARE(map.Clicks.size(), 1);
        QCOMPARE(map.Clicks[0][1].toInt(), 2);
        // The downlink block lies outside the view now: no click reaches it.
        QVERIFY(map.View.Block_At(map.View.Block_Rect(3).center()) < 0);

        QWheelEvent out(at, map.View.mapToGlobal(at), QPoint(), QPoint(0, -10 * 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&map.View, &out);
        QCOMPARE(map.View.View().Count, qint64(0));
        QCOMPARE(map.View.Layout().View_End, qint64(1776));
    }

    // A legend too long for one line takes more, inside the view and under the bars.
    void Legend_Takes_The_Lines_It_Needs()
    {
        Map_Fixture map;
        map.View.resize(260, 160);
        const Map_Drawing& d = map.View.Layout();
        QVERIFY(d.Legend_Lines > 1);
        const QList<Legend_Place> places = Lay_Out_Legend(
            d, Map_Legend(map.View.Map(), map.Fx.State->Texts), QFontMetricsF(map.View.font()));
        for (const Legend_Place& place : places) {
            QVERIFY(d.Legend_Band.contains(place.Swatch));
            QVERIFY(place.Text.right() <= d.Legend_Band.right() + 0.5);
            QVERIFY(place.Text.bottom() <= d.Legend_Band.bottom() + 0.5);
        }
        QVERIFY(map.View.Block_Rect(3).bottom() <= d.Legend_Band.top());
    }

    // A full map draws, hints and clicks; the marked rule follows the click.
    void Full_Tables()
    {
        Temp_Program fx;
        QStringList up;
        QStringList down;
        for (int k = 0; k < 256; ++k) {
            up << QStringLiteral("Y|%1|%2||||||up %3").arg(k * 6).arg(k % 40).arg(k);
            down << QStringLiteral("Y|%1|20||down %2").arg(k * 6).arg(k);
        }
        Rules_Map_View view(*fx.State);
        QSignalSpy clicks(&view, &Rules_Map_View::Rule_Clicked);
        view.Set_Map(Build_Data_Area_Map(Uplink_Table(up), Downlink_Table(down), 242));
        view.resize(860, 160);
        QVERIFY(!view.grab().isNull());
        const int last = int(view.Map().Blocks.size()) - 1;
        QCOMPARE(view.Block_At(view.Block_Rect(last).center()), last);
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.Block_Rect(last).center().toPoint());
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks[0][1].toInt(), 256);
    }
};

QTEST_MAIN(Test_Rules_Map_View)
#include "Test_Rules_Map_View.moc"
