// The network side of the update check, in a module of its own that the
// program loads with its first request (see QtHttpClient): QtNetwork and the
// libraries it pulls in are not loaded before the window has opened.

#include "app/httpclient.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

namespace {

// What the exchange's thread shares with the caller's.
struct Caller
{
    QMutex mutex;
    QObject* context = nullptr; // takes the outcome; null once it, or the client, has gone
    QThread* thread = nullptr;  // the exchange's, while the client holds it
};

// An exchange's thread ends once its teardown is over, which can take seconds
// (see Exchange); until then the client holds it, so that none outlives it.
struct Running
{
    std::unique_ptr<QThread> thread;
    std::shared_ptr<Caller> caller;
    QMetaObject::Connection abandon; // to the context's end
};

// QNetworkAccessManager with TLS peer verification, each exchange on a thread
// of its own.
class NetworkHttpClient : public HttpClient
{
public:
    ~NetworkHttpClient() override;
    void get(const QUrl& url, int timeoutMs, qint64 maxBodySize, QObject* context, Done done, Sink sink) override;

private:
    std::vector<Running> m_running;
};

// What the reply keeps unread at most: a server faster than the program waits
// for it instead of filling the memory.
constexpr qint64 kReadBufferSize = 1 << 20;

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

// Why the exchange broke off, in German where Qt names it in English and the
// server is the cause; Qt's own text for the rest.
QString ReasonOf(const QNetworkReply& reply)
{
    switch (reply.error()) {
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("Der Server leitet an eine andere Adresse weiter, der aus Sicherheitsgründen nicht "
                              "gefolgt wird.");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("Der Server leitet die Anfrage zu oft weiter.");
    case QNetworkReply::RemoteHostClosedError:
        return ClosedEarly();
    default:
        return reply.errorString();
    }
}

struct Request
{
    QUrl url;
    int timeoutMs;
    qint64 maxBodySize;
    HttpClient::Done done;
    HttpClient::Sink sink;
};

// One GET, on the thread that runs it, with its own manager, reply and timer.
// It ends once: the sink goes, then done is queued to the context, then the
// loop it runs in quits. Its teardown follows there too, off the caller's
// thread: the manager's destruction waits up to 5 s for Qt's HTTP thread,
// which may still be busy with what a server sent (a header line of
// megabytes is read a byte at a time).
class Exchange : public QObject
{
public:
    Exchange(Request request, std::shared_ptr<Caller> caller, QEventLoop& loop)
        : m_request(std::move(request)), m_caller(std::move(caller)), m_loop(loop)
    {
    }

    ~Exchange() override
    {
        // Abandoned: nobody takes the outcome any more.
        if (m_reply) {
            disconnect(m_reply, nullptr, this, nullptr);
            m_reply->abort();
        }
        m_request.sink.reset();
    }

    void start()
    {
        QNetworkRequest request(m_request.url);
        // The host was checked before it was asked; a redirect elsewhere (another
        // host, port or scheme, also plain http to another machine) would pass
        // around that check, so it ends as a network error.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
#if QT_CONFIG(ssl)
        // Verification is the default; stated here so that nobody relaxes it by
        // accident. Only for https: the TLS library is large to load, and plain
        // http (to this machine) has no use for it.
        if (m_request.url.scheme() == QLatin1String("https")) {
            QSslConfiguration ssl = request.sslConfiguration();
            ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
            request.setSslConfiguration(ssl);
        }
#endif
        m_reply = m_manager.get(request);
        m_reply->setReadBufferSize(kReadBufferSize);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &Exchange::headersArrived);
        connect(m_reply, &QNetworkReply::readyRead, this, &Exchange::bodyArrived);
        connect(m_reply, &QNetworkReply::finished, this, &Exchange::replyFinished);
        m_timer.setSingleShot(true);
        // A coarse timer may fire 5 % late.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            fail(QStringLiteral("Der Server hat nicht innerhalb von %1 Sekunden geantwortet.")
                     .arg(QString::number(m_request.timeoutMs / 1000.0)));
        });
        m_timer.start(m_request.timeoutMs);
    }

private:
    bool ended() const { return !m_reply; }

    // A length that is declared too large is refused before its body comes.
    void headersArrived()
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_request.maxBodySize)
            tooLarge();
    }

    bool successStatus() const
    {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status <= 299;
    }

    void bodyArrived()
    {
        const bool success = successStatus();
        while (!ended() && m_reply->bytesAvailable() > 0) {
            const QByteArray piece = m_reply->read(kReadBufferSize);
            m_received += piece.size();
            if (m_received > m_request.maxBodySize)
                tooLarge();
            else if (!m_request.sink)
                m_body += piece;
            else if (success && !m_request.sink->write(piece))
                aborted();
        }
    }

    void replyFinished()
    {
        bodyArrived(); // what came with the end
        if (ended())
            return;
        // An HTTP error status is an answer and goes back to the caller; a broken
        // exchange (also one that breaks off in the middle of the body) is not.
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = m_reply->error();
        const bool statusError =
            (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
            || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
        if (error != QNetworkReply::NoError && !(status.isValid() && statusError))
            end({0, {}, ReasonOf(*m_reply)});
        else if (cutShort())
            end({0, {}, ClosedEarly()});
        else if (m_request.sink && successStatus() && !m_request.sink->finish())
            aborted();
        else
            end({status.isValid() ? status.toInt() : 0, m_body, std::nullopt});
    }

    // When the server closes the connection early, Qt at times ends the reply
    // as complete, though less than the declared length has come: a truncated
    // archive would replace the older one. (A body that Qt decompresses has
    // no declared length left.)
    bool cutShort() const
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return successStatus() && length.isValid() && m_received < length.toLongLong();
    }

    void tooLarge()
    {
        fail(QStringLiteral("Die Antwort des Servers ist größer als %1.").arg(SizeText(m_request.maxBodySize)));
    }

    void aborted() { fail(QStringLiteral("Die Übertragung wurde abgebrochen.")); }

    void fail(const QString& reason)
    {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        end({0, {}, reason});
    }

    void end(const HttpResponse& response)
    {
        m_timer.stop();
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply = nullptr; // the manager's, and it goes with it
        m_body.clear();
        // What the sink leaves (an unfinished file that goes) is done before the
        // caller hears of the end.
        m_request.sink.reset();
        {
            // The caller hears of the outcome from its event loop, so that it
            // may open a modal dialog; a context that has gone hears nothing.
            QMutexLocker lock(&m_caller->mutex);
            if (m_caller->context)
                QMetaObject::invokeMethod(
                    m_caller->context, [done = std::exchange(m_request.done, {}), response] { done(response); },
                    Qt::QueuedConnection);
        }
        m_loop.quit();
    }

    Request m_request;
    std::shared_ptr<Caller> m_caller;
    QEventLoop& m_loop;
    QNetworkAccessManager m_manager;
    QNetworkReply* m_reply = nullptr; // the manager's; null once the exchange has ended
    QTimer m_timer;
    qint64 m_received = 0;
    QByteArray m_body;
};

// The whole of one exchange, on its own thread; returns once it is torn down.
void RunExchange(Request request, std::shared_ptr<Caller> caller)
{
    QEventLoop loop;
    Exchange exchange(std::move(request), std::move(caller), loop);
    // Started from the loop, so that an end during the start quits it; a loop
    // that was quit before it ran does not start it at all.
    QMetaObject::invokeMethod(&exchange, &Exchange::start, Qt::QueuedConnection);
    loop.exec();
}

} // namespace

NetworkHttpClient::~NetworkHttpClient()
{
    // An exchange still under way is abandoned. Its thread ends after its
    // teardown: the client goes when the program ends, and then waits for it.
    for (Running& running : m_running) {
        QObject::disconnect(running.abandon);
        QMutexLocker lock(&running.caller->mutex);
        running.caller->context = nullptr;
        running.thread->quit();
    }
    for (Running& running : m_running)
        running.thread->wait();
}

void NetworkHttpClient::get(const QUrl& url, int timeoutMs, qint64 maxBodySize, QObject* context, Done done, Sink sink)
{
    std::erase_if(m_running, [](Running& running) {
        if (!running.thread->isFinished())
            return false;
        QObject::disconnect(running.abandon);
        QMutexLocker lock(&running.caller->mutex);
        running.caller->thread = nullptr;
        return true;
    });

    auto caller = std::make_shared<Caller>();
    caller->context = context;
    std::unique_ptr<QThread> thread(
        QThread::create(RunExchange, Request{url, timeoutMs, maxBodySize, std::move(done), std::move(sink)}, caller));
    thread->setObjectName(QStringLiteral("Quendrix HTTP"));
    caller->thread = thread.get();
    // Direct: the context's own thread, while it goes, so that nothing is
    // queued to it any more once it has gone.
    QMetaObject::Connection abandon = QObject::connect(context, &QObject::destroyed, [caller] {
        QMutexLocker lock(&caller->mutex);
        caller->context = nullptr;
        if (caller->thread)
            caller->thread->quit();
    });
    thread->start();
    m_running.push_back({std::move(thread), std::move(caller), abandon});
}
extern "C" Q_DECL_EXPORT HttpClient* QuendrixMakeNetworkClient()
{
    return new NetworkHttpClient;
}
