#pragma once

#include <QByteArray>
#include <QUrl>

// The answer of an HTTP server: its status code and the whole body.
struct HttpResponse
{
    int status = 0;
    QByteArray body;
};

// Synchronous GET, so that tests can talk to a local server and the update
// check stays a plain sequence of steps.
class HttpClient
{
public:
    virtual ~HttpClient() = default;
    // Returns whatever status the server answered with. Raises
    // QuendrixError(ErrorKind::Network) when no answer arrives within timeoutMs
    // or the exchange fails (no connection, TLS not verified, ...).
    virtual HttpResponse get(const QUrl& url, int timeoutMs) = 0;
};

// QNetworkAccessManager with TLS peer verification. The request blocks in a
// local event loop that leaves user input queued, so no handler runs in between.
class QtHttpClient : public HttpClient
{
public:
    HttpResponse get(const QUrl& url, int timeoutMs) override;
};
