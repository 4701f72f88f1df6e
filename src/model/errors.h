/*
 * Defines the one exception type the model raises: a std::runtime_error whose what() holds the
 * message as std::string, carrying an ErrorKind, a separate reason text and a number, the last two
 * empty and 0 unless given.
 */
#pragma once

#include <QString>
#include <stdexcept>

// The error kinds that the program's operations raise and its handlers report.
enum class ErrorKind { InvalidArgument, OutOfBounds, TypeMismatch, InputOutput, Network, Runtime };

class QuendrixError : public std::runtime_error
{
public:
    QuendrixError(ErrorKind kind, const QString& message, const QString& reason = {}, int errorNumber = 0)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_reason(reason),
          m_errorNumber(errorNumber)
    {
    }

    ErrorKind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const QString& reason() const { return m_reason; }
    int errorNumber() const { return m_errorNumber; }

private:
    ErrorKind m_kind;
    QString m_message;
    QString m_reason;
    int m_errorNumber;
};
