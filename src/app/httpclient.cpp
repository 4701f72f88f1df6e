#include "app/httpclient.h"

#include "model/errors.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

HttpResponse QtHttpClient::get(const QUrl& url, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
#if QT_CONFIG(ssl)
    // Verification is the default; stated here so that nobody relaxes it by accident.
    QSslConfiguration ssl = request.sslConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(ssl);
#endif
    std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
        loop.quit();
    });
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    if (timedOut)
        throw QuendrixError(ErrorKind::Network,
                            QStringLiteral("Der Server hat nicht innerhalb von %1 Sekunden geantwortet.")
                                .arg(QString::number(timeoutMs / 1000.0)));
    // An HTTP error status is an answer and goes back to the caller; a broken
    // exchange (also one that breaks off in the middle of the body) is not.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    const bool statusError =
        (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    if (error != QNetworkReply::NoError && !(status.isValid() && statusError))
        throw QuendrixError(ErrorKind::Network, reply->errorString());
    return {status.isValid() ? status.toInt() : 0, reply->readAll()};
}
