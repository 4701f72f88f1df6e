#include "model/savefile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

CheckedSaveFile::CheckedSaveFile(const QString& path) : m_file(path)
{
}

bool CheckedSaveFile::open()
{
    errno = 0;
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    // QSaveFile keeps only an English text; the system's number is still there after a
    // failed open(2) of the new file. A folder at the path it refuses before asking the system.
    const int errorNumber = QFileInfo(m_file.fileName()).isDir() ? EISDIR : errno;
    m_reason = errorNumber != 0 ? FileErrorReason(errorNumber) : m_file.errorString();
    return false;
}

bool CheckedSaveFile::write(QByteArrayView data)
{
    if (!m_file.isOpen())
        return false;
    const char* next = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(m_file.handle(), next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(written < 0 ? errno : EIO);
        // A short write is retried: the retry tells why the rest did not fit (a full disk, a
        // size limit).
        next += written;
        left -= written;
    }
    return true;
}

bool CheckedSaveFile::sync()
{
    if (!m_file.isOpen())
        return false;
    // EINVAL: a file system that keeps nothing to sync.
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL)
        return fail(errno);
    return true;
}

bool CheckedSaveFile::commit()
{
    if (!sync())
        return false;
    errno = 0;
    if (m_file.commit())
        return true;
    const int errorNumber = errno;
    m_reason = errorNumber != 0 ? FileErrorReason(errorNumber) : m_file.errorString();
    return false;
}

void CheckedSaveFile::cancel()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    // A cancelled commit removes the new file now rather than when the object goes away.
    m_file.commit();
}

bool CheckedSaveFile::fail(int errorNumber)
{
    m_reason = FileErrorReason(errorNumber);
    cancel();
    return false;
}

QString FileErrorReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden.");
    case EFBIG:
        return QStringLiteral("Die Datei überschreitet die Größe, die das System zulässt.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert.");
    case EISDIR:
        // The sentence follows the file's name, as in "Die Datei '…' kann nicht angelegt werden: ".
        return QStringLiteral("Sie ist ein Ordner, keine gewöhnliche Datei.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Das System kann den angegebenen Pfad nicht finden.");
    case EIO:
        return QStringLiteral("Beim Zugriff auf den Datenträger ist ein Ein-/Ausgabefehler aufgetreten.");
    default:
        return QStringLiteral("Systemfehler %1 (%2).")
            .arg(errorNumber)
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}
