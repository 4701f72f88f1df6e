#pragma once

#include <QString>
#include <optional>
#include <variant>

// The platform's line end, used by every log and by the model file.
QString LineEnd();

// Locale-independent reading of a number typed into a cell: optional blanks
// around it, at most one sign, digits with "." as decimal point, an optional
// exponent. Empty text, "inf", "nan", "," and trailing garbage are rejected,
// and so is anything that is not finite.
std::optional<double> ParseNumber(const QString& text);

// Shortest text that reads back as the same double: positional for magnitudes
// from 1e-6 up to below 1e15 ("8", "2.5", "-0.1", "100000", "0.0003"), the
// exponent form outside ("1e+20", "1e-07").
QString PlainNumberText(double value);

// Real mode (isDouble): the value of the cell text. Integer mode: only the
// plain decimal text of an integer ("12", "-3"; not "012", "-0", " 1", "2.0").
// Raises QuendrixError(Runtime, "Ungültiger Wert für " + fieldName + ".").
using ConvertedValue = std::variant<double, qint64>;
ConvertedValue ValidateAndConvert(const QString& value, const QString& fieldName, bool isDouble);

// Convenience forms of the two modes.
double ValidateReal(const QString& value, const QString& fieldName);
qint64 ValidateInteger(const QString& value, const QString& fieldName);

// Fixed decimals, "'" between groups of three integer digits, "-" for values
// below zero (also when the rounded magnitude is zero).
QString FormatWithDecimalPlaces(double value, qint64 decimals);
