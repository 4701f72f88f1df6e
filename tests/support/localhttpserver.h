#pragma once

#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>

// A small HTTP server on a loopback address (127.0.0.1 unless told otherwise)
// that answers GET requests by path from a script, on the test's own thread
// (the client's local event loop serves it).
class LocalHttpServer : public QObject
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        bool stall = false; // read the request, never answer
        QByteArray headers = {}; // more header lines, each ending in CR LF
        qint64 contentLength = kBodySize; // or kNoLength: the end of the body is the end of the connection
        bool keepOpen = false;            // after the body, neither close nor end it
        QByteArray verbatim = {};         // when set, sent as it is in place of an answer built from the above
        QByteArray repeated = {};         // when set, sent again and again after the answer while the connection lasts
    };
    static constexpr qint64 kBodySize = -1;
    static constexpr qint64 kNoLength = -2;

    QMap<QString, Reply> replies;    // unknown paths get 404
    QStringList requestedPaths;      // in order of arrival
    std::function<void()> onRequest; // runs before the answer is sent
    int closedByClient = 0;          // connections that the client closed while the answer held them open

    explicit LocalHttpServer(const QHostAddress& address = QHostAddress::LocalHost)
    {
        m_server.listen(address, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
    }

    bool isListening() const { return m_server.isListening(); }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://%1:%2").arg(m_server.serverAddress().toString()).arg(m_server.serverPort()));
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    }

    void serve(QTcpSocket* socket)
    {
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QString path = QString::fromLatin1(request.left(request.indexOf("\r\n")).split(' ').value(1));
        m_pending.remove(socket);
        requestedPaths.append(path);
        if (onRequest)
            onRequest();
        const Reply reply = replies.value(path, Reply{404, "404: Not Found", false});
        if (reply.stall || reply.keepOpen || !reply.repeated.isEmpty())
            connect(socket, &QTcpSocket::disconnected, this, [this] { ++closedByClient; });
        if (reply.stall)
            return;
        socket->write(reply.verbatim.isEmpty() ? AnswerOf(reply) : reply.verbatim);
        if (!reply.repeated.isEmpty()) {
            // A little ahead of the client, as fast as it takes it.
            const auto more = [socket, repeated = reply.repeated] {
                while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (1 << 20))
                    socket->write(repeated);
            };
            connect(socket, &QTcpSocket::bytesWritten, this, more);
            more();
        } else if (!reply.keepOpen) {
            socket->disconnectFromHost();
        }
    }

    static QByteArray AnswerOf(const Reply& reply)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n" + reply.headers;
        if (reply.contentLength != kNoLength)
            head += "Content-Length: "
                    + QByteArray::number(reply.contentLength == kBodySize ? reply.body.size() : reply.contentLength)
                    + "\r\n";
        return head + "Connection: close\r\n\r\n" + reply.body;
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
