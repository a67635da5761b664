// The update sequence without a window, on a clock the test moves: the rules of the reachability
// test to the millisecond, the hand-over to the updater, the wait for it and its time-out.

#include "Run_Sequence.h"
#include "Temp_Program.h"
#include "device/Update_Sequence.h"

#include <QFile>
#include <QTest>

using Script = std::vector<Echo_Result>;
Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(Update_Result::Kind)

namespace {

// A configuration with its images written, as the update step leaves it, and a sequence on the
// stand-in edges and the fake clock.
struct Sequence_Fixture {
    Temp_Program Fx;
    Fake_Echo Echo;
    Update_Sequence Sequence{Echo, Fx.Runner, Fx.Clock};
    std::vector<Update_Result> Results;
    QList<int> Attempts;
    QList<qint64> Progress;
    int Found = 0;
    qint64 Found_At = -1;

    explicit Sequence_Fixture(Script script = {Echo_Result::Reply(8)}) : Echo(std::move(script))
    {
        Echo.Time = &Fx.Clock;
        Fx.Make_Active_Configuration(QStringLiteral("Plant"));
        Bin_Images images;
        Prepare_Update(Fx.State->Files, images);
        QObject::connect(&Sequence, &Update_Sequence::Finished,
                         [this](const Update_Result& r) { Results.push_back(r); });
        QObject::connect(&Sequence, &Update_Sequence::Attempt_Started,
                         [this](int attempt) { Attempts << attempt; });
        QObject::connect(&Sequence, &Update_Sequence::Updater_Progress,
                         [this](qint64 ms) { Progress << ms; });
        QObject::connect(&Sequence, &Update_Sequence::Device_Found, [this] {
            ++Found;
            Found_At = Fx.Clock.Now_Ms();
        });
    }

    Update_Request Request() const
    {
        return Make_Update_Request(*Fx.State, Fx.State->Active_Conf_Folder,
                                   {QStringLiteral("10.0.0.7"), 0, false});
    }

    // Runs the sequence to its end; the clock's milliseconds it took.
    qint64 Run()
    {
        const qint64 start = Fx.Clock.Now_Ms();
        Sequence.Start(Request());
        if (!Run_Sequence(Sequence, Fx.Clock))
            return -1;
        return Fx.Clock.Now_Ms() - start;
    }
};

} // namespace

class Test_Update_Sequence : public QObject {
    Q_OBJECT

private slots:
    void Request_Of_Choices_data();
    void Request_Of_Choices();
    void Reachability_data();
    void Reachability();
    void Updater_Wait_data();
    void Updater_Wait();
    void Earlier_Updater_Still_Running_Stops_Everything();
    void Real_Echo_Client_On_A_Worker();
};

void Test_Update_Sequence::Request_Of_Choices_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("job_address"); // what the job and the settings get
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("read_back");

    QTest::newRow("dotted decimals as typed") << "10.0.0.7"
                                              << "10.0.0.7" << 0 << false;
    QTest::newRow("leading zeros are decimals, not octal") << "010.000.000.017"
                                                           << "10.0.0.17" << 2 << true;
}

// The dialog and fabricor-cli update send the configuration's images with the firmware of the
// program's MASTER folder, through the job and the updater beside the program.
void Test_Update_Sequence::Request_Of_Choices()
{
    QFETCH(QString, typed);
    QFETCH(QString, job_address);
    QFETCH(int, option);
    QFETCH(bool, read_back);
    const Program_Folders folders(QStringLiteral("/opt/fabricor"));
    const QString configuration = QStringLiteral("/opt/fabricor/PROJECTS/Plant");

    const Update_Request r =
        Make_Update_Request(folders, configuration, {typed, option, read_back});
    QCOMPARE(r.Address, typed); // the echo test reads it as typed
    QCOMPARE(r.Job.Device_Address, job_address);
    QCOMPARE(r.Job.Option_Index, option);
    QCOMPARE(r.Job.Read_Back, read_back);
    QCOMPARE(r.Job.Master_Folder, QStringLiteral("/opt/fabricor/MASTER"));
    QCOMPARE(r.Job.Active_Conf_Folder, configuration);
    QCOMPARE(r.Job_Path, QStringLiteral("/opt/fabricor/Ethernet_Update.xml"));
    QCOMPARE(r.Updater_Path, QStringLiteral("/opt/fabricor/Ethernet_Update.exe"));
    QCOMPARE(r.Files.Par_Gen, QStringLiteral("/opt/fabricor/PROJECTS/Plant/ParGen.xml"));
    QCOMPARE(r.Files, Project_Files_Of(configuration));
    QVERIFY(!r.Build);
}

void Test_Update_Sequence::Reachability_data()
{
    QTest::addColumn<Script>("script"); // the last answer repeats
    QTest::addColumn<int>("reply_ms");  // how long an answered request takes on the clock
    QTest::addColumn<Update_Result::Kind>("end");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("ping_res");
    QTest::addColumn<qint64>("found_at"); // the clock's ms from the start; -1: not found

    using K = Update_Result::Kind;
    const Echo_Result reply = Echo_Result::Reply(8);
    const Echo_Result none = Echo_Result::No_Reply();
    const Script eleven_lost(12, none); // 12 x (400 + 10) = 4920 ms
    const auto lost_then = [&](std::initializer_list<Echo_Result> more) {
        Script s = eleven_lost;
        s.insert(s.end(), more);
        return s;
    };
    // Each attempt: the request, then a pause of 10 ms; an unanswered one waits its 400 ms.
    QTest::newRow("answers every time: ends after the second")
        << Script{reply} << 5 << K::Updater_Ended << 2 << 1 << qint64(30);
    QTest::newRow("a reply without data is no answer")
        << Script{Echo_Result::Reply(0), none, reply} << 5 << K::Updater_Ended << 4 << 1
        << qint64(15 + 410 + 15 + 15);
    QTest::newRow("never answers: 5 s, then 1036")
        << Script{none} << 5 << K::Device_Not_Found << 13 << 2 << qint64(-1);
    QTest::newRow("answers stop after the first: 5 s, then 1036")
        << Script{reply, none} << 5 << K::Device_Not_Found << 14 << 2 << qint64(-1);
    QTest::newRow("time up with the last request answered")
        << lost_then({reply}) << 71 << K::Updater_Ended << 13 << 1 << qint64(4920 + 81);
    QTest::newRow("exactly 5000 ms is not yet past the limit")
        << lost_then({reply}) << 70 << K::Updater_Ended << 14 << 1 << qint64(4920 + 80 + 80);
    QTest::newRow("an error ends the test at once")
        << Script{Echo_Result::Error(Echo_Cause::Not_An_Address, QStringLiteral("x"))} << 5
        << K::Echo_Failed << 1 << 0 << qint64(-1);
    QTest::newRow("an error after a lost request keeps its outcome")
        << Script{none, Echo_Result::Error(QStringLiteral("send failed"))} << 5
        << K::Device_Not_Found << 2 << 2 << qint64(-1);
}

void Test_Update_Sequence::Reachability()
{
    QFETCH(Script, script);
    QFETCH(int, reply_ms);
    QFETCH(Update_Result::Kind, end);
    QFETCH(int, attempts);
    QFETCH(int, ping_res);
    QFETCH(qint64, found_at);
    Sequence_Fixture f(script);
    f.Echo.Reply_Ms = reply_ms;
    const qint64 start = f.Fx.Clock.Now_Ms();
    QVERIFY(f.Run() >= 0);

    QCOMPARE(f.Results.size(), size_t(1));
    const Update_Result& r = f.Results.front();
    QCOMPARE(r.End, end);
    QCOMPARE(r.Attempts, attempts);
    QCOMPARE(r.Ping_Res, ping_res);
    QCOMPARE(f.Echo.Count(), attempts);
    QCOMPARE(f.Attempts.size(), attempts);
    QCOMPARE(f.Attempts.last(), attempts);
    // Every request carries the address as its data and waits 400 ms for its answer.
    QCOMPARE(f.Echo.Calls.first(), QStringLiteral("10.0.0.7 [10.0.0.7] 400"));
    QCOMPARE(f.Found_At < 0 ? qint64(-1) : f.Found_At - start, found_at);
    QCOMPARE(QFile::exists(f.Request().Job_Path), found_at >= 0);
    QCOMPARE(f.Fx.Runner.Started.size(), found_at >= 0 ? 1 : 0);
    if (end == Update_Result::Kind::Echo_Failed)
        QCOMPARE(r.Echo_Error.Cause, Echo_Cause::Not_An_Address);
    // Nothing is left scheduled once the sequence has ended.
    QVERIFY(!f.Sequence.Is_Busy());
}

void Test_Update_Sequence::Updater_Wait_data()
{
    QTest::addColumn<bool>("starts");
    QTest::addColumn<int>("looks"); // how many looks at it find it running
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<Update_Result::Kind>("end");
    QTest::addColumn<qint64>("waited"); // the clock's ms from its start to the end
    QTest::addColumn<int>("let_go");

    using K = Update_Result::Kind;
    QTest::newRow("ended at the first look: one pause")
        << true << 0 << 0 << K::Updater_Ended << qint64(10) << 0;
    QTest::newRow("runs 1.2 s, exit 3")
        << true << 120 << 3 << K::Updater_Ended << qint64(1210) << 0;
    QTest::newRow("ends at the last look before the limit")
        << true << 15000 << 0 << K::Updater_Ended << qint64(150010) << 0;
    QTest::newRow("still running at 150 s: let go")
        << true << 15001 << 0 << K::Updater_Timed_Out << qint64(150000) << 1;
    QTest::newRow("not started") << false << 0 << 0 << K::Updater_Not_Started << qint64(0) << 0;
}

void Test_Update_Sequence::Updater_Wait()
{
    QFETCH(bool, starts);
    QFETCH(int, looks);
    QFETCH(int, exit_code);
    QFETCH(Update_Result::Kind, end);
    QFETCH(qint64, waited);
    QFETCH(int, let_go);
    Sequence_Fixture f;
    f.Fx.Runner.Starts = starts;
    f.Fx.Runner.Run_Polls = looks;
    f.Fx.Runner.Exit = {false, exit_code};
    QVERIFY(f.Run() >= 0);

    QCOMPARE(f.Results.size(), size_t(1));
    const Update_Result& r = f.Results.front();
    QCOMPARE(r.End, end);
    QCOMPARE(f.Fx.Clock.Now_Ms() - f.Found_At, waited);
    QCOMPARE(f.Fx.Runner.Let_Go_Count, let_go);
    QCOMPARE(r.Updated(), end == Update_Result::Kind::Updater_Ended && exit_code == 0);
    if (end == Update_Result::Kind::Updater_Ended)
        QCOMPARE(r.Exit.Code, exit_code);
    if (!starts) {
        QCOMPARE(r.Reason, QStringLiteral("refused"));
        QVERIFY(f.Progress.isEmpty());
    } else {
        // Every look is shown with the time since the start, one every 10 ms, but the one that
        // finds the time up.
        const int shown = let_go ? 15000 : looks + 1;
        QCOMPARE(f.Progress.first(), qint64(0));
        QCOMPARE(f.Progress.size(), shown);
        QCOMPARE(f.Progress.last(), qint64(shown - 1) * 10);
    }
    QCOMPARE(f.Fx.Runner.Started.size(), 1);
}

void Test_Update_Sequence::Earlier_Updater_Still_Running_Stops_Everything()
{
    Sequence_Fixture f;
    f.Fx.Runner.Run_Polls = 5;
    QVERIFY(f.Fx.Runner.Start(QStringLiteral("earlier"), nullptr));
    f.Run();
    QCOMPARE(f.Results.size(), size_t(1));
    QCOMPARE(f.Results.front().End, Update_Result::Kind::Updater_Still_Running);
    QCOMPARE(f.Echo.Count(), 0);
    QVERIFY(!QFile::exists(f.Request().Job_Path));
    QCOMPARE(f.Fx.Runner.Started, QStringList{"earlier"});
}

// The real client's request blocks its thread for up to its time-out: the sequence's thread is
// free meanwhile, and the answer arrives there as an event.
void Test_Update_Sequence::Real_Echo_Client_On_A_Worker()
{
    Sequence_Fixture f;
    System_Echo_Client echo;
    Update_Sequence sequence(echo, f.Fx.Runner, f.Fx.Clock);
    Update_Result result;
    connect(&sequence, &Update_Sequence::Finished, [&](const Update_Result& r) { result = r; });
    Update_Request request = f.Request();
    request.Address = QStringLiteral("127.0.0.1");
    sequence.Start(request);
    QCOMPARE(sequence.Current(), Update_Sequence::Step::Echo_Request);
    QVERIFY(Run_Sequence(sequence, f.Fx.Clock));
    if (result.End == Update_Result::Kind::Echo_Failed)
        QSKIP(qPrintable("this machine sends no echo request to 127.0.0.1: " +
                         result.Echo_Error.Problem));
    QCOMPARE(result.End, Update_Result::Kind::Updater_Ended);
    QCOMPARE(result.Attempts, 2);
}

QTEST_GUILESS_MAIN(Test_Update_Sequence)
#include "Test_Update_Sequence.moc"
