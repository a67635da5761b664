/*
 * Tests the airtime budget view through Budget_Fixture. The fixture computes a budget from uplink
 * rules, given as '|'-joined cells, and hands it to a Rules_Budget_View that it then shows. Each
 * test reads the view's named child widgets to check what it displays: figures, tooltips and
 * colours, and the size and placement of the findings popup. Other tests cover the row-click
 * signal and new texts after a language change. Lookups by object name return null if a widget is
 * renamed, and every test then dereferences that null pointer.
 */
#include "Rules_Fixture.h"
#include "Temp_Program.h"
#include "rules/Airtime_Budget_Texts.h"
#include "rules/URules_Budget.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// Data rate entry passed as the radio setting; the tests expect the radio label to read it back as
// data rate 0, SF12/125 kHz.
const QString EU_DR0 = QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]");

struct Budget_Fixture {
    Temp_Program Fx;
    // Members initialise in declaration order, so Fx must stay above View, whose constructor takes
    // Fx's state.
    Rules_Budget_View View{*Fx.State};
    // These lookups run after View is built because they are declared below it; the names must
    // match the view's object names.
    QTableView* Table = View.findChild<QTableView*>(QStringLiteral("ACG_Budget"));
    QLabel* Radio = View.findChild<QLabel*>(QStringLiteral("L_Budget_Radio"));
    QLabel* Totals = View.findChild<QLabel*>(QStringLiteral("L_Budget_Totals"));
    QPushButton* Findings = View.findChild<QPushButton*>(QStringLiteral("Btn_Findings"));
    QFrame* Popup = View.findChild<QFrame*>(QStringLiteral("P_Findings"));
    QListWidget* List = View.findChild<QListWidget*>(QStringLiteral("LB_Findings"));

    // Public network, SF12 fixed, unconfirmed, unless settings say otherwise.
    explicit Budget_Fixture(const QStringList& uplink,
                            const Budget_Settings& settings = {QStringLiteral("EU868"), EU_DR0,
                                                               QStringLiteral("Unconfirmed"), false,
                                                               true, std::nullopt})
    {
        // The budget is computed once, from the settings and a table built by Uplink_Table.
        // Resizing to sizeHint before show gives the cells their laid-out size before tests take
        // rects or click.
        View.Set_Budget(Compute_Airtime_Budget(settings, Uplink_Table(uplink)));
        View.resize(View.sizeHint());
        View.show();
    }

    // Display texts of one budget row, from column 0 up to Budget_Col::Count - 1.
    QStringList Line(int row) const
    {
        QStringList cells;
        for (int c = 0; c < Budget_Col::Count; ++c)
            cells << Table->model()->index(row, c).data().toString();
        return cells;
    }
};

} // namespace

class Test_Rules_Budget_View : public QObject {
    Q_OBJECT

private slots:
    void Shows_The_Budget()
    {
        // Rule 1 is disabled and gets no line, so the table has two rows whose first cell is the
        // rule number, 0 and 2. Rule 0 sends every 30 s: 86400 / 30 = 2880 frames a day, and 2880
        // × 2793.472 ms = 8045.199 s. Rule 2 has no timer, so it shows "on event" and adds nothing
        // per day.
        Budget_Fixture b({"Y|0|49|N|N|Y|30||Boiler", "N|0|1|N|N|Y|30||", "Y|0|4|Y|N|N|||"});
        QCOMPARE(b.Table->model()->rowCount(), 2);
        QCOMPARE(b.Line(0), (QStringList{"0", "2793.472", "30", "8045.199", "duty cycle"}));
        QCOMPARE(b.Line(1), (QStringList{"2", "1318.912", "on event", "", ""}));
        QCOMPARE(b.Table->model()->index(0, Budget_Col::N).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Boiler"));
        QCOMPARE(b.Radio->text(), QStringLiteral("EU868  Data rate 0  SF12/125 kHz"));
        // Only rule 0 adds frames here, so its 2880 frames and 8045.199 s are the totals; the
        // fair-use budget is appended under the default settings.
        QCOMPARE(b.Totals->text(),
                 QStringLiteral("Total per day: 2880 frames, 8045.199 s on air (fair use: 30 s)"));
        // Four findings for the one timer rule: its own period warning plus the three overall
        // lines listed in Findings_Open_In_Full.
        QCOMPARE(b.Findings->text(), QStringLiteral("Findings: 4"));
        QVERIFY(b.Findings->isEnabled());
    }

    // A rule over the payload limit shows its error at once and no figures; the details say
    // what MAC answers and retries of confirmed frames may add; on a private network the totals
    // leave out the fair-use budget.
    void Over_Payload_And_Details()
    {
        // With a payload size of 51, Num. Byte may reach 49 (the checker's bound is payload - 2),
        // so rule 0 with 50 gets no airtime but still counts its 2880 frames. Rule 1 gives 86400 /
        // 900 = 96 frames × 1482.752 ms = 142.344 s, and the total is 2880 + 96 = 2976 frames.
        Budget_Fixture b(
            {"Y|0|50|N|N|Y|30||", "Y|0|10|N|N|Y|900||"},
            {QStringLiteral("EU868"), EU_DR0, QStringLiteral("Confirmed"), true, false, 51});
        QCOMPARE(b.Line(0), (QStringList{"0", "", "30", "", "over the payload limit"}));
        QCOMPARE(b.Table->model()->index(0, Budget_Col::Findings).data(Qt::ForegroundRole),
                 QVariant(QColor(190, 0, 0)));
        QCOMPARE(b.Line(1), (QStringList{"1", "1482.752", "900", "142.344", ""}));
        const auto hint = [&b](int column) {
            return b.Table->model()->index(1, column).data(Qt::ToolTipRole).toString();
        };
        QCOMPARE(hint(Budget_Col::Time_On_Air),
                 QStringLiteral("MAC answers in FOpts may add up to 15 bytes: up to 1974.272 ms "
                                "on air"));
        // One retry per frame doubles the day's airtime: 2 × 142.344 = 284.688 s.
        QCOMPARE(hint(Budget_Col::Airtime_Per_Day),
                 QStringLiteral("A confirmed frame without acknowledgement is sent again: with one "
                                "retry per frame, 284.688 s per day"));
        // No fair-use part in the totals under these settings; the retry note appears again as the
        // totals' tooltip.
        QCOMPARE(b.Totals->text(), QStringLiteral("Total per day: 2976 frames, 142.344 s on air"));
        QCOMPARE(b.Totals->toolTip(),
                 QStringLiteral("A confirmed frame without acknowledgement is sent again: with one "
                                "retry per frame, 284.688 s per day"));
    }

    void Findings_Open_In_Full()
    {
        Budget_Fixture b({"Y|0|49|N|N|Y|30||Boiler"});
        // The popup stays hidden until the findings button is clicked.
        QVERIFY(!b.Popup->isVisible());
        QTest::mouseClick(b.Findings, Qt::LeftButton);
        QVERIFY(b.Popup->isVisible());
        QStringList lines;
        for (int i = 0; i < b.List->count(); ++i)
            lines << b.List->item(i)->text();
        // 1 % of an hour is 36 s. At 3600 / 30 = 120 frames × 2.793472 s, the hour holds 335.217
        // s. The period the 1 % rule needs is 100 × 2.793472 = 279.35 s, shown as 280.
        QCOMPARE(lines,
                 (QStringList{
                     "Warning: Rule 0: The period is too short for the 1 % duty cycle. Shortest "
                     "period (s): 280",
                     "Warning: The timer rules together are on air more than 36 s per hour, above "
                     "the 1 % duty cycle. Airtime per hour (s): 335.217",
                     "Warning: The Things Network's fair-use policy does not allow a device fixed "
                     "on SF11 or SF12 on its public community network: turn adaptive data rate on "
                     "or choose a faster data rate. Data rate: 0",
                     "Note: Above The Things Network's fair-use policy for its public community "
                     "network, 30 s of uplink airtime per day. Airtime per day (s): 8045.199"}));
        // As high as its lines: all in view, no empty room under them.
        const QRect last = b.List->visualItemRect(b.List->item(b.List->count() - 1));
        // A scroll range of 0 means every line fits; the last line ends inside the viewport, and
        // less than one line's height is left below it.
        QCOMPARE(b.List->verticalScrollBar()->maximum(), 0);
        QVERIFY(last.bottom() < b.List->viewport()->height());
        QVERIFY(b.List->viewport()->height() - last.bottom() < last.height());
        b.Popup->hide();
    }

    // At the bottom left corner of the screen the popup opens above its button, whole on the
    // screen.
    void Findings_Above_At_The_Screen_Bottom()
    {
        Budget_Fixture b({"Y|0|49|N|N|Y|30||Boiler"});
        const QRect screen = b.View.screen()->availableGeometry();
        // Puts the frame flush with the screen's available bottom: QRect::bottom() is the last
        // pixel row, hence bottom - height + 1.
        b.View.move(screen.left(), screen.bottom() - b.View.frameGeometry().height() + 1);
        QTest::mouseClick(b.Findings, Qt::LeftButton);
        QVERIFY(b.Popup->isVisible());
        QVERIFY(screen.contains(b.Popup->geometry()));
        // The popup ends one pixel above the button's global top, so it sits directly above it.
        QCOMPARE(b.Popup->geometry().bottom() + 1, b.Findings->mapToGlobal(QPoint(0, 0)).y());
        b.Popup->hide();
    }

    // Many findings: the popup stops growing and scrolls.
    void Many_Findings_Scroll()
    {
        QStringList rules;
        // Thirty timer rules, each with a 30 s period too short on its own, at start bytes 0, 50,
        // 100 and so on.
        for (int k = 0; k < 30; ++k)
            rules << QStringLiteral("Y|%1|49|N|N|Y|30||").arg(k * 50);
        Budget_Fixture b(rules);
        QTest::mouseClick(b.Findings, Qt::LeftButton);
        QVERIFY(b.Popup->isVisible());
        // 30 per-rule period warnings plus the same 3 overall lines as for one rule: 33.
        QCOMPARE(b.List->count(), 33);
        QVERIFY(b.List->verticalScrollBar()->maximum() > 0);
        // The popup stays shorter than all the lines would need, so the list must scroll.
        QVERIFY(b.Popup->height() < b.List->count() * b.List->fontMetrics().height());
        b.Popup->hide();
    }

    void Without_Findings_The_Button_Rests()
    {
        // A rule without a timer and the fifth setting switched from the default give zero
        // findings, and the button is then disabled.
        Budget_Fixture b({"Y|0|4|Y|N|N|||"},
                         {QStringLiteral("EU868"), EU_DR0, QStringLiteral("Unconfirmed"), false,
                          false, std::nullopt});
        QCOMPARE(b.Findings->text(), QStringLiteral("Findings: 0"));
        QVERIFY(!b.Findings->isEnabled());
    }

    void Click_On_A_Line_Reports_The_Rule_Row()
    {
        // Only rules 1 and 3 are enabled, so budget row 1 is rule 3. Rule k sits in row k + 1 of
        // the rules table, and that row number, 4, is what Rule_Clicked sends.
        Budget_Fixture b({"N|0|1|N|N|N|||", "Y|0|1|Y|N|N|||", "N|0|1|N|N|N|||", "Y|0|2|Y|N|N|||"});
        QSignalSpy clicks(&b.View, &Rules_Budget_View::Rule_Clicked);
        const QRect cell = b.Table->visualRect(b.Table->model()->index(1, Budget_Col::Period));
        QTest::mouseClick(b.Table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks[0][0].toInt(), 4);
    }

    void Language_Change_Retexts()
    {
        Budget_Fixture b({"Y|0|49|N|N|Y|30||"});
        // The %d in the button text is replaced by the findings count; Set_Lang rereads every text
        // from State->Texts.
        b.Fx.State->Texts.Set(Airtime_Budget_Text::Btn_Findings, QStringLiteral("Hinweise: %d"));
        b.Fx.State->Texts.Set(Airtime_Budget_Text::Header_Period, QStringLiteral("Intervall (s)"));
        b.Fx.State->Texts.Set(Airtime_Budget_Text::Finding_Names[1], QStringLiteral("Duty Cycle"));
        b.View.Set_Lang();
        QCOMPARE(b.Findings->text(), QStringLiteral("Hinweise: 4"));
        QCOMPARE(b.Table->model()->headerData(Budget_Col::Period, Qt::Horizontal).toString(),
                 QStringLiteral("Intervall (s)"));
        // Finding_Names[1] is the name the first row showed as "duty cycle".
        QCOMPARE(b.Line(0).last(), QStringLiteral("Duty Cycle"));
    }
};

QTEST_MAIN(Test_Rules_Budget_View)
#include "Test_Rules_Budget_View.moc"
