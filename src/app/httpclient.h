#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QObject;

// What a GET ended with: the server's status and body, or, when no answer
// arrived, the reason.
struct HttpResponse
{
    int status = 0;
    QByteArray body;                     // empty when the body went to a sink
    std::optional<QString> networkError; // set: no connection, no answer in time, TLS not verified, too large, ...
};

// Takes the body of an answer with a success status (200 to 299) as it
// arrives, on the exchange's own thread: slow file work there never holds the
// caller's event loop. Every call, and the destruction, happen on that thread
// and before the caller hears of the end.
class BodySink
{
public:
    virtual ~BodySink() = default;
    // A piece of the body; false ends the transfer, which then ends in a
    // network error.
    virtual bool write(QByteArrayView piece) = 0;
    // The whole body has arrived, maybe none; false as for write.
    virtual bool finish() = 0;
};

// Asynchronous GET, so that the program never waits for the network while the
// user works; tests talk to a local server through the real client or answer
// from a fake.
class HttpClient
{
public:
    using Done = std::function<void(const HttpResponse&)>;
    using Sink = std::unique_ptr<BodySink>;

    virtual ~HttpClient() = default;
    // Starts the request and returns at once. done runs exactly once, later,
    // from the event loop of the context's thread: with whatever status the
    // server answered, or with a network error when no answer arrived within
    // timeoutMs. A body longer than maxBodySize bytes, declared or received,
    // ends the exchange at once with a network error: it is never held. Without
    // a sink the body comes whole with done; with one, a success's body goes to
    // the sink and no body is kept. When context is destroyed first, or the
    // client, the request is abandoned: done does not run.
    virtual void get(const QUrl& url, int timeoutMs, qint64 maxBodySize, QObject* context, Done done, Sink sink) = 0;
};

// libcurl with TLS peer verification, each exchange on a thread of its own
// that closes its connection before the caller hears of the end. It lives in
// the module quendrix_network next to the program, loaded with the first
// request: the window opens without libcurl and the libraries it brings.
// Without the module every request ends in a network error that says so.
class CurlHttpClient : public HttpClient
{
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    void get(const QUrl& url, int timeoutMs, qint64 maxBodySize, QObject* context, Done done, Sink sink) override;

private:
    HttpClient* network(); // none: the module is missing
    bool m_loaded = false;
    std::unique_ptr<HttpClient> m_network;
    QString m_loadError;
};
