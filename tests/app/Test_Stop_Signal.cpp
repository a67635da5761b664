// A stop signal (SIGTERM from a desktop that ends the session, Ctrl+C in a terminal) ends the
// program as its close box does, saving the settings, also when it comes while the program waits
// for the updater and the update dialog is busy: the wait runs to its end, then the program
// closes. The
// signal is a real one, raised in this process and caught by the program's own signal path.

#include "Fake_Edges.h"
#include "app/Stop_Signals.h"
#include "app/UFabricoreFirmWare.h"
#include "device/UBoot.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Help.h"
#include "state/Configurations.h"
#include "state/Settings_File.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

class Test_Stop_Signal : public QObject {
    Q_OBJECT

private slots:
    void Signal_During_The_Update_Wait_Closes_When_The_Wait_Ends_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("Ctrl+C") << SIGINT;
    }

    void Signal_During_The_Update_Wait_Closes_When_The_Wait_Ends()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        // The firmware that the default update option sends, as installed.
        QVERIFY(QDir().mkpath(dir.path() + "/MASTER"));
        QFile firmware(dir.path() + "/MASTER/SimX4410.sim");
        QVERIFY(firmware.open(QIODevice::WriteOnly) && firmware.write("firmware") == 8);
        firmware.close();
        Fake_Edges fakes;
        Fake_Echo echo({Echo_Result::Reply(11)});
        Qt_Clock clock; // the program's own event loop runs the update
        const Edges edges{fakes.Messages, echo,          fakes.Runner, fakes.Version,
                          fakes.Urls,     fakes.Chooser, clock};
        Catch_Stop_Signals();
        TFFabricoreFirmWare window(dir.path(), edges);
        On_Stop_Signals(window, [&window] { window.Close_Program(); });
        AppState& state = window.State();
        QVERIFY(!Create_Configuration(state.Projects_Folder, QStringLiteral("Line 1")));
        state.Activate_Configuration(QStringLiteral("Line 1"));
        // A new configuration's keys are empty: the update step asks, and Yes goes on.
        fakes.Messages.Expect_Question(
            Key_Padding_Question(state.Texts, Read_Par_Gen(state.Files.Par_Gen).Fields), true);

        // The updater runs for a few polls; the signal comes at the first.
        constexpr int Polls = 6;
        fakes.Runner.Run_Polls = Polls;
        int polls = 0;
        bool window_shown_after_signal = true;
        fakes.Runner.While_Running = [&] {
            if (polls++ == 0)
                ::raise(signal);
            else
                window_shown_after_signal = window_shown_after_signal && window.isVisible();
        };
        TFBoot* boot = window.findChild<TFBoot*>();
        QTimer::singleShot(0, &window, [&] {
            QTimer::singleShot(0, boot, [&] {
                const QStringList octets{"10", "1", "2", "3"};
                for (int k = 0; k < 4; ++k)
                    boot->findChild<QLineEdit*>(QStringLiteral("E_IP%1").arg(k + 1))
                        ->setText(octets[k]);
                boot->Btn_UpdateClick();
            });
            window.Btn_Click(window.findChild<QPushButton*>(QStringLiteral("Btn_CreateBin")));
        });
        // A program that does not end is ended here, with another status.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        watchdog.start(30000);
        window.show();
        const int status = QCoreApplication::exec();

        QCOMPARE(status, 0);
        QCOMPARE(polls, Polls);
        QVERIFY(window_shown_after_signal);
        QCOMPARE(fakes.Runner.Started.size(), 1);
        QVERIFY(!window.isVisible());
        QVERIFY(!boot->isVisible());
        const Program_Settings saved = Read_Settings(dir.path() + QStringLiteral("/Fabricor.xml"));
        QCOMPARE(saved.Device_IP_Address, QStringLiteral("10.1.2.3"));
        QCOMPARE(saved.Conf_Name, QStringLiteral("Line 1"));
    }
};

QTEST_MAIN(Test_Stop_Signal)
#include "Test_Stop_Signal.moc"
