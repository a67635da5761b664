#include "app/Version_Check.h"

#include "common/Identity.h"
#include "common/Text_Utils.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

// One check: its connection, its time limit and the reply read so far. It answers at most once,
// and deletes itself (later) once it has answered or its context has gone.
class Version_Request : public QObject {
public:
    Version_Request(const QUrl& url, int time_limit_ms, QObject* context,
                    std::function<void(Version_Answer)> done)
        : Url(url), Context(context), Done(std::move(done))
    {
        Time_Limit.setSingleShot(true);
        Time_Limit.start(time_limit_ms);
        connect(&Time_Limit, &QTimer::timeout, this,
                [this] { Finish(Version_Answer::Unreachable); });
        connect(context, &QObject::destroyed, this, [this] { Stop(); });
        connect(&Socket, &QTcpSocket::connected, this, [this] { Send(); });
        connect(&Socket, &QTcpSocket::readyRead, this, [this] { Take(Socket.readAll()); });
        connect(&Socket, &QTcpSocket::disconnected, this, [this] { Read_To_End(); });
        connect(&Socket, &QTcpSocket::errorOccurred, this, [this](QTcpSocket::SocketError error) {
            if (error == QTcpSocket::RemoteHostClosedError)
                Read_To_End();
            else
                Finish(Version_Answer::Unreachable);
        });
    }

    // The socket, deleted after this body, aborts its connection: no news of it comes here.
    ~Version_Request() override { Socket.disconnect(this); }

    // Connects; everything else follows from the socket and the time limit.
    void Start() { Socket.connectToHost(Url.host(), static_cast<quint16>(Url.port(80))); }

private:
    void Send()
    {
        const QByteArray target = Url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        Socket.write("GET " + target +
                     " HTTP/1.0\r\nHost: " + Url.authority(QUrl::FullyEncoded).toLatin1() +
                     "\r\nAccept: " + Version_Accept_Header + "\r\n\r\n");
    }

    // The server has closed: the body ends here.
    void Read_To_End()
    {
        if (Over)
            return;
        Take(Socket.readAll());
        if (Over)
            return;
        if (!Head_Read || Body.size() < Content_Length)
            Finish(Version_Answer::Unreachable);
        else
            Judge();
    }

    void Take(QByteArray bytes)
    {
        if (Over)
            return;
        if (!Head_Read) {
            Head.append(bytes);
            // The head ends at the first empty line, "\r\n" or a bare "\n".
            const qsizetype bare = Head.indexOf("\n\n");
            const qsizetype full = Head.indexOf("\n\r\n");
            const qsizetype end = full >= 0 && (bare < 0 || full < bare) ? full : bare;
            if (end < 0 || end > Version_Reply_Limit) {
                if (end >= 0 || Head.size() > Version_Reply_Limit)
                    Finish(Version_Answer::Unreachable);
                return;
            }
            bytes = Head.mid(end + (end == full ? 3 : 2));
            Head.truncate(end);
            if (!Take_Head()) {
                Finish(Version_Answer::Unreachable);
                return;
            }
            Head_Read = true;
        }
        if (Content_Length >= 0)
            bytes.truncate(Content_Length - Body.size()); // what follows is not the body
        if (Body.size() + bytes.size() > Version_Reply_Limit) {
            Finish(Version_Answer::Unreachable);
            return;
        }
        Body.append(bytes);
        if (Body.size() == Content_Length)
            Judge();
    }

    // The status line and the headers: false when the reply cannot be a version reply.
    bool Take_Head()
    {
        static const QRegularExpression status_line(
            QStringLiteral("^HTTP/1\\.[0-9] ([0-9]{3})(?:[ \t].*)?$"));
        QList<QByteArray> lines = Head.split('\n');
        for (QByteArray& line : lines)
            if (line.endsWith('\r'))
                line.chop(1);
        const QRegularExpressionMatch status = status_line.match(QString::fromLatin1(lines[0]));
        if (!status.hasMatch())
            return false;
        const int code = status.captured(1).toInt();
        if (code < 200 || code > 299)
            return false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            if (name == "transfer-encoding" && value.toLower() != "identity")
                return false;
            if (name == "content-length") {
                // Decimal digits only; a length past the limit is refused before it arrives.
                bool digits = !value.isEmpty() && value.size() <= 9;
                for (const char c : value)
                    digits = digits && c >= '0' && c <= '9';
                const qint64 length = digits ? value.toLongLong() : -1;
                if (length < 0 || length > Version_Reply_Limit ||
                    (Content_Length >= 0 && length != Content_Length))
                    return false;
                Content_Length = length;
            }
        }
        return true;
    }

    void Judge()
    {
        Finish(Reply_Is_Newer(Body) ? Version_Answer::Newer : Version_Answer::Not_Newer);
    }

    // Ends the check without an answer.
    void Stop()
    {
        if (Over)
            return;
        Over = true;
        Close();
    }

    void Finish(Version_Answer answer)
    {
        if (Over)
            return;
        Over = true;
        Close();
        if (Context)
            std::exchange(Done, nullptr)(answer);
    }

    void Close()
    {
        Time_Limit.stop();
        Socket.disconnect(this);
        Socket.abort();
        deleteLater();
    }

    QTimer Time_Limit{this};
    QTcpSocket Socket{this};
    const QUrl Url;
    const QPointer<QObject> Context;
    std::function<void(Version_Answer)> Done;
    QByteArray Head;
    bool Head_Read = false;
    qint64 Content_Length = -1; // -1: the body ends when the server closes
    QByteArray Body;
    bool Over = false; // answered or stopped
};

} // namespace

int Conv_Version(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    const QString version = Trim_Text(blank < 0 ? text : text.mid(blank + 1));
    if (version.size() < 5)
        return -1;
    const QString digits = QString(version[0]) + version[2] + version[3] + version[4];
    // Only decimal digits (with an optional sign) count: "1.0x2" or "1.$12" is no version.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QChar c = digits[i];
        const bool sign = i == 0 && (c == u'-' || c == u'+');
        if (!sign && (c < u'0' || c > u'9'))
            return -1;
    }
    return Text_To_Int(digits, -1);
}

bool Reply_Is_Newer(const QByteArray& body)
{
    const QString text = QString::fromLatin1(body);
    const QString judged = Upper_Text(Trim_Text(text));
    if (judged.isEmpty() || judged == QLatin1String("VER. 0.000"))
        return false;
    const int remote = Conv_Version(Trim_Text(text));
    const int local = Conv_Version(Software_Version);
    return remote != -1 && local != -1 && remote > local;
}

QString Download_Link(const QString& caption)
{
    return QStringLiteral("<a href=\"") + Maker_Download_Page + QStringLiteral("\">") +
           caption.toHtmlEscaped() + QStringLiteral("</a>");
}

Http_Version_Source::Http_Version_Source(const QString& host, int port, int time_limit_ms)
    : Host(host), Port(port), Time_Limit_Ms(time_limit_ms)
{
}

Http_Version_Source::~Http_Version_Source()
{
    // A socket deleted while connected is aborted: the server sees the connection close.
    for (const QPointer<QObject>& request : std::as_const(Running))
        delete request.data();
}

QString Http_Version_Source::Request_Url() const
{
    const QString host = Host.contains(u':') ? u'[' + Host + u']' : Host;
    const QString port = Port == 80 ? QString() : u':' + QString::number(Port);
    return QStringLiteral("http://") + host + port + Version_Service_Path +
           QStringLiteral("?nomesw=") + Software_Code;
}

void Http_Version_Source::Check_Version(QObject* context, std::function<void(Version_Answer)> done)
{
    Running.removeIf([](const QPointer<QObject>& r) { return r.isNull(); });
    auto* request =
        new Version_Request(QUrl(Request_Url()), Time_Limit_Ms, context, std::move(done));
    Running.append(request);
    // Connecting from the event loop: even a failure at once is answered after this returns.
    QMetaObject::invokeMethod(
        request, [request] { request->Start(); }, Qt::QueuedConnection);
}
