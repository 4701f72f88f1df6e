#pragma once

#include <QByteArray>
#include <QString>

// What reading a file from outside gave: all its bytes, or why it was not read.
struct BoundedRead
{
    enum class Failure { None, Opening, Reading };

    QByteArray bytes;
    // Opening: no file could be opened at the path; Reading: something stands there but was not read
    // (not a regular file, too large, a read error).
    Failure failure = Failure::None;
    QString reason; // a German sentence
};

// The bytes of the regular file at `path` (links followed), when it holds at most `limit` of them.
// A FIFO is never waited for, a device never read, and no more than the limit and one byte is
// ever read, however large the file says it is or grows.
BoundedRead ReadRegularFile(const QString& path, qint64 limit);
