#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// A file replaced atomically, whose every failure is reported with a German reason. The bytes
// go straight to the file's descriptor instead of through QSaveFile's buffer: a buffered write
// that fails when the buffer is flushed at the commit is not noticed by QSaveFile, which then
// renames a truncated file over the old one. Until commit() succeeds the file at the path is
// the old one; on any failure, and when the object goes away uncommitted, the new file is
// discarded.
class CheckedSaveFile
{
public:
    explicit CheckedSaveFile(const QString& path);

    bool open();
    // Every byte or false; a failed write keeps failing.
    bool write(QByteArrayView data);
    // Flushes what was written to the disk, so that the commit has little left to do.
    bool sync();
    // Syncs and replaces the file at the path by the new one.
    bool commit();
    void cancel();

    // Why the last call failed: a German sentence, empty while nothing failed.
    const QString& reason() const { return m_reason; }

private:
    bool fail(int errorNumber);

    QSaveFile m_file;
    QString m_reason;
};

// The system's error number as a German sentence ("Auf dem Datenträger ist nicht genügend
// Speicherplatz vorhanden." for a full disk).
QString FileErrorReason(int errorNumber);
