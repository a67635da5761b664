/*
 * Tests the version check against a small HTTP server on loopback whose reply each test sets:
 * status, body, silence, or a body that never ends. Each test points an Http_Version_Source at the
 * server's port, starts Check_Version and waits for the answer. It then compares the answer with
 * what the server recorded, such as requests and closed connections. Client and server share the
 * test thread, so every wait spins the event loop with qWaitFor, qWait or QTRY_*. Conv_Version,
 * Download_Link and Request_Url are checked directly, without a server.
 */
#include "app/Version_Check.h"
#include "common/Identity.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

// Needed so QTest::addColumn<Version_Answer> and QFETCH can carry the answer as table data in
// Replies_data.
Q_DECLARE_METATYPE(Version_Answer)

namespace {

// A one-page web server on loopback: records each request and answers it with a fixed status
// and body, or keeps silent, or sends a body without end (as fast as the client reads, or one
// byte at a time) until the client closes.
class Loopback_Server : public QObject {
public:
    // Sent first, followed by a fixed Content-Type header and the blank line. Rows may put extra
    // header lines after a "\r\n" inside it, such as Location or Content-Length.
    QByteArray Status_Line = QByteArrayLiteral("HTTP/1.0 200 OK");
    QByteArray Body;
    // When set, the request is recorded but nothing is written and the socket stays open, so only
    // the client's time limit or its destruction ends the exchange.
    bool Silent = false;
    bool Endless = false;
    // Milliseconds between single blanks sent after the body without ever closing. 0 means the
    // server closes right after the body.
    int Drip_Ms = 0;

    // Each request head as received, one entry per connection that got as far as the blank line.
    QList<QByteArray> Requests;
    // Counts every disconnected signal, including closes the server starts. In the Silent, Endless
    // and Drip modes the server never closes, so there only the client raises it.
    int Closed_By_Client = 0;
    // Total filler bytes written by Flood, checked by Endless_Body to stay below the 1 GiB cap.
    qint64 Endless_Bytes_Sent = 0;

    // The connection handler is hooked up before listening, so no early connection goes unserved.
    // Returns false when listening fails.
    bool Start()
    {
        connect(&Server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several queued connections, so the loop
            // drains them all.
            while (QTcpSocket* s = Server.nextPendingConnection())
                Serve(s);
        });
        // No port is given, so the system picks a free one; Port() reports it.
        return Server.listen(QHostAddress::LocalHost);
    }
    int Port() const { return Server.serverPort(); }

private:
    // The request buffer is shared by the lambda copies, so it lives as long as the socket's
    // connections.
    void Serve(QTcpSocket* socket)
    {
        auto request = std::make_shared<QByteArray>();
        // deleteLater rather than delete, because this runs inside a signal emitted by the socket
        // itself.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            ++Closed_By_Client;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            request->append(socket->readAll());
            // Reads may split the head, so bytes pile up until the blank line ending the headers
            // arrives. A GET carries no body, so that is the whole request.
            if (!request->contains("\r\n\r\n"))
                return;
            Requests.append(*request);
            if (Silent)
                return;
            // Head and body go out in one write, so a row's status text is spliced straight into
            // the header block.
            socket->write(Status_Line + "\r\nContent-Type: text/html\r\n\r\n" + Body);
            if (Endless)
                Flood(socket);
            else if (Drip_Ms > 0)
                Drip(socket);
            else
                socket->disconnectFromHost();
        });
    }

    // Blanks, a block whenever the last one has left, up to 1 GB.
    void Flood(QTcpSocket* socket)
    {
        // One 64 KiB block of blanks, reused for every write.
        const QByteArray block(64 * 1024, ' ');
        const auto more = [this, socket, block] {
            // A new block is written only when the last one has fully left, so at most one block
            // is buffered. The 2^30 cap (16384 blocks) ends the flood if the client never stops
            // reading.
            if (socket->bytesToWrite() == 0 && Endless_Bytes_Sent < (qint64(1) << 30))
                Endless_Bytes_Sent += socket->write(block);
        };
        connect(socket, &QTcpSocket::bytesWritten, this, more);
        // The first call starts the flood; every later one comes from bytesWritten.
        more();
    }

    void Drip(QTcpSocket* socket)
    {
        // Parented to the socket, so the timer dies with it and dripping stops once the client's
        // close deletes the socket.
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        timer->start(Drip_Ms);
    }

    QTcpServer Server;
};

// Runs one check and waits for its answer.
std::optional<Version_Answer> Check_Once(Version_Source& source)
{
    // Lives only for this call. The callback is bound to it, and the answer arrives later through
    // the event loop.
    QObject context;
    std::optional<Version_Answer> answer;
    source.Check_Version(&context, [&answer](Version_Answer a) { answer = a; });
    // Waits at most 8000 ms. On timeout, nullopt differs from every expected answer, so the
    // QCOMPARE fails visibly.
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 8000))
        return std::nullopt;
    return answer;
}

// The reply naming the built-in version moved by offset thousandths ("VER. 1.003").
QByteArray Reply_Naming(int offset)
{
    // Example: for a built-in "1.002", Conv_Version gives 1002. Offset 8 makes 1010, printed as
    // 1010/1000 = 1 and 1010%1000 = 10, zero-padded to "010", giving "VER. 1.010".
    const int version = Conv_Version(Software_Version) + offset;
    return QStringLiteral("VER. %1.%2")
        .arg(version / 1000)
        .arg(version % 1000, 3, 10, QLatin1Char('0'))
        .toLatin1();
}

// Appends blanks up to size. Example: the 10-byte "VER. 1.010" padded to Version_Reply_Limit gives
// a body of exactly the limit.
QByteArray Padded(const QByteArray& text, qsizetype size)
{
    return text + QByteArray(size - text.size(), ' ');
}

} // namespace

class Test_Version_Check : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The checks below talk to loopback only; a proxy from the environment must not interfere.
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    // The rows fix how Conv_Version reads: after the first blank and with blanks trimmed, at least
    // five characters; digits at the first, third, fourth and fifth places form the number; later
    // characters are ignored. Anything else gives -1.
    void Conv_Version_Cases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("reply") << "VER. 1.003" << 1003;
        QTest::newRow("no blank") << "1.002" << 1002;
        QTest::newRow("lower case") << "ver. 1.010" << 1010;
        QTest::newRow("blanks around version") << "VER.   2.500  " << 2500;
        QTest::newRow("only the first blank splits") << "A B 1.234" << -1;
        QTest::newRow("too short") << "VER. 1.0" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("only a word") << "VER." << -1;
        QTest::newRow("second character is not looked at") << "VER. 1x234" << 1234;
        QTest::newRow("longer text uses five characters") << "VER. 1.0029" << 1002;
        QTest::newRow("letters") << "VER. a.bcd" << -1;
        QTest::newRow("hexadecimal look-alike") << "VER. $.123" << -1;
        QTest::newRow("x prefix look-alike") << "VER. x.fff" << -1;
        QTest::newRow("zero version") << "VER. 0.000" << 0;
    }
    void Conv_Version_Cases()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(Conv_Version(text), expected);
    }

    void Download_Link_Text()
    {
        // The caption is wrapped in a fixed link. The second check shows that &, < and > in it
        // come out escaped.
        QCOMPARE(Download_Link(QStringLiteral("New!")),
                 QStringLiteral("<a href=\"http://www.tarnwell.example/Home/download/"
                                "download.asp#GWX4410\">New!</a>"));
        // A translated caption is shown as text, never taken as markup.
        QVERIFY(Download_Link(QStringLiteral("A & <b>")).endsWith("\">A &amp; &lt;b&gt;</a>"));
    }

    void Request_Url_Of_The_Maker()
    {
        // The maker's host yields a fixed path with a query naming the software.
        QCOMPARE(Http_Version_Source(Maker_Host).Request_Url(),
                 QStringLiteral(
                     "http://www.tarnwell.example/home/download/GetversionSW.asp?nomesw=CFX4410"));
    }

    // The request as it reaches the service.
    void Request_As_Sent()
    {
        Loopback_Server server;
        QVERIFY(server.Start());
        server.Body = Reply_Naming(0);
        Http_Version_Source source(QStringLiteral("127.0.0.1"), server.Port());
        QCOMPARE(Check_Once(source), std::optional(Version_Answer::Not_Newer));

        QCOMPARE(server.Requests.size(), 1);
        // Splitting on '\n' leaves each header line's '\r' at its end, hence the "\r" in both
        // expectations.
        const QList<QByteArray> lines = server.Requests[0].split('\n');
        QCOMPARE(lines[0], QByteArrayLiteral(
                               "GET /home/download/GetversionSW.asp?nomesw=CFX4410 HTTP/1.0\r"));
        // On failure the whole request is printed, to show what was sent instead.
        QVERIFY2(lines.contains("Accept: " + Version_Accept_Header + "\r"),
                 server.Requests[0].constData());
    }

    // Replies of the service and what the check makes of them.
    void Replies_data()
    {
        // A status column rather than a fixed one lets rows add header lines and malformed first
        // lines.
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Version_Answer>("expected");
        const QByteArray ok = "HTTP/1.0 200 OK";
        QTest::newRow("equal") << ok << Reply_Naming(0) << Version_Answer::Not_Newer;
        // Offset 8 makes the reply 8 thousandths newer than the built-in version.
        QTest::newRow("newer") << ok << Reply_Naming(8) << Version_Answer::Newer;
        QTest::newRow("older") << ok << Reply_Naming(-1) << Version_Answer::Not_Newer;
        QTest::newRow("newer in lower case")
            << ok << Reply_Naming(8).toLower() << Version_Answer::Newer;
        QTest::newRow("service does not know us")
            << ok << QByteArray("VER. 0.000") << Version_Answer::Not_Newer;
        QTest::newRow("unknown in lower case")
            << ok << QByteArray("ver. 0.000") << Version_Answer::Not_Newer;
        QTest::newRow("too short") << ok << QByteArray("VER. 1.0") << Version_Answer::Not_Newer;
        QTest::newRow("empty body") << ok << QByteArray() << Version_Answer::Not_Newer;
        QTest::newRow("blanks and line end around") << ok << " \r\n" + Reply_Naming(8) + "\r\n"
                                                    << Version_Answer::Newer;
        QTest::newRow("a web page")
            << ok << QByteArray("<html><body>Hello</body></html>") << Version_Answer::Not_Newer;
        QTest::newRow("other success status") << QByteArray("HTTP/1.0 203 Non-Authoritative")
                                              << Reply_Naming(8) << Version_Answer::Newer;
        QTest::newRow("not found") << QByteArray("HTTP/1.0 404 Not Found") << Reply_Naming(8)
                                   << Version_Answer::Unreachable;
        QTest::newRow("server error") << QByteArray("HTTP/1.0 500 Internal Server Error")
                                      << QByteArray() << Version_Answer::Unreachable;
        // The Location points at port 1 on loopback, where nothing listens. Unreachable shows the
        // 302 itself decides and no second request is made.
        QTest::newRow("redirect is not followed")
            << QByteArray("HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:1/") << Reply_Naming(8)
            << Version_Answer::Unreachable;
        QTest::newRow("redirect to itself is not followed")
            << QByteArray("HTTP/1.0 301 Moved Permanently\r\n"
                          "Location: /home/download/GetversionSW.asp?nomesw=CFX4410")
            << Reply_Naming(8) << Version_Answer::Unreachable;
        // The version text sits where the status line belongs, so the reply has no HTTP first line
        // at all.
        QTest::newRow("no status line")
            << Reply_Naming(8) << QByteArray() << Version_Answer::Unreachable;
        QTest::newRow("status of many digits") << QByteArray("HTTP/1.0 200000000000000000000 OK")
                                               << Reply_Naming(8) << Version_Answer::Unreachable;
        QTest::newRow("status of two digits")
            << QByteArray("HTTP/1.0 20 OK") << Reply_Naming(8) << Version_Answer::Unreachable;
        // A length too large for 64 bits must not wrap into a small valid length.
        QTest::newRow("length of many digits")
            << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 18446744073709551626")
            << Reply_Naming(8) << Version_Answer::Unreachable;
        QTest::newRow("negative length") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: -1")
                                         << Reply_Naming(8) << Version_Answer::Unreachable;
        // Only the 10-byte body follows a promise of 100 bytes, so the reply ends early.
        QTest::newRow("body shorter than its length")
            << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 100") << Reply_Naming(8)
            << Version_Answer::Unreachable;
        // The Content-Length of 10 is exactly "VER. 1.010". The blanks after it, twice the limit
        // in total, are neither read as body nor counted against the limit.
        QTest::newRow("bytes after the length are not the body")
            << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 10")
            << Padded(Reply_Naming(8), 2 * Version_Reply_Limit) << Version_Answer::Newer;
        // The headers alone pass the limit, even though the body is short.
        QTest::newRow("headers past the limit")
            << QByteArray("HTTP/1.0 200 OK\r\nX-Pad: " + QByteArray(Version_Reply_Limit, 'a'))
            << Reply_Naming(8) << Version_Answer::Unreachable;
        // A body of exactly Version_Reply_Limit bytes is still read. One byte more, in the next
        // row, makes it Unreachable.
        QTest::newRow("reply of exactly the limit")
            << ok << Padded(Reply_Naming(8), Version_Reply_Limit) << Version_Answer::Newer;
        QTest::newRow("reply past the limit")
            << ok << Padded(Reply_Naming(8), Version_Reply_Limit + 1)
            << Version_Answer::Unreachable;
    }
    void Replies()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, body);
        QFETCH(Version_Answer, expected);
        // A fresh server per row, so Requests counts only this row's check.
        Loopback_Server server;
        QVERIFY(server.Start());
        server.Status_Line = status;
        server.Body = body;
        Http_Version_Source source(QStringLiteral("127.0.0.1"), server.Port());
        QCOMPARE(Check_Once(source), std::optional(expected));
        // Exactly one request: no answer, good or bad, leads to a retry.
        QCOMPARE(server.Requests.size(), 1);
    }

    // A body without end is cut at the limit, and its connection closed.
    void Endless_Body()
    {
        Loopback_Server server;
        QVERIFY(server.Start());
        server.Body = Reply_Naming(8);
        server.Endless = true;
        Http_Version_Source source(QStringLiteral("127.0.0.1"), server.Port());
        // The body starts with a newer version, yet the answer is Unreachable because the body
        // runs past the limit.
        QCOMPARE(Check_Once(source), std::optional(Version_Answer::Unreachable));
        // The server never closes in this mode, so this proves the client itself dropped the
        // connection.
        QTRY_COMPARE(server.Closed_By_Client, 1);
        // The cap was not what stopped the flood; the client's close was.
        QVERIFY2(server.Endless_Bytes_Sent < (qint64(1) << 30),
                 qPrintable(QString::number(server.Endless_Bytes_Sent)));
    }

    // Bytes that keep coming, slowly, do not stretch the time limit.
    void Dripping_Body()
    {
        Loopback_Server server;
        QVERIFY(server.Start());
        server.Body = Reply_Naming(8);
        // Blanks every 20 ms against a 300 ms limit. About 15 of them arrive before the limit, so
        // the limit counts from the start, not from the last byte.
        server.Drip_Ms = 20;
        Http_Version_Source source(QStringLiteral("127.0.0.1"), server.Port(), 300);
        QCOMPARE(Check_Once(source), std::optional(Version_Answer::Unreachable));
        QTRY_COMPARE(server.Closed_By_Client, 1);
    }

    // The version built in is one the check reads back as the same text: "1.002" is 1002.
    void Built_In_Version_Is_Understood()
    {
        const int version = Conv_Version(Software_Version);
        QVERIFY2(version > 0, qPrintable(Software_Version));
        // Rebuilding the text from the number gives back Software_Version exactly, which shows its
        // fraction has three digits.
        QCOMPARE(Reply_Naming(0), "VER. " + Software_Version.toLatin1());
    }

    void Server_That_Never_Answers_Times_Out()
    {
        Loopback_Server server;
        QVERIFY(server.Start());
        server.Silent = true;
        Http_Version_Source source(QStringLiteral("127.0.0.1"), server.Port(), 300);
        QCOMPARE(Check_Once(source), std::optional(Version_Answer::Unreachable));
        // The request did arrive, so Unreachable here comes from the time limit, not from a failed
        // connection.
        QCOMPARE(server.Requests.size(), 1);
    }

    void Nobody_Listening()
    {
        int port = 0;
        {
            // The listener gets a free port and is destroyed when the block ends, so a connection
            // to that port should be refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        Http_Version_Source source(QStringLiteral("127.0.0.1"), port);
        QCOMPARE(Check_Once(source), std::optional(Version_Answer::Unreachable));
    }

    void IPv6_Loopback()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHostIPv6))
            QSKIP("no IPv6 loopback here");
        const int port = probe.serverPort();
        // Closed before the check, so nothing listens. The test pins down the bracketed URL form
        // and the failure answer.
        probe.close();
        Http_Version_Source source(QStringLiteral("::1"), port);
        QCOMPARE(source.Request_Url(),
                 QStringLiteral("http://[::1]:%1/home/download/GetversionSW.asp?nomesw=CFX4410")
                     .arg(port));
        QCOMPARE(Check_Once(source), std::optional(Version_Answer::Unreachable));
    }

    // The answer comes on the user-interface thread, after Check_Version has returned.
    void Answer_Arrives_Later_On_The_Caller_Thread()
    {
        Loopback_Server server;
        QVERIFY(server.Start());
        server.Body = Reply_Naming(8);
        Http_Version_Source source(QStringLiteral("127.0.0.1"), server.Port());
        QObject context;
        std::optional<Version_Answer> answer;
        QThread* answered_on = nullptr;
        source.Check_Version(&context, [&](Version_Answer a) {
            answer = a;
            answered_on = QThread::currentThread();
        });
        // Still empty right after Check_Version returns, so the callback is never called
        // synchronously.
        QVERIFY(!answer.has_value());
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, Version_Answer::Newer);
        // The callback runs on the test's own thread, not on a worker.
        QCOMPARE(answered_on, QThread::currentThread());
    }

    // A window that goes away before the answer never hears of it.
    void Context_Destroyed_Before_The_Answer()
    {
        Loopback_Server server;
        QVERIFY(server.Start());
        server.Body = Reply_Naming(8);
        Http_Version_Source source(QStringLiteral("127.0.0.1"), server.Port());
        bool called = false;
        auto context = std::make_unique<QObject>();
        source.Check_Version(context.get(), [&called](Version_Answer) { called = true; });
        // The context goes before the event loop runs again, so the answer has not been delivered
        // yet.
        context.reset();
        QTRY_COMPARE(server.Closed_By_Client, 1);
        // After the exchange has ended, 100 ms more lets any late queued callback show up.
        QTest::qWait(100);
        QVERIFY(!called);
    }

    // Destroying the source (at program end) stops a running request at once, without an answer.
    void Source_Destroyed_While_Waiting()
    {
        Loopback_Server server;
        QVERIFY(server.Start());
        server.Silent = true;
        QObject context;
        bool called = false;
        {
            // The 60 s limit cannot expire during the test, so only destroying the source can end
            // the request.
            Http_Version_Source source(QStringLiteral("127.0.0.1"), server.Port(), 60000);
            source.Check_Version(&context, [&called](Version_Answer) { called = true; });
            // The request must have reached the server before the source is destroyed.
            QTRY_COMPARE(server.Requests.size(), 1);
        }
        // The Silent server never closes, so this close comes from the source's destructor.
        QTRY_COMPARE(server.Closed_By_Client, 1);
        QTest::qWait(100);
        QVERIFY(!called);
    }

    // Several checks at once each get their own answer.
    void Overlapping_Checks()
    {
        Loopback_Server server;
        QVERIFY(server.Start());
        server.Body = Reply_Naming(8);
        Http_Version_Source source(QStringLiteral("127.0.0.1"), server.Port());
        QObject context;
        int answers = 0;
        // All three checks are started on one source before any answer is back.
        for (int i = 0; i < 3; ++i)
            source.Check_Version(&context, [&answers](Version_Answer a) {
                QCOMPARE(a, Version_Answer::Newer);
                ++answers;
            });
        QTRY_COMPARE(answers, 3);
        QCOMPARE(server.Requests.size(), 3);
    }
};

// Runs the tests with a non-GUI application object, whose event loop drives both the server and
// the checks.
QTEST_GUILESS_MAIN(Test_Version_Check)
#include "Test_Version_Check.moc"
