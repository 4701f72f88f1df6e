// The network side of the update check, in a module of its own that the
// program loads with its first request (see CurlHttpClient): libcurl, the TLS
// library and what they bring are not loaded before the window has opened.
//
// Each exchange runs on a thread of its own and drives libcurl there. Every
// byte a server sends is read by that thread and no other, and the exchange
// closes its connection itself before it reports its end: nothing of a request
// goes on working after it, however the server behaves.

#include "app/httpclient.h"

#include <curl/curl.h>

#include <QMetaObject>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <utility>
#include <vector>

namespace {

// The status line and header fields of one answer, together. libcurl keeps a
// line that has not ended yet up to 100 KiB and then ends the transfer itself.
constexpr qint64 kMaxHeaderSize = 64 * 1024;
// The most a request is sent on, to the same server, before it counts as a loop.
constexpr int kMaxRedirects = 50;
// How much of the body libcurl hands over at most in one piece.
constexpr long kReceiveBufferSize = 512 * 1024;

// What the exchange's thread shares with the caller's.
struct Caller
{
    QMutex mutex;
    QObject* context = nullptr; // takes the outcome; null once it, or the client, has gone
    CURLM* multi = nullptr;     // the exchange's, while it may wait on it
    std::atomic<bool> abandoned = false;

    // Nobody takes the outcome any more: the exchange ends as soon as its
    // thread notices, woken from its wait.
    void abandon()
    {
        QMutexLocker lock(&mutex);
        context = nullptr;
        abandoned = true;
        if (multi)
            curl_multi_wakeup(multi);
    }
};

struct Running
{
    std::unique_ptr<QThread> thread;
    std::shared_ptr<Caller> caller;
    QMetaObject::Connection abandon; // to the context's end
};

class CurlClient : public HttpClient
{
public:
    ~CurlClient() override;
    void get(const QUrl& url, int timeoutMs, qint64 maxBodySize, QObject* context, Done done, Sink sink) override;

private:
    std::vector<Running> m_running;
};

// "4 KiB", "1 GiB", "1000 Bytes".
QString SizeText(qint64 bytes)
{
    for (const auto& [unit, size] : {std::pair{"GiB", qint64(1) << 30}, {"MiB", qint64(1) << 20}, {"KiB", qint64(1) << 10}})
        if (bytes >= size && bytes % size == 0)
            return QStringLiteral("%1 %2").arg(bytes / size).arg(QLatin1String(unit));
    return QStringLiteral("%1 Bytes").arg(bytes);
}

QString ClosedEarly()
{
    return QStringLiteral("Der Server hat die Verbindung getrennt, bevor die Antwort vollständig war.");
}

QString HeaderTooLarge()
{
    return QStringLiteral("Die Kopfzeilen der Antwort des Servers sind größer als %1.").arg(SizeText(kMaxHeaderSize));
}

bool IsSuccess(long status)
{
    return status >= 200 && status <= 299;
}

bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The host was checked before it was asked; a redirect elsewhere (another
// host, port or scheme, also plain http to another machine) would pass around
// that check.
bool SameOrigin(const QUrl& from, const QUrl& to)
{
    const auto defaultPort = [](const QUrl& url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return to.isValid() && from.scheme() == to.scheme() && from.host() == to.host()
           && from.port(defaultPort(from)) == to.port(defaultPort(to));
}

struct Request
{
    QUrl url;
    int timeoutMs;
    qint64 maxBodySize;
    HttpClient::Done done;
    HttpClient::Sink sink;
};

// libcurl's handles of one exchange. Going, they close its connection; the
// caller can no longer wake a wait on them from then on.
class Handles
{
public:
    explicit Handles(Caller& caller) : m_caller(caller), m_easy(curl_easy_init()), m_multi(curl_multi_init())
    {
        QMutexLocker lock(&m_caller.mutex);
        m_caller.multi = m_multi;
    }
    ~Handles()
    {
        {
            QMutexLocker lock(&m_caller.mutex);
            m_caller.multi = nullptr;
        }
        if (m_multi && m_easy)
            curl_multi_remove_handle(m_multi, m_easy);
        if (m_multi)
            curl_multi_cleanup(m_multi);
        if (m_easy)
            curl_easy_cleanup(m_easy);
    }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    explicit operator bool() const { return m_easy && m_multi; }
    CURL* easy() const { return m_easy; }
    CURLM* multi() const { return m_multi; }

private:
    Caller& m_caller;
    CURL* m_easy;
    CURLM* m_multi;
};

// One GET with its redirects, on the thread that runs it. It ends once: the
// connection closes, then the sink goes, then done is queued to the context.
class Exchange
{
public:
    Exchange(Request request, std::shared_ptr<Caller> caller)
        : m_request(std::move(request)), m_caller(std::move(caller)),
          m_deadline(Clock::now() + std::chrono::milliseconds(m_request.timeoutMs))
    {
    }

    void run()
    {
        std::optional<HttpResponse> response = transfer(); // the connection is closed on return
        if (response && !response->networkError && m_request.sink && IsSuccess(response->status)
            && !m_request.sink->finish())
            response = failure(Aborted());
        // What the sink leaves (an unfinished file that goes) is done before
        // the caller hears of the end.
        m_request.sink.reset();
        if (!response)
            return; // abandoned: nobody hears of it
        QMutexLocker lock(&m_caller->mutex);
        // The caller hears of the outcome from its event loop, so that it may
        // open a modal dialog; a context that has gone hears nothing.
        if (m_caller->context)
            QMetaObject::invokeMethod(
                m_caller->context, [done = std::exchange(m_request.done, {}), response = *response] { done(response); },
                Qt::QueuedConnection);
    }

private:
    using Clock = std::chrono::steady_clock;

    // Where the answer of the current request is.
    enum class Reading { StatusLine, Fields, Body };

    static HttpResponse failure(const QString& reason) { return {0, {}, reason}; }
    static QString Aborted() { return QStringLiteral("Die Übertragung wurde abgebrochen."); }

    QString timedOut() const
    {
        return QStringLiteral("Der Server hat nicht innerhalb von %1 Sekunden geantwortet.")
            .arg(QString::number(m_request.timeoutMs / 1000.0));
    }

    QString tooLarge() const
    {
        return QStringLiteral("Die Antwort des Servers ist größer als %1.").arg(SizeText(m_request.maxBodySize));
    }

    // The whole exchange; std::nullopt when it was abandoned.
    std::optional<HttpResponse> transfer()
    {
        Handles handles(*m_caller);
        if (!handles)
            return failure(QStringLiteral("Die Netzwerkfunktionen des Programms konnten nicht gestartet werden."));
        configure(handles.easy());
        QUrl url = m_request.url;
        for (int redirects = 0;; ++redirects) {
            const CURLcode code = perform(handles, url);
            if (m_caller->abandoned)
                return std::nullopt;
            if (m_failure)
                return failure(*m_failure);
            if (code != CURLE_OK)
                return failure(reasonOf(handles.easy(), code, url));
            char* location = nullptr;
            curl_easy_getinfo(handles.easy(), CURLINFO_REDIRECT_URL, &location);
            if (IsRedirect(m_status) && location) {
                const QUrl next(QString::fromUtf8(location), QUrl::StrictMode);
                if (!SameOrigin(url, next))
                    return failure(QStringLiteral("Der Server leitet an eine andere Adresse weiter, der aus "
                                                  "Sicherheitsgründen nicht gefolgt wird."));
                if (redirects == kMaxRedirects)
                    return failure(QStringLiteral("Der Server leitet die Anfrage zu oft weiter."));
                url = next;
                continue;
            }
            return HttpResponse{int(m_status), std::exchange(m_body, {}), std::nullopt};
        }
    }

    void configure(CURL* easy)
    {
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorText);
        // No signals on a thread of the program's, and no waiting for a name
        // lookup that hangs when the exchange ends: its thread is left to it.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, by the program's own rule.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Verification is the default; stated here so that nobody relaxes it by
        // accident. The certificates are the system's.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Straight to the host that was checked, whatever the environment
        // names as a proxy.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        // Some hosts refuse requests without one.
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0");
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Exchange::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Exchange::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Exchange::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    }

    // One request of the exchange, until its answer is complete, it breaks
    // off, the time is up or the caller has gone.
    CURLcode perform(const Handles& handles, const QUrl& url)
    {
        m_reading = Reading::StatusLine;
        m_headerSize = 0;
        m_status = 0;
        m_declared = 0;
        m_received = 0;
        m_body.clear();
        curl_easy_setopt(handles.easy(), CURLOPT_URL, url.toEncoded().constData());
        curl_multi_add_handle(handles.multi(), handles.easy());
        const auto removed = qScopeGuard([&] { curl_multi_remove_handle(handles.multi(), handles.easy()); });
        int running = 1;
        while (true) {
            if (curl_multi_perform(handles.multi(), &running) != CURLM_OK)
                return CURLE_FAILED_INIT;
            if (!running || stopped())
                break;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
            curl_multi_poll(handles.multi(), nullptr, 0, int(std::clamp<decltype(left)>(left, 0, 1000)), nullptr);
            if (stopped())
                break;
        }
        int queued = 0;
        const CURLMsg* message = curl_multi_info_read(handles.multi(), &queued);
        if (message && message->msg == CURLMSG_DONE)
            return message->data.result;
        return CURLE_ABORTED_BY_CALLBACK;
    }

    // The caller has gone, a callback refused what came, or the time is up.
    bool stopped()
    {
        if (m_caller->abandoned || m_failure)
            return true;
        if (Clock::now() < m_deadline)
            return false;
        m_failure = timedOut();
        return true;
    }

    QString reasonOf(CURL* easy, CURLcode code, const QUrl& url) const
    {
        switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("Der Server '%1' wurde nicht gefunden.").arg(url.host());
        case CURLE_COULDNT_CONNECT: {
            long error = 0;
            curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &error);
            if (error == ECONNREFUSED)
                return QStringLiteral("Der Server hat die Verbindung abgelehnt.");
            return QStringLiteral("Es konnte keine Verbindung zum Server hergestellt werden.");
        }
        case CURLE_PEER_FAILED_VERIFICATION:
            return QStringLiteral("Das Zertifikat des Servers ist nicht vertrauenswürdig.");
        case CURLE_SSL_CACERT_BADFILE:
            return QStringLiteral("Die Zertifikate des Systems fehlen: Der Server kann nicht geprüft werden.");
        case CURLE_PARTIAL_FILE: // a body that stops short of its length: never saved
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
            return ClosedEarly();
        case CURLE_OUT_OF_MEMORY:
#if LIBCURL_VERSION_NUM >= 0x080600
        case CURLE_TOO_LARGE:
#endif
            // How libcurl ends a header line longer than it keeps.
            if (m_reading != Reading::Body)
                return HeaderTooLarge();
            break;
        default:
            break;
        }
        return QString::fromUtf8(*m_errorText ? m_errorText : curl_easy_strerror(code));
    }

    // A line of the answer's head as it arrives: the status line, a field, the
    // empty line that ends them, or a field that follows the body.
    size_t header(const char* data, size_t size)
    {
        m_headerSize += qint64(size);
        if (m_headerSize > kMaxHeaderSize)
            return stop(HeaderTooLarge());
        const QByteArrayView line = QByteArrayView(data, qsizetype(size)).trimmed();
        switch (m_reading) {
        case Reading::StatusLine:
            // "HTTP/1.1 200 OK", and "HTTP/2 200" as libcurl writes it for HTTP/2.
            m_reading = Reading::Fields;
            m_status = line.toByteArray().split(' ').value(1).toLong();
            break;
        case Reading::Fields:
            if (!line.isEmpty()) {
                if (line.size() > 15 && line.first(15).compare("content-length:", Qt::CaseInsensitive) == 0)
                    m_declared = line.sliced(15).trimmed().toByteArray().toLongLong();
                break;
            }
            // An interim answer (100 Continue) is followed by the real one.
            if (m_status >= 100 && m_status <= 199) {
                m_reading = Reading::StatusLine;
                m_headerSize = 0;
                m_declared = 0;
                break;
            }
            m_reading = Reading::Body;
            // A length that is declared too large is refused before its body comes.
            if (m_declared > m_request.maxBodySize)
                return stop(tooLarge());
            break;
        case Reading::Body:
            break;
        }
        return size;
    }

    size_t body(const char* data, size_t size)
    {
        m_received += qint64(size);
        if (m_received > m_request.maxBodySize)
            return stop(tooLarge());
        if (!m_request.sink)
            m_body.append(data, qsizetype(size));
        else if (IsSuccess(m_status) && !m_request.sink->write(QByteArrayView(data, qsizetype(size))))
            return stop(Aborted());
        return size;
    }

    // Ends the transfer from a callback of libcurl's, for the reason given.
    size_t stop(const QString& reason)
    {
        m_failure = reason;
        return CURL_WRITEFUNC_ERROR;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* exchange)
    {
        return static_cast<Exchange*>(exchange)->header(data, size * count);
    }
    static size_t OnBody(char* data, size_t size, size_t count, void* exchange)
    {
        return static_cast<Exchange*>(exchange)->body(data, size * count);
    }
    // Also called while libcurl waits inside a call of its own.
    static int OnProgress(void* exchange, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Exchange*>(exchange)->stopped() ? 1 : 0;
    }

    Request m_request;
    std::shared_ptr<Caller> m_caller;
    const Clock::time_point m_deadline; // of the whole exchange, redirects included
    char m_errorText[CURL_ERROR_SIZE] = {};
    std::optional<QString> m_failure; // why a callback, or the time, ended the transfer
    Reading m_reading = Reading::StatusLine;
    qint64 m_headerSize = 0; // of the current answer's head
    long m_status = 0;       // of the current answer
    qint64 m_declared = 0;   // the length of the current answer's body, as far as it says
    qint64 m_received = 0;   // of the current answer's body
    QByteArray m_body;       // without a sink
};

// The whole of one exchange, on its own thread; returns once it is torn down.
void RunExchange(Request request, std::shared_ptr<Caller> caller)
{
    // Writing to a connection the server has closed fails with an error here
    // instead of ending the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    Exchange(std::move(request), std::move(caller)).run();
}

} // namespace

CurlClient::~CurlClient()
{
    // An exchange still under way is abandoned; it ends within moments, and
    // the client, which goes when the program ends, waits for that.
    for (Running& running : m_running) {
        QObject::disconnect(running.abandon);
        running.caller->abandon();
    }
    for (Running& running : m_running)
        running.thread->wait();
}

void CurlClient::get(const QUrl& url, int timeoutMs, qint64 maxBodySize, QObject* context, Done done, Sink sink)
{
    std::erase_if(m_running, [](Running& running) {
        if (!running.thread->isFinished())
            return false;
        QObject::disconnect(running.abandon);
        return true;
    });

    auto caller = std::make_shared<Caller>();
    caller->context = context;
    std::unique_ptr<QThread> thread(
        QThread::create(RunExchange, Request{url, timeoutMs, maxBodySize, std::move(done), std::move(sink)}, caller));
    thread->setObjectName(QStringLiteral("Quendrix HTTP"));
    // Direct: the context's own thread, while it goes, so that nothing is
    // queued to it any more once it has gone.
    QMetaObject::Connection abandon = QObject::connect(context, &QObject::destroyed, [caller] { caller->abandon(); });
    thread->start();
    m_running.push_back({std::move(thread), std::move(caller), abandon});
}

extern "C" Q_DECL_EXPORT HttpClient* QuendrixMakeNetworkClient()
{
    // Before any exchange's thread uses libcurl; never undone, since the TLS
    // library cannot be set up a second time in one process.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return new CurlClient;
}
