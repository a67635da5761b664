#include "app/Version_Check.h"

#include "common/Identity.h"
#include "common/Text_Utils.h"

#include <curl/curl.h>

#include <mutex>

namespace {

// Reply bytes collected by libcurl, up to the limit.
struct Reply_Buffer {
    QByteArray Body;
    bool Too_Long = false;
};

size_t Collect_Reply(char* data, size_t size, size_t count, void* user)
{
    auto* reply = static_cast<Reply_Buffer*>(user);
    const size_t bytes = size * count;
    if (static_cast<size_t>(reply->Body.size()) + bytes >
        static_cast<size_t>(Version_Reply_Limit)) {
        reply->Too_Long = true;
        return 0; // makes libcurl stop the transfer
    }
    reply->Body.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

int Stop_When_Cancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

void Init_Curl_Once()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Curl_Handle {
    CURL* Easy = curl_easy_init();
    curl_slist* Headers = nullptr;
    ~Curl_Handle()
    {
        curl_slist_free_all(Headers);
        curl_easy_cleanup(Easy);
    }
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

Version_Answer Fetch_Version_Answer(const QString& url, int time_limit_ms,
                                    const std::atomic<bool>& cancelled)
{
    Init_Curl_Once();
    Curl_Handle curl;
    if (!curl.Easy)
        return Version_Answer::Unreachable;

    Reply_Buffer reply;
    const QByteArray url_bytes = url.toUtf8();
    const QByteArray accept = QByteArrayLiteral("Accept: ") + Version_Accept_Header;
    curl.Headers = curl_slist_append(nullptr, accept.constData());

    CURL* e = curl.Easy;
    curl_easy_setopt(e, CURLOPT_URL, url_bytes.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, curl.Headers);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(time_limit_ms));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L); // no SIGALRM: the request runs on its own thread
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect_Reply);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, Stop_When_Cancelled);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancelled));
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

    if (curl_easy_perform(e) != CURLE_OK || reply.Too_Long)
        return Version_Answer::Unreachable;
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299)
        return Version_Answer::Unreachable;
    return Reply_Is_Newer(reply.Body) ? Version_Answer::Newer : Version_Answer::Not_Newer;
}

Http_Version_Source::Http_Version_Source(const QString& host, int port, int time_limit_ms)
    : Host(host), Port(port), Time_Limit_Ms(time_limit_ms),
      Cancelled(std::make_shared<std::atomic<bool>>(false))
{
    Init_Curl_Once();
}

Http_Version_Source::~Http_Version_Source()
{
    Cancelled->store(true);
    for (const QPointer<QThread>& thread : std::as_const(Running)) {
        if (thread) {
            thread->wait();
            delete thread.data();
        }
    }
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
    Running.removeIf([](const QPointer<QThread>& t) { return t.isNull(); });

    struct Check {
        Version_Answer Answer = Version_Answer::Unreachable;
    };
    auto check = std::make_shared<Check>();
    const QString url = Request_Url();
    const int limit = Time_Limit_Ms;
    std::shared_ptr<std::atomic<bool>> cancelled = Cancelled;

    QThread* thread = QThread::create([check, url, limit, cancelled] {
        check->Answer = Fetch_Version_Answer(url, limit, *cancelled);
    });
    // finished is emitted on the worker thread; the answer is delivered in context's thread and
    // the connection is dropped with context.
    QObject::connect(thread, &QThread::finished, context,
                     [check, cancelled, done = std::move(done)] {
                         if (!cancelled->load())
                             done(check->Answer);
                     });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    Running.append(thread);
    thread->start();
}
