// Saving the update archive beside an open main window: a server on a thread of its own
// streams an archive over loopback, and the program saves it on the "desktop" (a folder
// beside the benchmark, on the disk) through the real HTTP client, from the request to the
// message after the commit. Per run and as medians: the peak memory above the idle window's
// (VmHWM after the download against VmRSS before it, the peak reset in between) and the
// longest gap between two ticks of a 5 ms timer on the event loop, until a while after the
// operation's end. Then the same gap for an archive without a length that passes the size
// limit (its new file of 1 GiB goes), and, once each with the program's time-outs, for a
// server whose answer is a header line of 10 MB without a line end, to the version request
// and to the archive's.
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

// Answers every request on 127.0.0.1 from a thread of its own, one connection at a time, as
// fast as the client takes it, in one of three ways.
class StreamingServer
{
public:
    enum Answer {
        Archive,       // an archive of `size` bytes with its length
        Endless,       // an archive without a length that never ends
        HostileHeader, // a header line of `size` bytes without a line end, then nothing
    };

    StreamingServer(Answer answer, qint64 size) : m_answer(answer), m_size(size)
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
        m_thread = std::thread([this] {
            while (!m_stopping) {
                const int client = ::accept(m_socket, nullptr, nullptr);
                if (client < 0)
                    return;
                m_client = client;
                serve(client);
                m_client = -1;
                ::close(client);
            }
        });
    }
    ~StreamingServer()
    {
        m_stopping = true;
        ::shutdown(m_socket, SHUT_RDWR);
        if (const int client = m_client; client >= 0)
            ::shutdown(client, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    bool isListening() const { return m_port != 0; }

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
        if (m_answer == HostileHeader) {
            const QByteArray head = "HTTP/1.1 200 OK\r\nX-Filler: ";
            if (!sendAll(client, head.constData(), head.size()))
                return;
            const QByteArray filler(64 * 1024, 'a');
            for (qint64 sent = 0; sent < m_size; sent += filler.size())
                if (!sendAll(client, filler.constData(), std::min<qint64>(filler.size(), m_size - sent)))
                    return;
            // Held open, silent, until the client lets go.
            while (!m_stopping && ::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            return;
        }
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n";
        if (m_answer == Archive)
            head += "Content-Length: " + QByteArray::number(m_size) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (!sendAll(client, head.constData(), head.size()))
            return;
        QByteArray piece(64 * 1024, '\0');
        for (qsizetype i = 0; i < piece.size(); ++i)
            piece[i] = static_cast<char>(i * 7 + 3);
        for (qint64 sent = 0; m_answer == Endless || sent < m_size; sent += piece.size()) {
            const qint64 next = m_answer == Endless ? piece.size() : std::min<qint64>(piece.size(), m_size - sent);
            if (!sendAll(client, piece.constData(), next))
                return;
        }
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

    Answer m_answer;
    qint64 m_size;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping = false;
    std::atomic<int> m_client = -1;
    std::thread m_thread;
};

// The messages the download shows, instead of modal boxes; every question is answered "Ja".
class QuietDialogs : public Dialogs
{
public:
    QStringList messages;
    int questions = 0;
    void showMessage(const QString& message, const QString&) override { messages.append(message); }
    int ask(const QString&, const QString&, const QStringList&) override
    {
        ++questions;
        return 0;
    }
    QString openFileName(const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
};

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values[values.size() / 2];
}

struct Measured
{
    double seconds = 0;   // from the start to finished()
    double peakMiB = 0;   // above the idle window's
    qint64 longestGap = 0; // ms, up to a while after the updater has gone
    QuietDialogs dialogs;
};

enum class Operation { Check, Download };

// One update operation beside the open window, from its start until 300 ms after its updater
// has gone, with a 5 ms timer ticking on the event loop: a teardown that holds the event loop
// after the end shows in the longest gap.
void Measure(Measured& result, Operation operation, HttpClient& http, const UpdateServer& target,
             const QString& desktop)
{
    QTest::qWait(100);
    const qint64 idle = Bench::statusKilobytes("VmRSS");
    Bench::resetPeakMemory();

    auto updater = std::make_unique<Updater>(http, result.dialogs, target, desktop);
    QElapsedTimer clock, sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { result.longestGap = std::max(result.longestGap, sinceTick.restart()); });
    QEventLoop loop;
    QObject::connect(updater.get(), &Updater::finished, &loop, &QEventLoop::quit);

    clock.start();
    sinceTick.start();
    ticks.start(5);
    if (operation == Operation::Check)
        updater->CheckForNewVersion(QStringLiteral("2.5.0.61"));
    else
        updater->DownloadLatestVersion();
    loop.exec();
    result.seconds = clock.elapsed() / 1000.0;
    result.peakMiB = (Bench::statusKilobytes("VmHWM") - idle) / 1024.0;
    updater.reset();
    QTest::qWait(300);
    ticks.stop();
    result.longestGap = std::max(result.longestGap, sinceTick.elapsed());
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
    if (!desktop.isValid())
        return 1;
    const QString archiveFile = QDir(desktop.path()).filePath(QStringLiteral("Quendrix.zip"));
    QtHttpClient http;

    {
        StreamingServer server(StreamingServer::Archive, size);
        if (!server.isListening())
            return 1;
        UpdateServer target{server.url(), server.url()};
        target.archiveTimeoutMs = 300'000;
        std::printf("%lld MB archive, %d runs\n", static_cast<long long>(megabytes), runs);
        QList<double> peaks, stalls, seconds;
        for (int run = 0; run < runs; ++run) {
            Measured measured;
            Measure(measured, Operation::Download, http, target, desktop.path());
            const qint64 saved = QFileInfo(archiveFile).size();
            std::printf("  run %d: %.2f s, peak %.1f MiB above the idle window's, longest event-loop gap %lld ms%s\n",
                        run + 1, measured.seconds, measured.peakMiB, static_cast<long long>(measured.longestGap),
                        saved == size ? "" : " -- NOT SAVED");
            if (saved != size)
                std::printf("    %s\n", qUtf8Printable(measured.dialogs.messages.join(QStringLiteral(" / "))));
            peaks.append(measured.peakMiB);
            stalls.append(static_cast<double>(measured.longestGap));
            seconds.append(measured.seconds);
        }
        std::printf("median: %.2f s, peak %.1f MiB above idle, longest event-loop gap %.0f ms\n", Median(seconds),
                    Median(peaks), Median(stalls));
    }

    {
        // The program's own limit: the refused archive's new file holds 1 GiB when it goes.
        StreamingServer server(StreamingServer::Endless, 0);
        UpdateServer target{server.url(), server.url()};
        target.archiveTimeoutMs = 300'000;
        std::printf("an archive without a length, refused past %lld MiB, %d runs\n",
                    static_cast<long long>(target.maxArchiveSize >> 20), runs);
        QList<double> stalls, seconds;
        for (int run = 0; run < runs; ++run) {
            Measured measured;
            Measure(measured, Operation::Download, http, target, desktop.path());
            std::printf("  run %d: refused after %.2f s, longest event-loop gap %lld ms: %s\n", run + 1,
                        measured.seconds, static_cast<long long>(measured.longestGap),
                        qUtf8Printable(measured.dialogs.messages.join(QStringLiteral(" / "))));
            stalls.append(static_cast<double>(measured.longestGap));
            seconds.append(measured.seconds);
        }
        std::printf("median: refused after %.2f s, longest event-loop gap %.0f ms\n", Median(seconds), Median(stalls));
    }

    // With the program's own time-outs, once each: the header never ends.
    const qint64 headerSize = 10 * 1000 * 1000;
    std::printf("a header line of %lld MB without a line end, the answer held open\n",
                static_cast<long long>(headerSize / 1000 / 1000));
    for (const Operation operation : {Operation::Check, Operation::Download}) {
        StreamingServer server(StreamingServer::HostileHeader, headerSize);
        const UpdateServer target{server.url(), server.url()};
        Measured measured;
        Measure(measured, operation, http, target, desktop.path());
        const bool check = operation == Operation::Check;
        std::printf("  %s: ended after %.2f s (time-out %d s), %d question(s), longest event-loop gap %lld ms%s%s\n",
                    check ? "version file" : "archive", measured.seconds,
                    (check ? target.versionTimeoutMs : target.archiveTimeoutMs) / 1000, measured.dialogs.questions,
                    static_cast<long long>(measured.longestGap), measured.dialogs.messages.isEmpty() ? "" : ": ",
                    qUtf8Printable(measured.dialogs.messages.join(QStringLiteral(" / "))));
    }
    return 0;
}
