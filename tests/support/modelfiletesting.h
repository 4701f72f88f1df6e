#pragma once

// Model files as lines, and whole files read and written for the tests.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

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

} // namespace ModelFileTesting
