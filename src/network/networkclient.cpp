// The network side of the update check, in a module of its own that the
// program loads with its first request (see QtHttpClient): QtNetwork and the
// libraries it pulls in are not loaded before the window has opened.

#include "app/httpclient.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

namespace {

// QNetworkAccessManager with TLS peer verification.
class NetworkHttpClient : public HttpClient
{
public:
    void get(const QUrl& url, int timeoutMs, QObject* context, Done done) override;
};


HttpResponse ResponseOf(QNetworkReply& reply)
{
    // An HTTP error status is an answer and goes back to the caller; a broken
    // exchange (also one that breaks off in the middle of the body) is not.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply.error();
    const bool statusError =
        (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    if (error != QNetworkReply::NoError && !(status.isValid() && statusError))
        return {0, {}, reply.errorString()};
    return {status.isValid() ? status.toInt() : 0, reply.readAll(), std::nullopt};
}

} // namespace

void NetworkHttpClient::get(const QUrl& url, int timeoutMs, QObject* context, Done done)
{
    // One exchange: its manager, reply and timer go together, and with the
    // context, which closes an open connection.
    auto* exchange = new QObject(context);
    auto* manager = new QNetworkAccessManager(exchange);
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
    QNetworkReply* reply = manager->get(request);
    auto* timer = new QTimer(exchange);
    timer->setSingleShot(true);

    // The caller hears of the outcome from the event loop, never from inside
    // the network code, so that it may open a modal dialog.
    const auto complete = [exchange, context, done = std::move(done)](const HttpResponse& response) {
        exchange->deleteLater();
        QMetaObject::invokeMethod(context, [done, response] { done(response); }, Qt::QueuedConnection);
    };
    QObject::connect(reply, &QNetworkReply::finished, exchange, [reply, timer, complete] {
        timer->stop();
        complete(ResponseOf(*reply));
    });
    QObject::connect(timer, &QTimer::timeout, exchange, [reply, exchange, timeoutMs, complete] {
        QObject::disconnect(reply, nullptr, exchange, nullptr);
        reply->abort();
        complete({0, {}, QStringLiteral("Der Server hat nicht innerhalb von %1 Sekunden geantwortet.")
                             .arg(QString::number(timeoutMs / 1000.0))});
    });
    timer->start(timeoutMs);
}

extern "C" Q_DECL_EXPORT HttpClient* QuendrixMakeNetworkClient()
{
    return new NetworkHttpClient;
}
