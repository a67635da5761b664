// Lists whose items hold a tab: the texts stay as added, the tab is drawn as a short gap and the
// open list shows every item whole.

#include "common/UTab_List.h"

#include <QAbstractItemView>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Data-rate items as the parameter window offers them: a tab after the number, a tab after the
// dash, blanks only, and a list long enough to scroll.
const QStringList Tab_After_Number = {
    "0\t- LoRa: SF12/125kHz 250 [bit/s]",  "1\t- LoRa: SF11/125kHz 440 [bit/s]",
    "2\t- LoRa: SF10/125kHz 980 [bit/s]",  "3\t- LoRa: SF9/125kHz 1760 [bit/s]",
    "4\t- LoRa: SF8/125kHz 3125 [bit/s]",  "5\t- LoRa: SF7/125kHz 5470 [bit/s]",
    "6\t- LoRa: SF7/250kHz 11000 [bit/s]", "7\t- FSK: 50kbps 50000 [bit/s]"};
const QStringList Tab_After_Dash = {
    "0 -\tLoRa: SF12/125kHz 250 [bit/s]", "1 -\tLoRa: SF11/125kHz 440 [bit/s]",
    "2 -\tLoRa: SF10/125kHz 980 [bit/s]", "3 -\tLoRa: SF9/125kHz 1760 [bit/s]",
    "4 -\tLoRa: SF8/125kHz 3125 [bit/s]", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]",
    "6 - LoRa: SF7/250kHz 11000 [bit/s]", "7 - FSK: 50kbps 50000 [bit/s]"};
const QStringList Long_Mixed = {
    "0  -\tLoRa: SF10/125kHz 980 [bit/s]",   "1  -\tLoRa: SF9/125kHz 1760 [bit/s]",
    "2  -\tLoRa: SF8/125kHz 3125 [bit/s]",   "3  -\tLoRa: SF7/125kHz 5470 [bit/s]",
    "4  -\tLoRa: SF8/500kHz 12500 [bit/s]",  "8  -\tLoRa: SF12/500kHz 980 [bit/s]",
    "9  -\tLoRa: SF11/500kHz 1760 [bit/s]",  "10 - LoRa: SF10/500kHz 3900 [bit/s]",
    "11 - LoRa: SF9/500kHz 7000 [bit/s]",    "12 - LoRa: SF8/500kHz 12500 [bit/s]",
    "13 - LoRa: SF7/500kHz 21900 [bit/s]",   "14 - LoRa: SF7/500kHz 21900 [bit/s]\t",
    "15 - LoRa: SF7/500kHz 21900 [bit/s] xx"};

// The rightmost column an item leaves ink in when the delegate draws it in font with room to
// spare.
int Ink_Right(const QAbstractItemView* view, const QFont& font,
              const QAbstractItemDelegate* delegate, const QModelIndex& index)
{
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.font = font;
    option.fontMetrics = QFontMetrics(option.font);
    option.state &= ~QStyle::State_HasFocus;
    option.rect = QRect(0, 0, 1200, 40);
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        delegate->paint(&painter, option, index);
    }
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != QColor(Qt::white).rgb())
                return x;
    return -1;
}

} // namespace

class Test_Tab_List : public QObject {
    Q_OBJECT

private slots:
    void Items_Shown_Whole_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        QTest::newRow("tab after the number") << Tab_After_Number << 6;
        QTest::newRow("tab after the dash") << Tab_After_Dash << 0;
        QTest::newRow("long list that scrolls") << Long_Mixed << 12;
    }
    void Items_Shown_Whole()
    {
        QFETCH(QStringList, items);
        QFETCH(int, current);
        QWidget window;
        window.resize(460, 300);
        Tab_List list(&window);
        list.setGeometry(191, 10, 238, 21);
        list.addItems(items);
        list.setCurrentIndex(current);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The texts are the stored values: they come back exactly as added.
        QCOMPARE(list.currentText(), items[current]);
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(list.itemText(i), items[i]);

        list.showPopup();
        QAbstractItemView* view = list.view();
        QTRY_VERIFY(view->window()->isVisible());
        // The box draws its open list in its own face.
        const int room = view->viewport()->width();
        for (int i = 0; i < items.size(); ++i) {
            const QModelIndex index = list.model()->index(i, 0);
            const int right = Ink_Right(view, list.font(), view->itemDelegate(), index);
            QVERIFY2(right >= 0, qPrintable(items[i]));
            QVERIFY2(right < room, qPrintable(QStringLiteral("%1 drawn to %2, the list is %3 wide")
                                                  .arg(items[i])
                                                  .arg(right)
                                                  .arg(room)));
        }
        // Within the screen.
        const QRect screen = view->window()->screen()->availableGeometry();
        QVERIFY(screen.contains(view->window()->geometry()));
        list.hidePopup();
        QCOMPARE(list.currentText(), items[current]);
    }

    // The closed box shows its choice as the open list does, with the gap.
    void Closed_Box_Draws_The_Gap()
    {
#ifdef _WIN32
        QSKIP("the Windows style under Wine draws the two boxes' frames apart");
#endif
        QWidget window;
        window.resize(460, 100);
        Tab_List list(&window);
        QComboBox shown(&window);
        list.setGeometry(191, 10, 238, 21);
        shown.setGeometry(191, 40, 238, 21);
        list.addItem(Tab_After_Number[6]);
        shown.addItem(Tab_Gap_Text(Tab_After_Number[6]));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(list.grab().toImage(), shown.grab().toImage());
        QCOMPARE(list.currentText(), Tab_After_Number[6]);
    }

    // A tab takes no more room than a few blanks.
    void Tab_Is_A_Short_Gap()
    {
        QListView view;
        Tab_Gap_Delegate delegate;
        QStandardItemModel model;
        const QString tab = QStringLiteral("0\t- LoRa: SF12/125kHz 250 [bit/s]");
        const QString blanks = QStringLiteral("0    - LoRa: SF12/125kHz 250 [bit/s]");
        model.appendRow(new QStandardItem(tab));
        model.appendRow(new QStandardItem(blanks));
        view.setModel(&model);
        QVERIFY(Ink_Right(&view, view.font(), &delegate, model.index(0, 0)) <
                Ink_Right(&view, view.font(), &delegate, model.index(1, 0)));
        QCOMPARE(model.item(0)->text(), tab);
    }
};

QTEST_MAIN(Test_Tab_List)
#include "Test_Tab_List.moc"
