// The reachability test of the update dialog, without the dialog: scripted echo answers, the
// rule of two answers or 5000 ms, and an error that ends the test at once.

#include "Fakes.h"
#include "device/Reachability.h"

#include <QElapsedTimer>
#include <QTest>

using Script = std::vector<Echo_Result>;
Q_DECLARE_METATYPE(Script)

class Test_Reachability : public QObject {
    Q_OBJECT

private slots:
    void Outcome_data()
    {
        QTest::addColumn<Script>("script"); // the last answer repeats
        QTest::addColumn<int>("delay_ms");  // how long each request takes
        QTest::addColumn<bool>("reached");
        QTest::addColumn<int>("ping_res");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("error");

        QTest::newRow("two answers end the test")
            << Script{Echo_Result::Reply(13)} << 0 << true << 1 << 2 << false;
        QTest::newRow("a reply without data is no answer")
            << Script{Echo_Result::Reply(0), Echo_Result::No_Reply(), Echo_Result::Reply(4)} << 0
            << true << 1 << 4 << false;
        QTest::newRow("an error ends the test and keeps the outcome before it")
            << Script{Echo_Result::No_Reply(), Echo_Result::Error(Echo_Cause::Not_Permitted, {})}
            << 0 << false << 2 << 2 << true;
        QTest::newRow("an error at the first request")
            << Script{Echo_Result::Error(Echo_Cause::Not_An_Address, QStringLiteral("x"))} << 0
            << false << 0 << 1 << true;
        // Requests of 2600 ms: the third would start after 5000 ms, so two are all there is time
        // for, and only the last one counts.
        QTest::newRow("time up, the last request answered")
            << Script{Echo_Result::No_Reply(), Echo_Result::Reply(4)} << 2600 << true << 1 << 2
            << false;
        QTest::newRow("time up, the last request unanswered")
            << Script{Echo_Result::Reply(4), Echo_Result::No_Reply()} << 2600 << false << 2 << 2
            << false;
    }
    void Outcome()
    {
        QFETCH(Script, script);
        QFETCH(int, delay_ms);
        QFETCH(bool, reached);
        QFETCH(int, ping_res);
        QFETCH(int, attempts);
        QFETCH(bool, error);
        Fake_Echo echo(script);
        echo.Delay_Ms = delay_ms;
        QList<int> started;
        int polls = 0;
        const QString address = QStringLiteral("10.0.0.7");
        const Reachability test = Run_Reachability_Test(
            echo, address, [&](int attempt) { started.append(attempt); }, [&] { ++polls; });

        QCOMPARE(test.Reached, reached);
        QCOMPARE(test.Ping_Res, ping_res);
        QCOMPARE(test.Error.has_value(), error);
        if (error)
            QCOMPARE(test.Error->Cause, script.back().Cause);
        QCOMPARE(echo.Count(), attempts);
        for (int k = 0; k < attempts; ++k) {
            QCOMPARE(started.value(k), k + 1);
            // Every request carries the address as its data and waits 400 ms for its answer.
            QCOMPARE(echo.Calls[k], QStringLiteral("10.0.0.7 [10.0.0.7] 400"));
        }
        // The window is kept painted after every request that came back, and while one waits.
        QVERIFY(polls >= attempts - (error ? 1 : 0));
        if (delay_ms > 0)
            QVERIFY(polls > delay_ms / Reachability_Poll_Ms);
    }

    // No request starts once 5000 ms have passed, however short each one is.
    void Unanswered_Requests_Go_On_Until_The_Limit()
    {
        Fake_Echo echo({Echo_Result::No_Reply()});
        QElapsedTimer clock;
        clock.start();
        const Reachability test = Run_Reachability_Test(
            echo, QStringLiteral("10.0.0.7"), [](int) {}, [] {});
        const qint64 took = clock.elapsed();
        QVERIFY(!test.Reached);
        QCOMPARE(test.Ping_Res, 2);
        QVERIFY2(took > Reachability_Limit_Ms, qPrintable(QString::number(took)));
        QVERIFY(echo.Count() > 2);
    }
};

QTEST_GUILESS_MAIN(Test_Reachability)
#include "Test_Reachability.moc"
