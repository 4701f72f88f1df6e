#pragma once

// What the fuzz targets share: cutting the fuzz bytes into texts and tables, and the
// checks of what the code gave back. A property that does not hold ends the run with
// abort(), so that libFuzzer keeps the input as a crash.

#include "model/numbers.h"
#include "model/tableview.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void FuzzFailure(const char* file, int line, const char* property, const QString& detail)
{
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n    %s\n", file, line, property, qUtf8Printable(detail));
    std::abort();
}

// The detail is only built when the property fails.
#define FUZZ_REQUIRE(property, detail)                                                                                \
    do {                                                                                                               \
        if (!(property))                                                                                               \
            FuzzFailure(__FILE__, __LINE__, #property, (detail));                                                      \
    } while (0)

// The input as text: UTF-8, with the replacement character for bytes that are none.
inline QString FuzzText(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// What no cell, log line or message may show.
inline bool ShowsNotFinite(const QString& text)
{
    return text.contains(QStringLiteral("inf"), Qt::CaseInsensitive)
           || text.contains(QStringLiteral("nan"), Qt::CaseInsensitive);
}

inline void RequireShownFinite(const QString& text, const char* what)
{
    FUZZ_REQUIRE(!ShowsNotFinite(text), QString::fromLatin1(what) + QStringLiteral(": ") + text);
}

// A number text written by the program reads back as a finite number.
inline double RequireNumberText(const QString& text, const char* what)
{
    RequireShownFinite(text, what);
    const std::optional<double> value = ParseNumber(text);
    FUZZ_REQUIRE(value && std::isfinite(*value), QString::fromLatin1(what) + QStringLiteral(" is no number: ") + text);
    return *value;
}

// Table rows cut from lines of text, one row per line:
//     <checked columns>|<cell 0>|<cell 1>|...
// "45|A1|2.5||0|" is a row whose columns 4 and 5 are checked. Every row's colour holds its
// line index in red, so that a row can be found again after a sort.
inline TableData FuzzTable(const QStringList& lines)
{
    TableData table;
    for (const QString& line : lines) {
        const qsizetype bar = line.indexOf(u'|');
        TableData::Row row;
        for (const QChar c : line.left(bar < 0 ? 0 : bar))
            if (c >= u'0' && c <= u'9')
                row.checked.insert(c.unicode() - u'0');
        row.cells = bar < 0 ? QStringList{line} : line.mid(bar + 1).split(u'|');
        row.color.red = table.rowCount();
        table.addRow(row);
    }
    return table;
}
