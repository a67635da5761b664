// The configurator from the keyboard alone: the main window's order and focus marks, Enter on the
// focused button of every window, the language slots of the options dialog, and the open dialog
// made as small as it goes.

#include "Fake_Edges.h"
#include "Find_Child.h"
#include "Temp_Program.h"
#include "app/UConfigurations.h"
#include "app/UFabricoreFirmWare.h"
#include "app/UOpenConf.h"
#include "app/USoftOptions.h"
#include "common/UDialog.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Shows window and waits until it has the keyboard.
bool Show_Active(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QString Focus_Name()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// The main window on a fresh program folder.
struct Main_Fixture {
    QTemporaryDir Dir;
    Fake_Edges Edges;
    TFFabricoreFirmWare Window{Dir.path(), Edges.Edge};

    QPushButton& Button(const char* name) const
    {
        return *Child<QPushButton>(&Window, QString::fromLatin1(name));
    }
};

// Language files L1 .. Lcount, one page of six and what is left on the next.
struct Options_Fixture {
    explicit Options_Fixture(int count)
    {
        for (int k = 1; k <= count; ++k)
            Fx.Write_File(QStringLiteral("LANGUAGE/L%1.lng").arg(k), "\xEF\xBB\xBF");
    }
    Temp_Program Fx;
    TFSoftOptions Dialog{*Fx.State, *Fx.State, *Fx.State, Fx.Edge, [this] { Dialog.Set_Lang(); }};

    template <typename T> T& Find(const char* name) const
    {
        return *Child<T>(&Dialog, QString::fromLatin1(name));
    }
};

} // namespace

class Test_Keyboard : public QObject {
    Q_OBJECT

private slots:
    // Tab goes through the steps in their order, then the picture buttons, and comes back.
    void Main_Window_Order_Starts_On_Step_1()
    {
        Main_Fixture m;
        QVERIFY(Show_Active(m.Window));
        QCOMPARE(Focus_Name(), QStringLiteral("Btn_New"));
        QStringList visited;
        for (int k = 0; k < 9; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << Focus_Name();
        }
        QCOMPARE(visited,
                 (QStringList{"Btn_Open", "Btn_Commissioning", "Btn_Prm_Gen", "Btn_LoRaWAN_Access",
                              "Btn_CreateBin", "Btn_Info", "Btn_Opz", "Btn_Close", "Btn_New"}));
    }

    // A picture button looks different while it has the keyboard.
    void Picture_Buttons_Show_Focus_data()
    {
        QTest::addColumn<QString>("button");
        for (const char* name : {"Btn_Info", "Btn_Opz", "Btn_Close"})
            QTest::newRow(name) << name;
    }
    void Picture_Buttons_Show_Focus()
    {
        QFETCH(QString, button);
        Main_Fixture m;
        QVERIFY(Show_Active(m.Window));
        auto& b = *Child<QPushButton>(&m.Window, button);
        const QImage plain = b.grab().toImage();
        b.setFocus(Qt::TabFocusReason);
        QVERIFY(b.hasFocus());
        QVERIFY(b.grab().toImage() != plain);
    }

    // Enter and the keypad's Enter press the focused step button; with a modifier they do not.
    void Enter_Presses_The_Focused_Step_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
    }
    void Enter_Presses_The_Focused_Step()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, pressed);
        Main_Fixture m;
        QVERIFY(Show_Active(m.Window));
        QPushButton& step = m.Button("Btn_LoRaWAN_Access");
        step.setFocus(Qt::TabFocusReason);
        if (pressed)
            m.Edges.Messages.Expect_Error("Error! Project not Valid");
        QTest::keyClick(&step, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        VERIFY_MESSAGES(m.Edges.Messages);
    }

    // In the new-configuration dialog, a name typed and Enter on the focused OK create the
    // configuration; then Enter on the focused Cancel closes every dialog of the program.
    void Enter_Presses_The_Focused_Button_Of_Every_Dialog()
    {
        Main_Fixture m;
        auto& create = *Child<TFDialog>(&m.Window, QStringLiteral("TFNew_Project"));
        QVERIFY(Show_Active(create));
        QTest::keyClicks(Child<QLineEdit>(&create, QStringLiteral("E_New_Proj")), "Keys");
        QTest::keyClick(Child<QLineEdit>(&create, QStringLiteral("E_New_Proj")), Qt::Key_Tab);
        QCOMPARE(Focus_Name(), QStringLiteral("Btn_OK"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!create.isVisible());
        QCOMPARE(create.result(), int(QDialog::Accepted));
        QVERIFY(m.Window.State().Has_Active_Configuration());

        // Dialogs that others make when they are first built count as well.
        for (TFDialog* dialog : m.Window.findChildren<TFDialog*>())
            dialog->Ensure_Built();
        const QList<TFDialog*> dialogs = m.Window.findChildren<TFDialog*>();
        QCOMPARE(dialogs.size(), 13);
        for (TFDialog* dialog : dialogs) {
            const QString name = dialog->objectName();
            // The information dialog has only its OK, the configurations and the comparison
            // their Close.
            const bool closes = name == QLatin1String("TFConfigurations") ||
                                name == QLatin1String("TFConf_Compare");
            dialog->Ensure_Built();
            auto* close = Own_Child<QPushButton>(
                dialog, QString::fromLatin1(name == QLatin1String("TFAbout") ? "Btn_OK"
                                            : closes                         ? "Btn_Close"
                                                                             : "Btn_Cancel"));
            QVERIFY2(close, qPrintable(name));
            dialog->setResult(-1);
            if (name == QLatin1String("TFLoRa_Set_Access"))
                m.Edges.Messages.Expect_Warning("Warning!! Max Payload Size not Set Up. Set it in "
                                                "\"Set Communication\" section");
            QVERIFY2(Show_Active(*dialog), qPrintable(name));
            close->setFocus(Qt::TabFocusReason);
            QVERIFY2(close->hasFocus(), qPrintable(name));
            QTest::keyClick(close, Qt::Key_Return);
            QVERIFY2(!dialog->isVisible(), qPrintable(name));
            QVERIFY2(dialog->result() != -1, qPrintable(name));
        }
        VERIFY_MESSAGES(m.Edges.Messages);
    }

    // Tab reaches the language slots in slot order; Space or Enter on one asks to change to it.
    void Language_Slot_Chosen_By_Keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void Language_Slot_Chosen_By_Keyboard()
    {
        QFETCH(int, key);
        Options_Fixture o(7);
        QVERIFY(Show_Active(o.Dialog));
        auto& first = o.Find<QLabel>("L_L1");
        first.setFocus(Qt::TabFocusReason);
        QStringList visited{Focus_Name()};
        for (int k = 0; k < 6; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << Focus_Name();
        }
        QCOMPARE(visited,
                 (QStringList{"L_L1", "L_L2", "L_L3", "L_L4", "L_L5", "L_L6", "Btn_Next"}));

        // The slot with the keyboard is marked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        auto& sixth = o.Find<QLabel>("L_L6");
        QVERIFY(sixth.hasFocus());
        const QImage marked = sixth.grab().toImage();
        first.setFocus(Qt::TabFocusReason);
        QVERIFY(sixth.grab().toImage() != marked);

        sixth.setFocus(Qt::TabFocusReason);
        o.Fx.Messages.Expect_Question(
            QStringLiteral("Do you want to change the Language from English to L6?"), true);
        QTest::keyClick(&sixth, Qt::Key(key));
        VERIFY_MESSAGES(o.Fx.Messages);
        QCOMPARE(o.Dialog.Chosen_Language(), QStringLiteral("L6"));
        QVERIFY(o.Dialog.isVisible());
    }

    // When the page button pressed vanishes, the keyboard goes to the other page button and
    // stays on the page: Enter then pages back, not the dialog's OK.
    void Focus_Stays_On_The_Page_When_A_Page_Button_Vanishes()
    {
        Options_Fixture o(13);
        QVERIFY(Show_Active(o.Dialog));
        auto& next = o.Find<QPushButton>("Btn_Next");
        auto& previous = o.Find<QPushButton>("Btn_Prev");
        next.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&next, Qt::Key_Return);
        QCOMPARE(o.Find<QLabel>("L_Page_Lang").text(), QStringLiteral("Page 2 / 3"));
        QVERIFY(next.hasFocus());
        QTest::keyClick(&next, Qt::Key_Space);
        QCOMPARE(o.Find<QLabel>("L_Page_Lang").text(), QStringLiteral("Page 3 / 3"));
        QVERIFY(next.isHidden());
        QCOMPARE(Focus_Name(), QStringLiteral("Btn_Prev"));

        QTest::keyClick(&previous, Qt::Key_Return);
        QTest::keyClick(&previous, Qt::Key_Return);
        QCOMPARE(o.Find<QLabel>("L_Page_Lang").text(), QStringLiteral("Page 1 / 3"));
        QVERIFY(previous.isHidden());
        QCOMPARE(Focus_Name(), QStringLiteral("Btn_Next"));
        QVERIFY(o.Dialog.isVisible());
    }

    // Made as small as the desktop lets it, the open dialog still shows its list and its three
    // buttons whole, inside the dialog and apart.
    void Open_Dialog_Smallest_Size()
    {
        Temp_Program fx;
        TFConfigurations manage(*fx.State, *fx.State, *fx.State, fx.Edge);
        TFOpenConf dialog(*fx.State, *fx.State, *fx.State, manage);
        dialog.show();
        dialog.resize(1, 1);
        QCOMPARE(dialog.size(), dialog.minimumSize());
        const QRect inside = dialog.rect();
        const auto& list = *Child<QListWidget>(&dialog, QStringLiteral("ListBox1"));
        QVERIFY(list.height() >= 3 * list.fontMetrics().height());
        QVERIFY(inside.contains(list.geometry()));
        QRect shown[3];
        int k = 0;
        for (const char* name : {"Btn_Manage", "Btn_OK", "Btn_Cancel"}) {
            const auto& b = *Child<QPushButton>(&dialog, QString::fromLatin1(name));
            shown[k] = QRect(b.mapTo(&dialog, QPoint(0, 0)), b.size());
            QVERIFY2(inside.contains(shown[k]), name);
            QVERIFY2(!shown[k].intersects(list.geometry()), name);
            ++k;
        }
        QVERIFY(!shown[0].intersects(shown[1]));
        QVERIFY(!shown[1].intersects(shown[2]));
    }
};

QTEST_MAIN(Test_Keyboard)
#include "Test_Keyboard.moc"
