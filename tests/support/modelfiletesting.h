#pragma once

// Model files as lines, and whole files read and written for the tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ModelFileTesting {

// The line end the export writes: the platform's.
#ifdef Q_OS_WIN
inline const QByteArray LineEnd = "\r\n";
#else
inline const QByteArray LineEnd = "\n";
#endif

// The lines, each one ended.
inline QByteArray Joined(const QList<QByteArray>& lines, const QByteArray& end = LineEnd)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + end;
    return text;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Puts at `path` what `content` names: "<none>" (nothing), "<folder>", "<fifo>" (a FIFO without
// writer), "<socket>" (a local socket's name), "<link:TARGET>" (a symbolic link; a relative target stands beside it), "<size:N>" (a
// sparse file of N zero bytes); any other content is written as the file's bytes.
inline bool MakeFileAt(const QString& path, const QByteArray& content)
{
    if (content == "<none>")
        return !QFileInfo::exists(path);
    if (content == "<folder>")
        return QDir().mkdir(path);
    if (content == "<fifo>")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (content == "<socket>") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (name.size() >= qsizetype(sizeof(address.sun_path)))
            return false;
        std::copy(name.begin(), name.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    if (content.startsWith("<link:") && content.endsWith('>'))
        return QFile::link(QFileInfo(path).dir().absoluteFilePath(QString::fromUtf8(content.mid(6).chopped(1))), path);
    if (content.startsWith("<size:") && content.endsWith('>')) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(content.mid(6).chopped(1).toLongLong());
    }
    return WriteFile(path, content);
}

// Opens the FIFO for writing and closes it again once the time is up, unless the guard is gone by
// then: a reader that blocks on the FIFO gets its end, so that a test fails instead of hanging.
class FifoRelease
{
public:
    FifoRelease(const QString& path, std::chrono::milliseconds after)
        : m_thread([this, name = QFile::encodeName(path), after] {
              std::unique_lock lock(m_mutex);
              if (m_done.wait_for(lock, after, [this] { return m_finished; }))
                  return;
              const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    ~FifoRelease()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace ModelFileTesting
