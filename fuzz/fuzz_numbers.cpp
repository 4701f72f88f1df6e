// The number texts of the cells: reading (ParseNumber, ValidateAndConvert) and writing
// (PlainNumberText, FormatWithDecimalPlaces), each checked against a rule of its own and
// read back. The input is one cell text; its first eight bytes are also taken as the bits
// of a double and its last byte as a count of decimals.

#include "fuzzing.h"

#include "model/errors.h"

#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

const QString kField = QStringLiteral("Achse X");

// Blanks around, at most one sign, digits with "." as the decimal point, an exponent.
const QRegularExpression kNumberGrammar(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));

void checkParse(const QString& text)
{
    const std::optional<double> parsed = ParseNumber(text);
    const QString core = text.trimmed();
    if (!kNumberGrammar.match(core).hasMatch()) {
        FUZZ_REQUIRE(!parsed, QStringLiteral("read outside the number grammar: ") + text);
        return;
    }
    // The C library's reading, independent of the code under test.
    const QByteArray latin = core.toLatin1();
    errno = 0;
    char* end = nullptr;
    const double expected = std::strtod(latin.constData(), &end);
    const bool outOfRange = errno == ERANGE;
    FUZZ_REQUIRE(end == latin.constData() + latin.size(), QStringLiteral("strtod stopped early: ") + text);
    if (!std::isfinite(expected)) {
        FUZZ_REQUIRE(!parsed, QStringLiteral("a number beyond the doubles was read: ") + text);
        return;
    }
    // Below the smallest double is the implementation's choice: rejected, or read as strtod reads it.
    FUZZ_REQUIRE(parsed || outOfRange, QStringLiteral("a number was rejected: ") + text);
    if (parsed)
        FUZZ_REQUIRE(*parsed == expected, QStringLiteral("read as %1 instead of %2: ").arg(*parsed).arg(expected) + text);
}

void checkValidate(const QString& text)
{
    const QString message = QStringLiteral("Ungültiger Wert für ") + kField + QStringLiteral(".");
    const std::optional<double> parsed = ParseNumber(text);
    try {
        const double value = std::get<double>(ValidateAndConvert(text, kField, true));
        FUZZ_REQUIRE(parsed && value == *parsed, QStringLiteral("real mode accepted: ") + text);
    } catch (const QuendrixError& error) {
        FUZZ_REQUIRE(!parsed, QStringLiteral("real mode rejected a number: ") + text);
        FUZZ_REQUIRE(error.message() == message, error.message());
    }

    // Integer mode: the plain decimal text of a 64-bit integer, nothing else.
    static const QRegularExpression integerGrammar(QStringLiteral("^(0|-?[1-9][0-9]*)$"));
    const QByteArray latin = text.toLatin1();
    long long expected = 0;
    const auto [end, error] = std::from_chars(latin.constData(), latin.constData() + latin.size(), expected);
    const bool valid = integerGrammar.match(text).hasMatch() && error == std::errc()
                       && end == latin.constData() + latin.size();
    try {
        const qint64 value = std::get<qint64>(ValidateAndConvert(text, kField, false));
        FUZZ_REQUIRE(valid && value == expected, QStringLiteral("integer mode accepted: ") + text);
    } catch (const QuendrixError& failure) {
        FUZZ_REQUIRE(!valid, QStringLiteral("integer mode rejected: ") + text);
        FUZZ_REQUIRE(failure.message() == message, failure.message());
    }
}

// The significant digits of a decimal text: no sign, point, exponent, leading or trailing zeros.
QString significantDigits(QString text)
{
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0)
        text.truncate(e);
    text.remove(u'-').remove(u'.');
    while (text.startsWith(u'0'))
        text.remove(0, 1);
    while (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

void checkPlainText(double value)
{
    const QString text = PlainNumberText(value);
    const QString detail = QStringLiteral("%1 written as ").arg(value, 0, 'g', 17) + text;
    FUZZ_REQUIRE(RequireNumberText(text, "plain number text") == value, detail);

    // Positional from 1e-6 up to 1e15, the shortest exponent form outside.
    const double magnitude = std::fabs(value);
    static const QRegularExpression positional(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?$"));
    static const QRegularExpression exponent(QStringLiteral("^-?[1-9](\\.[0-9]*[1-9])?e[+-][0-9]{2,3}$"));
    const bool inRange = value == 0.0 || (magnitude >= 1e-6 && magnitude < 1e15);
    FUZZ_REQUIRE((inRange ? positional : exponent).match(text).hasMatch(), detail);
    FUZZ_REQUIRE(!text.startsWith(QStringLiteral("-0")) || value < 0.0, detail);

    // Shortest: no more significant digits than the shortest text that reads back.
    char shortest[64];
    const auto result = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
    const QString digits = significantDigits(QString::fromLatin1(shortest, result.ptr - shortest));
    FUZZ_REQUIRE(significantDigits(text) == digits, detail + QStringLiteral(", shortest digits ") + digits);
}

void checkDecimals(double value, qint64 decimals)
{
    const QString text = FormatWithDecimalPlaces(value, decimals);
    const int places = static_cast<int>(std::clamp<qint64>(decimals, 0, 100));
    const QString detail = QStringLiteral("%1 with %2 decimals written as ").arg(value, 0, 'g', 17).arg(decimals) + text;
    RequireShownFinite(text, "decimal text");

    // Groups of three digits, exactly `places` decimals, "-" for every value below zero.
    static const QRegularExpression grouped(QStringLiteral("^(-?)[0-9]{1,3}('[0-9]{3})*(\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = grouped.match(text);
    FUZZ_REQUIRE(match.hasMatch(), detail);
    FUZZ_REQUIRE(match.captured(1).isEmpty() == !(value < 0.0), detail);
    FUZZ_REQUIRE(match.hasCaptured(3) == (places > 0) && match.captured(4).size() == places, detail);

    // The text is the value to `places` decimals.
    const double readBack = RequireNumberText(QString(text).remove(u'\'').remove(u'-'), "decimal text");
    const double error = std::fabs(readBack - std::fabs(value));
    FUZZ_REQUIRE(error <= 0.5 * std::pow(10.0, -places) + std::fabs(value) * 0x1p-52, detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzText(data, size);
    checkParse(text);
    checkValidate(text);

    const qint64 decimals = size > 0 ? static_cast<int8_t>(data[size - 1]) : 2;
    if (const std::optional<double> typed = ParseNumber(text)) {
        checkPlainText(*typed);
        checkDecimals(*typed, decimals);
    }
    if (size >= sizeof(double)) {
        double bits = 0.0;
        std::memcpy(&bits, data, sizeof bits);
        if (std::isfinite(bits)) {
            checkPlainText(bits);
            checkDecimals(bits, decimals);
        }
    }
    return 0;
}
