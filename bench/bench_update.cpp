// Saving the update archive beside an open main window: a server on a thread of its own
// streams an archive over loopback, and the program saves it on the "desktop" (a folder
// beside the benchmark, on the disk) through the real HTTP client, from the request to the
// message after the commit. Per run and as medians: the peak memory above the idle window's
// (VmHWM after the download against VmRSS before it, the peak reset in between) and the
// longest gap between two ticks of a 5 ms timer on the event loop, until a while after the
// operation's end. Then the same gap for an archive without a length that passes the size
// limit (its new file of 1 GiB goes), and, once each with the program's time-outs, for four
// servers whose header line never ends (10 MB then silence, endless, 1 byte/s, 1 MB then
// the close), to the version request and to the archive's. For those also what is left after
// the end: the process's CPU time and memory growth over the next 10 s, and when the server
// saw the client let go of the connection.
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
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Answers every request on 127.0.0.1 from a thread of its own, one connection at a time, as
// fast as the client takes it, in one of these ways. Every loop ends once the client has let
// go (a send fails, or recv() sees the end), so that the server then costs nothing.
class StreamingServer
{
public:
    enum Answer {
        Archive,         // an archive of `size` bytes with its length
        Endless,         // an archive without a length that never ends
        HostileHeader,   // a header line of `size` bytes without a line end, then nothing
        EndlessHeader,   // a header line without an end
        TrickleHeader,   // a header line of one byte a second
        HeaderThenClose, // a header line of `size` bytes without a line end, then the close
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
            for (;;) {
                const int client = ::accept(m_socket, nullptr, nullptr);
                if (client < 0)
                    return;
                {
                    // Under the lock, so that the destructor either sees the connection and
                    // shuts it, or this thread sees the stop and never serves it.
                    const std::lock_guard lock(m_mutex);
                    if (m_stopping) {
                        ::close(client);
                        return;
                    }
                    m_client = client;
                    m_closedAt = -1;
                    ++m_connections;
                }
                serve(client);
                const std::lock_guard lock(m_mutex);
                m_client = -1;
                ::close(client);
            }
        });
    }
    ~StreamingServer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            if (m_client >= 0)
                ::shutdown(m_client, SHUT_RDWR);
        }
        ::shutdown(m_socket, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    bool isListening() const { return m_port != 0; }
    // When the client let go of the latest connection; none while it holds it.
    std::optional<Clock::time_point> closedAt() const
    {
        const qint64 at = m_closedAt;
        return at < 0 ? std::nullopt : std::optional(Clock::time_point(Clock::duration(at)));
    }
    int connections() const { return m_connections; }

private:
    void serve(int client)
    {
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t read = receive(client, buffer, sizeof buffer);
            if (read <= 0)
                return;
            request.append(buffer, read);
        }
        if (m_answer != Archive && m_answer != Endless) {
            const QByteArray head = "HTTP/1.1 200 OK\r\nX-Filler: ";
            if (!sendAll(client, head.constData(), head.size()))
                return;
            if (m_answer == TrickleHeader) {
                for (Clock::time_point next = Clock::now() + std::chrono::seconds(1);;
                     next += std::chrono::seconds(1)) {
                    // Waits for the second's end, or for the client to let go in between.
                    for (;;) {
                        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
                        if (left.count() <= 0)
                            break;
                        pollfd watched{client, POLLIN, 0};
                        if (::poll(&watched, 1, static_cast<int>(left.count())) > 0
                            && receive(client, buffer, sizeof buffer) <= 0)
                            return;
                    }
                    if (!sendAll(client, "a", 1))
                        return;
                }
            }
            const QByteArray filler(64 * 1024, 'a');
            for (qint64 sent = 0; m_answer == EndlessHeader || sent < m_size; sent += filler.size()) {
                const qint64 next = m_answer == EndlessHeader ? filler.size()
                                                               : std::min<qint64>(filler.size(), m_size - sent);
                if (!sendAll(client, filler.constData(), next))
                    return;
            }
            // The close as the client sees it, while the server still hears when the client
            // lets go.
            if (m_answer == HeaderThenClose)
                ::shutdown(client, SHUT_WR);
            // Held open, silent, until the client lets go.
            while (receive(client, buffer, sizeof buffer) > 0) {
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

    ssize_t receive(int client, char* buffer, size_t size)
    {
        const ssize_t read = ::recv(client, buffer, size, 0);
        if (read == 0 || (read < 0 && errno == ECONNRESET))
            noteClosed();
        return read;
    }

    bool sendAll(int client, const char* data, qint64 size)
    {
        while (size > 0) {
            const ssize_t sent = ::send(client, data, static_cast<size_t>(size), MSG_NOSIGNAL);
            if (sent <= 0) {
                if (errno == EPIPE || errno == ECONNRESET)
                    noteClosed();
                return false;
            }
            data += sent;
            size -= sent;
        }
        return true;
    }

    // Only the client's doing counts, not the destructor's shutdown.
    void noteClosed()
    {
        if (!m_stopping && m_closedAt < 0)
            m_closedAt = Clock::now().time_since_epoch().count();
    }

    Answer m_answer;
    qint64 m_size;
    int m_socket = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::atomic<bool> m_stopping = false;
    int m_client = -1; // under m_mutex
    std::atomic<qint64> m_closedAt = -1; // Clock ticks; -1 while the client holds the connection
    std::atomic<int> m_connections = 0;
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

// The process's CPU time so far, its threads' together (the server's as well).
double CpuSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the name, which may hold spaces, in its parentheses; utime and stime
    // are the 14th and 15th of the whole line.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return static_cast<double>(fields[11].toLongLong() + fields[12].toLongLong())
           / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct Measured
{
    double seconds = 0;   // from the start to finished()
    double peakMiB = 0;   // above the idle window's
    qint64 longestGap = 0; // ms, up to a while after the updater has gone
    QuietDialogs dialogs;
    Clock::time_point end; // finished()
    double cpuAtEnd = 0;   // s
    qint64 rssAtEnd = 0;   // kB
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
    result.end = Clock::now();
    result.cpuAtEnd = CpuSeconds();
    result.rssAtEnd = Bench::statusKilobytes("VmRSS");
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
    CurlHttpClient http;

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

    // With the program's own time-outs, once each: the header never ends. What the process does
    // after the end shows over the next 10 s, with the event loop running.
    std::printf("header lines without a line end, with the program's time-outs; after the end, over 10 s: the\n"
                "process's CPU time and memory growth, and when the server saw the client let go\n");
    const struct
    {
        const char* name;
        StreamingServer::Answer answer;
        qint64 size;
    } hostile[] = {
        {"10 MB header line then silence", StreamingServer::HostileHeader, 10'000'000},
        {"header line without end", StreamingServer::EndlessHeader, 0},
        {"1 byte/s", StreamingServer::TrickleHeader, 0},
        {"header line then close", StreamingServer::HeaderThenClose, 1'000'000},
    };
    const auto afterEnd = std::chrono::seconds(10);
    for (const auto& server : hostile) {
        std::printf("  %s\n", server.name);
        for (const Operation operation : {Operation::Check, Operation::Download}) {
            StreamingServer streaming(server.answer, server.size);
            if (!streaming.isListening())
                return 1;
            const UpdateServer target{streaming.url(), streaming.url()};
            Measured measured;
            Measure(measured, operation, http, target, desktop.path());
            QTest::qWait(static_cast<int>(std::max<qint64>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(measured.end + afterEnd - Clock::now())
                       .count())));
            const double cpu = CpuSeconds() - measured.cpuAtEnd;
            const double growthMiB = (Bench::statusKilobytes("VmRSS") - measured.rssAtEnd) / 1024.0;
            const std::optional<Clock::time_point> closed = streaming.closedAt();
            QByteArray closedText = "never";
            if (closed && *closed <= measured.end + afterEnd) {
                const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(*closed - measured.end).count();
                closedText = QByteArray::number(std::abs(ms)) + (ms < 0 ? " ms before the end" : " ms after the end");
            }
            const bool check = operation == Operation::Check;
            std::printf("    %s: ended after %.2f s (time-out %d s), longest event-loop gap %lld ms, %d question(s), "
                        "messages: %s\n"
                        "      after the end: CPU %.2f s, memory %+.1f MiB, client's close seen: %s (%d connection(s))\n",
                        check ? "version file" : "archive", measured.seconds,
                        (check ? target.versionTimeoutMs : target.archiveTimeoutMs) / 1000,
                        static_cast<long long>(measured.longestGap), measured.dialogs.questions,
                        measured.dialogs.messages.isEmpty()
                            ? "none"
                            : qUtf8Printable(measured.dialogs.messages.join(QStringLiteral(" / "))),
                        cpu, growthMiB, closedText.constData(), streaming.connections());
            std::fflush(stdout);
        }
    }
    return 0;
}
