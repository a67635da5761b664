// The system echo client for real, on each of its three paths: the loopback address, and hosts in
// network namespaces that the test creates and removes (one answers, one ignores echo requests,
// one address has no route). Only 127.0.0.1 and documentation addresses inside those namespaces
// are ever used. The causes of a request that cannot be made are driven for real too: an ordinary
// user without the ping capability, a machine without the ping program, a host without a route.

#include "Run_Sequence.h"
#include "Temp_Program.h"
#include "device/Device_Update_Step.h"
#include "device/Icmp_Echo.h"
#include "device/UBoot.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// These addresses exist only inside the namespaces the test builds.
const QString Answering_Host = QStringLiteral("192.0.2.10");
const QString Quiet_Host = QStringLiteral("198.51.100.20");
// No route leads there from the client namespace.
const QString Unrouted_Host = QStringLiteral("203.0.113.5");
// The dialog puts this text before the cause of each failed request. Expected messages are built
// from it.
const QString Check_Address = QStringLiteral("Error!!! Check the Ip Address\n");

// Runs the command directly, without a shell, with stderr merged into stdout. It succeeds only
// when the command finishes within 20 s, exits normally and returns code 0. The output is filled
// in even on failure, so Problem can carry the command's own text.
bool Run(const QStringList& command, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(command.first(), command.mid(1));
    const bool ok =
        p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

// A client namespace linked to two host namespaces by veth pairs: 192.0.2.1 <-> 192.0.2.10
// (answers) and 198.51.100.1 <-> 198.51.100.20 (ignores echo requests). The client namespace lets
// every group open ping sockets.
class Test_Network {
public:
    // Names carry the process id, so concurrent runs do not collide. Ready stays false at the
    // first failing step, and Problem then holds that step's output.
    Test_Network()
    {
        const QString id = QString::number(::getpid());
        Client = "fabecho" + id + "c";
        Answering = "fabecho" + id + "a";
        Quiet = "fabecho" + id + "q";
        // Each namespace is added to Created as soon as it exists, so the destructor removes it
        // even if later setup fails. Bringing lo up makes loopback work inside.
        for (const QString& ns : {Client, Answering, Quiet}) {
            if (!Run({"ip", "netns", "add", ns}, &Problem))
                return;
            Created << ns;
            Run({"ip", "-n", ns, "link", "set", "lo", "up"});
        }
        const QString a = "fea" + id;
        const QString q = "feq" + id;
        // The links come first because the sysctls need the namespaces to exist. The quiet host
        // ignores every echo request, and the client opens ping sockets to all groups, 0 to
        // 2147483647.
        const bool ok = Link(a, Answering, "192.0.2.1/24", "192.0.2.10/24") &&
                        Link(q, Quiet, "198.51.100.1/24", "198.51.100.20/24") &&
                        Write_Sys(Quiet, "net/ipv4/icmp_echo_ignore_all", "1") &&
                        Write_Sys(Client, "net/ipv4/ping_group_range", "0 2147483647");
        Ready = ok;
    }
    // Removes only the namespaces this object created.
    ~Test_Network()
    {
        for (const QString& ns : Created)
            Run({"ip", "netns", "del", ns});
    }

    bool Ready = false;
    QString Problem;
    QString Client;
    QString Answering;
    QString Quiet;

    // Runs work on a thread that lives in the client namespace.
    template <typename Work> bool In_Client(Work work) const
    {
        bool entered = false;
        std::thread t([&] {
            entered = Enter(Client);
            if (entered)
                work();
        });
        t.join();
        return entered;
    }

    // Moves the calling thread into namespace ns.
    static bool Enter(const QString& ns)
    {
        // Namespaces made by "ip netns add" can be opened under /var/run/netns. The descriptor is
        // closed after setns, since the thread stays in the namespace anyway.
        const int fd = ::open(qPrintable("/var/run/netns/" + ns), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool ok = ::setns(fd, CLONE_NEWNET) == 0;
        ::close(fd);
        return ok;
    }

private:
    // Creates a veth pair with name in the client namespace and name plus "p" in the host's. It
    // then gives each end its address and brings both up. The && chain stops at the first failure
    // and leaves its output in Problem.
    bool Link(const QString& name, const QString& host_ns, const QString& client_address,
              const QString& host_address)
    {
        const QString peer = name + "p";
        return Run({"ip", "link", "add", name, "netns", Client, "type", "veth", "peer", "name",
                    peer, "netns", host_ns},
                   &Problem) &&
               Run({"ip", "-n", Client, "addr", "add", client_address, "dev", name}, &Problem) &&
               Run({"ip", "-n", host_ns, "addr", "add", host_address, "dev", peer}, &Problem) &&
               Run({"ip", "-n", Client, "link", "set", name, "up"}, &Problem) &&
               Run({"ip", "-n", host_ns, "link", "set", peer, "up"}, &Problem);
    }
    // The redirection needs a shell, and running it through "ip netns exec" sets the per-namespace
    // network sysctl, not the machine's.
    bool Write_Sys(const QString& ns, const QString& key, const QString& value)
    {
        return Run(
            {"ip", "netns", "exec", ns, "sh", "-c", "echo '" + value + "' > /proc/sys/" + key},
            &Problem);
    }

    QStringList Created;
};

// Shared by all test functions. It is built in initTestCase only when running as root, and
// destroyed in cleanupTestCase.
std::unique_ptr<Test_Network> Network;

// Turns a result into one comparable string. For example, Reply with 9 data bytes gives "reply 9",
// and an Error with cause No_Route gives "no route to " followed by Problem, which the rows expect
// to be the address.
QString Outcome_Text(const Echo_Result& r)
{
    switch (r.Outcome) {
    case Echo_Result::Kind::Reply:
        return QStringLiteral("reply %1").arg(r.Data_Bytes);
    case Echo_Result::Kind::No_Reply:
        return QStringLiteral("no reply");
    case Echo_Result::Kind::Error:
        break;
    }
    if (r.Cause == Echo_Cause::No_Route)
        return QStringLiteral("no route to ") + r.Problem;
    return QStringLiteral("error: ") + r.Problem;
}

// Tries to open an unprivileged ICMP datagram socket, which ping_group_range allows or refuses for
// this process's groups.
bool Ping_Sockets_Open_Here()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// A macro, not a function, because QSKIP must return from the calling test function itself.
#define REQUIRE_NETWORK()                                                                          \
    do {                                                                                           \
        if (::geteuid() != 0)                                                                      \
            QSKIP("network namespaces need root; not running as root");                            \
        if (!Network || !Network->Ready)                                                           \
            QSKIP(qPrintable("network namespaces cannot be made here: " +                          \
                             (Network ? Network->Problem : QString())));                           \
    } while (false)

} // namespace

class Test_Icmp_Echo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void Loopback_Answers_data();
    void Loopback_Answers();
    void Unusable_Address_Is_An_Error_data();
    void Unusable_Address_Is_An_Error();
    void Namespace_Hosts_data();
    void Namespace_Hosts();
    void Causes_Are_Told_data();
    void Causes_Are_Told();
    void Ordinary_User_Gets_An_Answer_data();
    void Ordinary_User_Gets_An_Answer();
    void Dialog_Finds_Only_The_Answering_Device_data();
    void Dialog_Finds_Only_The_Answering_Device();
};

// Without root no namespaces are built, so Network stays null and REQUIRE_NETWORK skips.
void Test_Icmp_Echo::initTestCase()
{
    if (::geteuid() == 0)
        Network = std::make_unique<Test_Network>();
}

void Test_Icmp_Echo::cleanupTestCase()
{
    Network.reset();
}

// Every path, the automatic choice included, against the loopback address.
void Test_Icmp_Echo::Loopback_Answers_data()
{
    QTest::addColumn<Echo_Path>("path");
    QTest::newRow("automatic") << Echo_Path::Automatic;
    QTest::newRow("ping socket") << Echo_Path::Datagram_Socket;
    QTest::newRow("raw socket") << Echo_Path::Raw_Socket;
    QTest::newRow("ping program") << Echo_Path::Ping_Program;
}

void Test_Icmp_Echo::Loopback_Answers()
{
    QFETCH(Echo_Path, path);
    // Paths this process may not use are skipped, not failed.
    if (path == Echo_Path::Datagram_Socket && !Ping_Sockets_Open_Here())
        QSKIP("net.ipv4.ping_group_range excludes this user here; covered in a namespace");
    if (path == Echo_Path::Raw_Socket && ::geteuid() != 0)
        QSKIP("raw sockets need CAP_NET_RAW; not running as root");
    System_Echo_Client client(path);
    const Echo_Result r = client.Echo(QStringLiteral("127.0.0.1"), "127.0.0.1", 400);
    QCOMPARE(Outcome_Text(r), QStringLiteral("reply 9"));
    // The automatic choice may fall back, so only a fixed path is checked to be the one actually
    // used.
    if (path != Echo_Path::Automatic)
        QCOMPARE(client.Last_Path(), path);
}

// Malformed addresses across several paths. Each must fail before sending and name the text it was
// given.
void Test_Icmp_Echo::Unusable_Address_Is_An_Error_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<Echo_Path>("path");
    QTest::newRow("octet above 255") << "127.0.0.256" << Echo_Path::Automatic;
    QTest::newRow("three octets") << "127.0.1" << Echo_Path::Ping_Program;
    QTest::newRow("name, not an address") << "localhost" << Echo_Path::Ping_Program;
    QTest::newRow("empty octets") << "..." << Echo_Path::Automatic;
    QTest::newRow("letters") << "a.b.c.d" << Echo_Path::Raw_Socket;
}

void Test_Icmp_Echo::Unusable_Address_Is_An_Error()
{
    QFETCH(QString, host);
    QFETCH(Echo_Path, path);
    System_Echo_Client client(path);
    // The host text doubles as the payload, and the error must quote it.
    const Echo_Result r = client.Echo(host, host.toUtf8(), 400);
    QCOMPARE(r.Outcome, Echo_Result::Kind::Error);
    QVERIFY(r.Problem.contains(host));
}

void Test_Icmp_Echo::Namespace_Hosts_data()
{
    QTest::addColumn<Echo_Path>("path");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("outcome");
    const std::pair<const char*, Echo_Path> paths[] = {{"ping socket", Echo_Path::Datagram_Socket},
                                                       {"raw socket", Echo_Path::Raw_Socket},
                                                       {"ping program", Echo_Path::Ping_Program},
                                                       {"automatic", Echo_Path::Automatic}};
    for (const auto& [name, path] : paths) {
        QTest::addRow("%s, answering host", name) << path << Answering_Host << "reply 10";
        QTest::addRow("%s, quiet host", name) << path << Quiet_Host << "no reply";
        QTest::addRow("%s, host without a route", name)
            << path << Unrouted_Host << "no route to 203.0.113.5";
    }
}

void Test_Icmp_Echo::Namespace_Hosts()
{
    QFETCH(Echo_Path, path);
    QFETCH(QString, host);
    QFETCH(QString, outcome);
    REQUIRE_NETWORK();
    Echo_Result r;
    Echo_Path used = Echo_Path::Automatic;
    qint64 took = 0;
    // The request runs on a thread inside the client namespace. QVERIFY fails if the thread could
    // not enter it, and the results are read back only after the join.
    QVERIFY(Network->In_Client([&] {
        System_Echo_Client client(path);
        QElapsedTimer clock;
        clock.start();
        r = client.Echo(host, host.toUtf8(), 400);
        took = clock.elapsed();
        used = client.Last_Path();
    }));
    QCOMPARE(Outcome_Text(r), outcome);
    // The namespace opens ping sockets, so the automatic choice takes the first path.
    QCOMPARE(used, path == Echo_Path::Automatic ? Echo_Path::Datagram_Socket : path);
    // The time-out is 400 ms. A lower bound of 350 shows that the client waited rather than giving
    // up at once.
    if (outcome == QLatin1String("no reply"))
        QVERIFY2(took >= 350, qPrintable(QString::number(took))); // waited for the time-out
}

void Test_Icmp_Echo::Causes_Are_Told_data()
{
    // The probe in ECHO_PROBE prints the path that met the problem, then an "error: " line ending
    // in the dialog's message.
    QTest::addColumn<QString>("ns");     // which namespace: client or quiet
    QTest::addColumn<bool>("hide_ping"); // the ping program hidden from the probe
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");    // the path that met the problem
    QTest::addColumn<QString>("message"); // what the update dialog shows

    // The quiet host's namespace keeps ping sockets closed, like a fresh system; no_new_privs
    // keeps the ping program from using its capability.
    QTest::newRow("ordinary user without the ping capability")
        << "quiet" << false << "127.0.0.1"
        << "ping program" << Check_Address + "No permission to send ICMP echo requests";
    QTest::newRow("machine without the ping program")
        << "quiet" << true << "127.0.0.1"
        << "ping program"
        << Check_Address +
               "The ping program is not installed, and this user may not send ICMP echo requests";
    QTest::newRow("host without a route") << "client" << false << Unrouted_Host << "ping socket"
                                          << Check_Address + "No route to host 203.0.113.5";
}

void Test_Icmp_Echo::Causes_Are_Told()
{
    QFETCH(QString, ns);
    QFETCH(bool, hide_ping);
    QFETCH(QString, host);
    QFETCH(QString, path);
    QFETCH(QString, message);
    REQUIRE_NETWORK();
    // User and group 65534, with no supplementary groups and no_new_privs, so the ping program
    // cannot use its file capability.
    const QString user =
        QStringLiteral("setpriv --reuid=65534 --regid=65534 --clear-groups --no-new-privs '%1' %2")
            .arg(QStringLiteral(ECHO_PROBE), host);
    QTemporaryDir dir;
    // An empty file is created, to be bound over /usr/bin/ping.
    const QString empty = dir.path() + QStringLiteral("/empty");
    QFile(empty).open(QIODevice::WriteOnly);
    // The hiding happens in a mount namespace of its own, seen by nobody else.
    const QString hide = QStringLiteral("mount --bind '%1' /usr/bin/ping && ").arg(empty);
    // "unshare --mount" gives the command a mount namespace of its own for the bind. "exec" makes
    // the probe's exit code the command's.
    const QStringList command{
        "ip",      "netns", "exec", ns == "client" ? Network->Client : Network->Quiet, "unshare",
        "--mount", "sh",    "-c",   (hide_ping ? hide : QString()) + "exec " + user};
    QString output;
    QVERIFY2(Run(command, &output), qPrintable(output));
    QVERIFY2(output.startsWith(path + "\nerror: ") && output.endsWith(message + u'\n'),
             qPrintable(output));
}

void Test_Icmp_Echo::Ordinary_User_Gets_An_Answer_data()
{
    QTest::addColumn<bool>("in_namespace");
    QTest::newRow("ping sockets closed: the ping program") << false;
    QTest::newRow("ping sockets open: a ping socket") << true;
}

// Outside a namespace the ping sockets must be closed, so the ordinary user has to fall back to
// the ping program. The row is skipped if this machine opens them to everyone. Inside the client
// namespace, a ping socket must serve.
void Test_Icmp_Echo::Ordinary_User_Gets_An_Answer()
{
    QFETCH(bool, in_namespace);
    if (::geteuid() != 0)
        QSKIP("changing to another user needs root; not running as root");
    if (in_namespace)
        REQUIRE_NETWORK();
    else if (Ping_Sockets_Open_Here())
        QSKIP("ping sockets are open for every user here, so the ping program is not needed");
    QStringList command{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                        QStringLiteral(ECHO_PROBE)};
    command << (in_namespace ? Answering_Host : QStringLiteral("127.0.0.1"));
    if (in_namespace)
        command = QStringList{"ip", "netns", "exec", Network->Client} + command;
    QString output;
    QVERIFY2(Run(command, &output), qPrintable(output));
    const QString expected = in_namespace ? "ping socket\nreply 10\n" : "ping program\nreply 9\n";
    QVERIFY2(output.endsWith(expected), qPrintable(output));
}

void Test_Icmp_Echo::Dialog_Finds_Only_The_Answering_Device_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("message"); // empty: found
    QTest::newRow("answering device") << Answering_Host << "";
    QTest::newRow("device ignoring echo requests") << Quiet_Host << "warning: Device Not Found!";
    QTest::newRow("host without a route")
        << Unrouted_Host << "error: " + Check_Address + "No route to host 203.0.113.5";
}

void Test_Icmp_Echo::Dialog_Finds_Only_The_Answering_Device()
{
    QFETCH(QString, host);
    QFETCH(QString, message);
    REQUIRE_NETWORK();
    // An empty message stands for a device that is found.
    const bool found = message.isEmpty();
    Temp_Program fx;
    fx.Make_Active_Configuration(QStringLiteral("Conf"));
    Bin_Images images; // written by the update step before the dialog opens
    Prepare_Update(fx.State->Files, images);
    // The real client; each request takes 2600 ms of the test's clock, so that two unanswered
    // ones run the test past its limit without waiting 5 s for real.
    class Clocked_Echo : public Echo_Client {
    public:
        Clocked_Echo(Echo_Client& real, Fake_Clock& clock) : Real(real), Time(clock) {}
        Echo_Result Echo(const QString& host, const QByteArray& data, int timeout_ms) override
        {
            const Echo_Result result = Real.Echo(host, data, timeout_ms);
            // Half the limit plus 100 ms per request, so one unanswered request stays within the
            // limit while two go past it.
            Time.Pass(Reachability_Limit_Ms / 2 + 100);
            return result;
        }
        Echo_Client& Real;
        Fake_Clock& Time;
    };
    System_Echo_Client system;
    Clocked_Echo echo(system, fx.Clock);
    TFBoot dialog(*fx.State, *fx.State, *fx.State, *fx.State,
                  Edges{fx.Messages, echo, fx.Runner, fx.Version, fx.Urls, fx.Chooser, fx.Clock});
    dialog.FormShow();
    // Each row's host is a dotted quad, so split gives the four values for the fields E_IP1 to
    // E_IP4.
    const QStringList octets = host.split(u'.');
    for (int k = 0; k < 4; ++k)
        dialog.findChild<QLineEdit*>(QStringLiteral("E_IP%1").arg(k + 1))->setText(octets[k]);
    // The "warning: " (9 characters) and "error: " (7 characters) prefixes are stripped.
    // Expectations are set before the click, so VERIFY_MESSAGES can check what the dialog showed.
    if (message.startsWith(QLatin1String("warning: ")))
        fx.Messages.Expect_Warning(message.mid(9));
    else if (!found)
        fx.Messages.Expect_Error(message.mid(7));

    // The user-interface thread itself moves into the client namespace for the test, and back.
    const int home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    QVERIFY(home >= 0);
    QVERIFY(Test_Network::Enter(Network->Client));
    const qint64 start = fx.Clock.Now_Ms();
    dialog.Btn_UpdateClick();
    // Each request leaves from a thread started here, in the namespace.
    const bool ended = Run_Sequence(*dialog.findChild<Update_Sequence*>(), fx.Clock);
    const qint64 took = fx.Clock.Now_Ms() - start;
    // The thread returns to its namespace before any check, since a failing QVERIFY leaves the
    // function at once.
    const bool back = ::setns(home, CLONE_NEWNET) == 0;
    ::close(home);
    QVERIFY(back);
    QVERIFY(ended);

    VERIFY_MESSAGES(fx.Messages);
    // Only a found device starts the runner, writes Ethernet_Update.xml and stores its address.
    // Otherwise the address keeps its earlier value.
    QCOMPARE(fx.Runner.Started.size(), found ? 1 : 0);
    QCOMPARE(QFile::exists(fx.State->Program_Folder + "/Ethernet_Update.xml"), found);
    QCOMPARE(fx.State->Device_IP_Address, found ? host : QStringLiteral("192.168.2.205"));
    // For a device that ignores echo requests, more than 5000 ms on the test's clock shows that
    // requests were repeated until the limit passed.
    if (message.startsWith(QLatin1String("warning: ")))
        QVERIFY2(took > 5000, qPrintable(QString::number(took)));
}

QTEST_MAIN(Test_Icmp_Echo)
#include "Test_Icmp_Echo.moc"
