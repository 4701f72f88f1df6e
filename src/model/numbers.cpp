/*
 * Reads and writes cell numbers without depending on the locale. ParseNumber trims blanks, narrows
 * the text to Latin-1 bytes and lets parseLatin1 run std::from_chars on them; ValidateAndConvert
 * uses it for real mode and QString::toLongLong with a round-trip check for integer mode, raising
 * QuendrixError on failure. PlainNumberText and FormatWithDecimalPlaces write the shortest
 * round-tripping text and the grouped fixed-decimals text.
 */
#include "model/numbers.h"

#include "model/errors.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

QString LineEnd()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

namespace {

std::optional<double> parseLatin1(const char* first, const char* last)
{
    // One sign at most.
    const bool negative = first != last && *first == '-';
    if (first != last && (*first == '+' || *first == '-'))
        ++first;
    // from_chars itself accepts "inf", "nan" and a sign; only digits or "." may follow the sign here.
    if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.'))
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // Trailing text such as "1.5x" leaves end short of last; an exponent beyond the double range
    // sets error.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::optional<double> ParseNumber(const QString& text)
{
    // As text.trimmed().toLatin1(), without making either: characters beyond
    // Latin-1 become '?' and fail. Every cell of every table passes here.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).isSpace())
        ++begin;
    while (end > begin && text.at(end - 1).isSpace())
        --end;
    // Trimmed texts of up to 64 characters are narrowed into this stack buffer without allocating;
    // only longer ones build a QByteArray.
    char latin1[64];
    if (end - begin > qsizetype(sizeof latin1)) {
        const QByteArray bytes = text.sliced(begin, end - begin).toLatin1();
        return parseLatin1(bytes.constData(), bytes.constData() + bytes.size());
    }
    char* out = latin1;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text.at(i).unicode();
        *out++ = c < 0x100 ? static_cast<char>(c) : '?';
    }
    return parseLatin1(latin1, out);
}

QString PlainNumberText(double value)
{
    if (value == 0.0)
        value = 0.0; // no "-0"
    // Positional where that stays readable, else the exponent form; either the
    // shortest that reads back as the same double.
    const double magnitude = std::fabs(value);
    const bool positional = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e15);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      positional ? std::chars_format::fixed : std::chars_format::scientific);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

static QuendrixError validationError(const QString& fieldName)
{
    return QuendrixError(ErrorKind::Runtime, QStringLiteral("Ungültiger Wert für ") + fieldName + QStringLiteral("."));
}

ConvertedValue ValidateAndConvert(const QString& value, const QString& fieldName, bool isDouble)
{
    if (isDouble) {
        const auto number = ParseNumber(value);
        if (!number)
            throw validationError(fieldName);
        return *number;
    }
    bool ok = false;
    const qint64 n = value.toLongLong(&ok, 10);
    // Comparing with QString::number(n) rejects leading zeros, blanks and "+", since only the
    // canonical text reads back equal.
    if (!ok || QString::number(n) != value)
        throw validationError(fieldName);
    return n;
}

double ValidateReal(const QString& value, const QString& fieldName)
{
    return std::get<double>(ValidateAndConvert(value, fieldName, true));
}

qint64 ValidateInteger(const QString& value, const QString& fieldName)
{
    return std::get<qint64>(ValidateAndConvert(value, fieldName, false));
}

QString FormatWithDecimalPlaces(double value, qint64 decimals)
{
    // A negative count gives no fraction; the cap of 100 bounds the buffer below.
    const int places = static_cast<int>(std::clamp<qint64>(decimals, 0, 100));
    const double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude))
        return PlainNumberText(value);

    // 400 characters hold the 309 integer digits of the largest double plus the point, and places
    // more for the fraction.
    std::string fixed(400 + places, '\0');
    const auto result = std::to_chars(fixed.data(), fixed.data() + fixed.size(), magnitude, std::chars_format::fixed, places);
    fixed.resize(static_cast<size_t>(result.ptr - fixed.data()));

    const size_t dot = fixed.find('.');
    const std::string digits = fixed.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : fixed.substr(dot);

    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    int taken = 0;
    // Walks the integer digits from the right and puts an apostrophe after every third one unless
    // it is the leading digit: 1234567.5 with 1 decimal gives "1'234'567" + ".5".
    for (size_t i = digits.size(); i-- > 0;) {
        grouped.insert(grouped.begin(), digits[i]);
        if (++taken % 3 == 0 && i > 0)
            grouped.insert(grouped.begin(), '\'');
    }
    // Tested on the value, not the rounded text, so -0.001 with 2 decimals gives "-0.00", while
    // -0.0 is not below zero and gets no sign.
    if (value < 0.0)
        grouped.insert(grouped.begin(), '-');
    return QString::fromLatin1(grouped + fraction);
}
