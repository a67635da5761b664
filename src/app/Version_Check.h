#pragma once
// The check for a newer version of this software: one HTTP/1.0 GET to the maker's version
// service, on the event loop of the user-interface thread, so that no window waits on the network.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

enum class Version_Answer {
    Newer,      // the service names a version above the built-in one
    Not_Newer,  // a reply came, but it names no newer version (or none this program understands)
    Unreachable // no connection, an error status, a time-out or an oversized reply
};

// The Accept header sent with the request.
inline const QByteArray Version_Accept_Header =
    QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");

// The most reply bytes read, in the body and, apart, in the status line and headers; a longer
// reply is not a version reply.
constexpr qsizetype Version_Reply_Limit = 64 * 1024;

// The version of a reply such as "VER. 1.003" as a number (1003): the text after the first blank
// (the whole text when there is none), trimmed; its characters 1, 3, 4 and 5 read as a decimal
// integer. -1 when that text is shorter than five characters or not an integer.
int Conv_Version(const QString& text);

// True when a reply body names a version above the built-in Software_Version.
bool Reply_Is_Newer(const QByteArray& body);

// "<a href="download page">caption</a>", the text of an update link (caption escaped for HTML).
QString Download_Link(const QString& caption);

// One asynchronous version check.
class Version_Source {
public:
    virtual ~Version_Source() = default;
    // Starts a check and returns at once; done runs later on the thread of context (the
    // user-interface thread), and never once context has been destroyed.
    virtual void Check_Version(QObject* context, std::function<void(Version_Answer)> done) = 0;
};

// The real check over HTTP/1.0 on a TCP socket of QtNetwork. A check gives Unreachable on any
// failure: no connection, a reply that is not "HTTP/1.x" with a success status (2xx, three
// digits; a redirection is not followed), a body or header section past Version_Reply_Limit, a
// body shorter than its Content-Length, a coding other than the plain one, or the time limit
// (counted from the start of the check to the last byte, however slowly the bytes come).
class Http_Version_Source : public Version_Source {
public:
    // host: a name or an address (IPv6 without brackets); port: the TCP port of the service.
    explicit Http_Version_Source(const QString& host, int port = 80, int time_limit_ms = 10000);
    // Stops the checks still running and closes their connections; their answers are dropped.
    // Not to be called from inside an answer of this source.
    ~Http_Version_Source() override;

    Http_Version_Source(const Http_Version_Source&) = delete;
    Http_Version_Source& operator=(const Http_Version_Source&) = delete;

    // done runs on the thread that calls this (which must run an event loop, and be context's),
    // never before this returns.
    void Check_Version(QObject* context, std::function<void(Version_Answer)> done) override;

    // The address requested: service path and query on the host.
    QString Request_Url() const;

private:
    QString Host;
    int Port;
    int Time_Limit_Ms;
    QList<QPointer<QObject>> Running; // the checks not yet deleted
};
