// Saving the update archive beside an open main window: a server on a thread of its own
// streams an archive over loopback, and the program saves it on the "desktop" (a folder
// beside the benchmark, on the disk) through the real HTTP client, from the request to the
// message after the commit. Per run and as medians: the peak memory above the idle window's
// (VmHWM after the download against VmRSS before it, the peak reset in between) and the
// longest gap between two ticks of a 5 ms timer on the event loop.
//
//   bench_update [megabytes (default 200)] [runs (default 5)]

#include "benchmodel.h"

#include "app/httpclient.h"
#include "app/updatecheck.h"
#include "window/dialogs.h"
#include "window/window1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Answers every request on 127.0.0.1 with an archive of `size` bytes, written in pieces as
// fast as the client takes them, from a thread of its own; serves `requests` requests.
class StreamingServer
{
public:
    StreamingServer(qint64 size, int requests) : m_size(size)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_socket, 4) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, requests] {
            for (int i = 0; i < requests; ++i) {
                const int client = ::accept(m_socket, nullptr, nullptr);
                if (client < 0)
                    return;
                serve(client);
                ::close(client);
            }
        });
    }
    ~StreamingServer()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }

    int port() const { return m_port; }

private:
    void serve(int client) const
    {
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t read = ::recv(client, buffer, sizeof buffer, 0);
            if (read <= 0)
                return;
            request.append(buffer, read);
        }
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: "
                                + QByteArray::number(m_size) + "\r\nConnection: close\r\n\r\n";
        if (!sendAll(client, head.constData(), head.size()))
            return;
        QByteArray piece(64 * 1024, '\0');
        for (qsizetype i = 0; i < piece.size(); ++i)
            piece[i] = static_cast<char>(i * 7 + 3);
        for (qint64 sent = 0; sent < m_size; sent += piece.size())
            if (!sendAll(client, piece.constData(), std::min<qint64>(piece.size(), m_size - sent)))
                return;
    }

    static bool sendAll(int client, const char* data, qint64 size)
    {
        while (size > 0) {
            const ssize_t sent = ::send(client, data, static_cast<size_t>(size), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data += sent;
            size -= sent;
        }
        return true;
    }

    qint64 m_size;
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
};

// The messages the download shows, instead of modal boxes.
class QuietDialogs : public Dialogs
{
public:
    QStringList messages;
    void showMessage(const QString& message, const QString&) override { messages.append(message); }
    int ask(const QString&, const QString&, const QStringList&) override { return 0; }
    QString openFileName(const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
};

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    const qint64 size = megabytes * 1000 * 1000;
    if (megabytes <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: bench_update [megabytes] [runs]\n");
        return 2;
    }

    Window1 window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(200);

    QTemporaryDir desktop(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("update-desktop-XXXXXX")));
    StreamingServer server(size, runs);
    if (!desktop.isValid() || server.port() == 0)
        return 1;
    const QUrl host(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    QtHttpClient http;

    std::printf("%lld MB archive, %d runs\n", static_cast<long long>(megabytes), runs);
    QList<double> peaks, stalls, seconds;
    for (int run = 0; run < runs; ++run) {
        QTest::qWait(100);
        const qint64 idle = Bench::statusKilobytes("VmRSS");
        Bench::resetPeakMemory();

        QuietDialogs dialogs;
        UpdateServer target{host, host};
        target.archiveTimeoutMs = 300'000;
        Updater updater(http, dialogs, target, desktop.path());
        QElapsedTimer clock, sinceTick;
        qint64 longestGap = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        QEventLoop loop;
        QObject::connect(&updater, &Updater::finished, &loop, &QEventLoop::quit);

        clock.start();
        sinceTick.start();
        ticks.start(5);
        updater.DownloadLatestVersion();
        loop.exec();
        ticks.stop();
        longestGap = std::max(longestGap, sinceTick.elapsed());

        const double peak = (Bench::statusKilobytes("VmHWM") - idle) / 1024.0;
        const qint64 saved = QFileInfo(QDir(desktop.path()).filePath(QStringLiteral("Quendrix.zip"))).size();
        std::printf("  run %d: %.2f s, peak %.1f MiB above the idle window's (%.1f MiB), longest event-loop gap %lld ms%s\n",
                    run + 1, clock.elapsed() / 1000.0, peak, idle / 1024.0, static_cast<long long>(longestGap),
                    saved == size ? "" : " -- NOT SAVED");
        if (saved != size)
            std::printf("    %s\n", qUtf8Printable(dialogs.messages.join(QStringLiteral(" / "))));
        peaks.append(peak);
        stalls.append(static_cast<double>(longestGap));
        seconds.append(clock.elapsed() / 1000.0);
    }
    std::printf("median: %.2f s, peak %.1f MiB above idle, longest event-loop gap %.0f ms\n", Median(seconds),
                Median(peaks), Median(stalls));
    return 0;
}
