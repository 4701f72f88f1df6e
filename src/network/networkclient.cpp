// The network side of the update check, in a module of its own that the
// program loads with its first request (see QtHttpClient): QtNetwork and the
// libraries it pulls in are not loaded before the window has opened.

#include "app/httpclient.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <utility>

#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

namespace {

// QNetworkAccessManager with TLS peer verification.
class NetworkHttpClient : public HttpClient
{
public:
    void get(const QUrl& url, int timeoutMs, qint64 maxBodySize, QObject* context, Done done, Sink sink) override;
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

// One GET: its manager, reply and timer go together, and with the context,
// which closes an open connection. It ends once, with done queued to the
// context, and then goes away.
class Exchange : public QObject
{
public:
    Exchange(const QUrl& url, int timeoutMs, qint64 maxBodySize, QObject* context, HttpClient::Done done,
             HttpClient::Sink sink)
        : QObject(context), m_context(context), m_timeoutMs(timeoutMs), m_maxBodySize(maxBodySize),
          m_done(std::move(done)), m_sink(std::move(sink))
    {
        QNetworkRequest request(url);
        // The host was checked before it was asked; a redirect elsewhere (another
        // host, port or scheme, also plain http to another machine) would pass
        // around that check, so it ends as a network error.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
#if QT_CONFIG(ssl)
        // Verification is the default; stated here so that nobody relaxes it by
        // accident. Only for https: the TLS library is large to load, and plain
        // http (to this machine) has no use for it.
        if (url.scheme() == QLatin1String("https")) {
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
        connect(&m_timer, &QTimer::timeout, this, [this] {
            fail(QStringLiteral("Der Server hat nicht innerhalb von %1 Sekunden geantwortet.")
                     .arg(QString::number(m_timeoutMs / 1000.0)));
        });
        m_timer.start(timeoutMs);
    }

private:
    bool ended() const { return !m_done; }

    // A length that is declared too large is refused before its body comes.
    void headersArrived()
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxBodySize)
            tooLarge();
    }

    void bodyArrived()
    {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool success = status >= 200 && status <= 299;
        while (!ended() && m_reply->bytesAvailable() > 0) {
            const QByteArray piece = m_reply->read(kReadBufferSize);
            m_received += piece.size();
            if (m_received > m_maxBodySize)
                tooLarge();
            else if (!m_sink)
                m_body += piece;
            else if (success && !m_sink(piece))
                fail(QStringLiteral("Die Übertragung wurde abgebrochen."));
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
            end({0, {}, m_reply->errorString()});
        else
            end({status.isValid() ? status.toInt() : 0, m_body, std::nullopt});
    }

    void tooLarge()
    {
        fail(QStringLiteral("Die Antwort des Servers ist größer als %1.").arg(SizeText(m_maxBodySize)));
    }

    void fail(const QString& reason)
    {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        end({0, {}, reason});
    }

    // The caller hears of the outcome from the event loop, never from inside
    // the network code, so that it may open a modal dialog.
    void end(const HttpResponse& response)
    {
        m_timer.stop();
        QMetaObject::invokeMethod(m_context, [done = std::exchange(m_done, {}), response] { done(response); },
                                  Qt::QueuedConnection);
        m_sink = {};
        m_body.clear();
        deleteLater();
    }

    QObject* m_context;
    int m_timeoutMs;
    qint64 m_maxBodySize;
    HttpClient::Done m_done; // empty once the exchange has ended
    HttpClient::Sink m_sink;
    QNetworkAccessManager m_manager;
    QNetworkReply* m_reply = nullptr; // the manager's
    QTimer m_timer;
    qint64 m_received = 0;
    QByteArray m_body;
};

} // namespace

void NetworkHttpClient::get(const QUrl& url, int timeoutMs, qint64 maxBodySize, QObject* context, Done done, Sink sink)
{
    new Exchange(url, timeoutMs, maxBodySize, context, std::move(done), std::move(sink));
}

extern "C" Q_DECL_EXPORT HttpClient* QuendrixMakeNetworkClient()
{
    return new NetworkHttpClient;
}
