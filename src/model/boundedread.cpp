#include "model/boundedread.h"

#include "model/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

BoundedRead failed(BoundedRead::Failure failure, const QString& reason)
{
    return {{}, failure, reason};
}

BoundedRead tooLarge(qint64 limit)
{
    constexpr qint64 MiB = 1024 * 1024;
    const QString size = limit % MiB == 0 ? QStringLiteral("%1 MiB").arg(limit / MiB)
                                          : QLocale(QLocale::German).toString(limit) + QStringLiteral(" Bytes");
    return failed(BoundedRead::Failure::Reading, QStringLiteral("Sie ist größer als %1.").arg(size));
}

#ifdef Q_OS_UNIX
BoundedRead notRegular(mode_t mode)
{
    const QString kind = S_ISDIR(mode)                     ? QStringLiteral("ein Ordner, ")
                         : S_ISFIFO(mode)                  ? QStringLiteral("eine benannte Pipe (FIFO), ")
                         : S_ISCHR(mode) || S_ISBLK(mode) ? QStringLiteral("ein Gerät, ")
                         : S_ISSOCK(mode)                  ? QStringLiteral("ein Socket, ")
                                                           : QString();
    return failed(BoundedRead::Failure::Reading, QStringLiteral("Sie ist %1keine gewöhnliche Datei.").arg(kind));
}
#endif

} // namespace

#ifdef Q_OS_UNIX
// A FIFO must not block the program until a writer comes, a device or a file that grows must not
// fill the memory.
BoundedRead ReadRegularFile(const QString& path, qint64 limit)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    if (::stat(name.constData(), &info) != 0)
        return failed(BoundedRead::Failure::Opening, FileErrorReason(errno));
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);
    if (info.st_size > limit)
        return tooLarge(limit);
    // What stands at the path may change between the look and the opening: the opening does not wait
    // for a FIFO's writer, and the open file is looked at once more.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(BoundedRead::Failure::Opening, FileErrorReason(errno));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &info) != 0)
        return failed(BoundedRead::Failure::Reading, FileErrorReason(errno));
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);

    // The size is only a first guess: files of the system report 0, and a file may grow meanwhile.
    QByteArray bytes(std::min<qint64>(info.st_size, limit) + 1, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > limit)
                return tooLarge(limit);
            bytes.resize(std::min<qint64>(limit + 1, 2 * total + 65536));
        }
        const ssize_t count = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return failed(BoundedRead::Failure::Reading, FileErrorReason(errno));
        if (count == 0)
            break;
        total += count;
    }
    bytes.truncate(total);
    return {bytes, BoundedRead::Failure::None, {}};
}
#else
BoundedRead ReadRegularFile(const QString& path, qint64 limit)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return failed(BoundedRead::Failure::Reading, QStringLiteral("Sie ist keine gewöhnliche Datei."));
    if (info.size() > limit)
        return tooLarge(limit);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(BoundedRead::Failure::Opening, file.errorString());
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(BoundedRead::Failure::Reading, file.errorString());
    if (bytes.size() > limit)
        return tooLarge(limit);
    return {bytes, BoundedRead::Failure::None, {}};
}
#endif
