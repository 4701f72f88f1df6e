#pragma once

#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>

// A small HTTP server on 127.0.0.1 that answers GET requests by path from a
// script, on the test's own thread (the client's local event loop serves it).
class LocalHttpServer : public QObject
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        bool stall = false; // read the request, never answer
    };

    QMap<QString, Reply> replies;    // unknown paths get 404
    QStringList requestedPaths;      // in order of arrival
    std::function<void()> onRequest; // runs before the answer is sent

    LocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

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
        if (reply.stall)
            return;
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\nContent-Length: "
                      + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
