/*
 * Forwards each GET to a client built by the network module beside the program, loaded on the
 * first request; without that module, requests end in a network error naming why.
 */
#include "app/httpclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMetaObject>

CurlHttpClient::CurlHttpClient() = default;
CurlHttpClient::~CurlHttpClient() = default;

HttpClient* CurlHttpClient::network()
{
    if (!m_loaded) {
        // Set before loading: a failed load is not retried, and later requests reuse its error.
        m_loaded = true;
        // Only the module next to the program, which came with it.
        QLibrary module(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quendrix_network")));
        using Make = HttpClient* (*)();
        if (const auto make = reinterpret_cast<Make>(module.resolve("QuendrixMakeNetworkClient")))
            m_network.reset(make());
        else
            m_loadError = module.errorString();
    }
    return m_network.get();
}

void CurlHttpClient::get(const QUrl& url, int timeoutMs, qint64 maxBodySize, QObject* context, Done done, Sink sink)
{
    if (HttpClient* client = network()) {
        client->get(url, timeoutMs, maxBodySize, context, std::move(done), std::move(sink));
        return;
    }
    const HttpResponse failed{0, {}, QStringLiteral("Die Netzwerkfunktionen des Programms fehlen (%1).").arg(m_loadError)};
    // Queued, so done runs later from the context's event loop, never inside get.
    QMetaObject::invokeMethod(context, [done = std::move(done), failed] { done(failed); }, Qt::QueuedConnection);
}
