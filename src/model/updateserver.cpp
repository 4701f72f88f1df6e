/*
 * Builds update-server URLs from a setting and compares version strings. The two hosts come either
 * from two direct values or from a key=value setting text, and each must pass AcceptedUpdateHost,
 * which allows https for any host and plain http only for a loopback host. A host with user info,
 * a query, a fragment or a path other than "/" is refused. Only when both hosts pass is there an
 * UpdateServer, which puts the version file on the raw-file host and the archive on the main host.
 */
#include "model/updateserver.h"

#include <QStringList>
#include <algorithm>

namespace {

// Both paths begin with '/', so resolving them against a host URL replaces any path the host had.
const char* const kVersionFilePath = "/Brukmo/QuendrixUpdates/main/version.txt";
const char* const kArchivePath = "/Brukmo/QuendrixUpdates/raw/main/Quendrix.zip";

// The keys of the setting.
const QLatin1String kRawFileHostKey("raw-file-host");
const QLatin1String kMainHostKey("main-host");

constexpr qsizetype kMaxVersionNumbers = 4;
constexpr qsizetype kMaxVersionDigits = 9; // every such number fits 32 bits

QUrl OnHost(const QUrl& host, const char* path)
{
    return host.resolved(QUrl(QString::fromLatin1(path)));
}

// An IPv4 address of 127.0.0.0/8 in dotted decimal, as QUrl writes it. A
// number with a leading zero is no such address: QUrl keeps "127.0.0.08" as a
// name, which the resolver may look up anywhere.
bool IsLoopbackIPv4(QStringView host)
{
    const QList<QStringView> parts = host.split(u'.');
    if (parts.size() != 4)
        return false;
    for (QStringView part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok);
        if (!ok || value > 255 || part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.startsWith(u'0')))
            return false;
    }
    return parts.first() == u"127";
}

std::optional<UpdateServer> ServerOf(const QString& rawFileHost, const QString& mainHost)
{
    // Both hosts are parsed before either is checked; one refused host refuses the whole server.
    const std::optional<QUrl> raw = AcceptedUpdateHost(rawFileHost);
    const std::optional<QUrl> main = AcceptedUpdateHost(mainHost);
    if (!raw || !main)
        return std::nullopt;
    return UpdateServer{*raw, *main};
}

bool IsDecimalDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QUrl UpdateServer::versionFileUrl() const
{
    return OnHost(rawFileHost, kVersionFilePath);
}

QUrl UpdateServer::archiveUrl() const
{
    return OnHost(mainHost, kArchivePath);
}

bool IsLoopbackHost(const QString& host)
{
    static const QLatin1String mapped("::ffff:");
    return host == QLatin1String("localhost") || host == QLatin1String("::1") || IsLoopbackIPv4(host)
           || (host.startsWith(mapped) && IsLoopbackIPv4(QStringView(host).mid(mapped.size())));
}

std::optional<QUrl> AcceptedUpdateHost(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()
        || !(url.path().isEmpty() || url.path() == QLatin1String("/")))
        return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && IsLoopbackHost(url.host())))
        return url.adjusted(QUrl::RemovePath);
    return std::nullopt;
}

std::optional<UpdateServer> UpdateServerOf(const QString& settingText, const QString& rawFileHostValue,
                                           const QString& mainHostValue)
{
    // A non-empty direct value overrides the setting text completely. If the other direct value is
    // empty, ServerOf then refuses it and no server is returned.
    if (!rawFileHostValue.isEmpty() || !mainHostValue.isEmpty())
        return ServerOf(rawFileHostValue, mainHostValue);
    QStringView text = settingText;
    if (text.startsWith(QChar(0xFEFF))) // written by an editor that marks UTF-8
        text = text.mid(1);
    QString rawFileHost, mainHost;
    for (QStringView line : text.split(u'\n')) {
        const QStringView entry = line.trimmed();
        if (entry.isEmpty() || entry.startsWith(u'#'))
            continue;
        // A non-blank, non-comment line without '=' refuses the whole setting. Unknown keys are
        // skipped, and for a repeated key the last value wins.
        const qsizetype equals = entry.indexOf(u'=');
        if (equals < 0)
            return std::nullopt;
        const QStringView key = entry.left(equals).trimmed();
        const QStringView value = entry.mid(equals + 1).trimmed();
        if (key == kRawFileHostKey)
            rawFileHost = value.toString();
        else if (key == kMainHostKey)
            mainHost = value.toString();
    }
    return ServerOf(rawFileHost, mainHost);
}

std::optional<QList<quint32>> ParseVersion(const QString& text)
{
    // Longer than four numbers of nine digits: no need to look at the parts.
    if (text.size() > kMaxVersionNumbers * (kMaxVersionDigits + 1) - 1)
        return std::nullopt;
    const QList<QStringView> parts = QStringView(text).split(u'.');
    if (parts.size() > kMaxVersionNumbers)
        return std::nullopt;
    QList<quint32> numbers;
    for (QStringView part : parts) {
        if (part.size() > kMaxVersionDigits || !IsDecimalDigits(part))
            return std::nullopt;
        // Nine digits stay below 2^32, so toUInt cannot overflow here.
        numbers.append(part.toUInt());
    }
    return numbers;
}

bool IsNewerVersion(const QString& offered, const QString& current)
{
    const auto a = ParseVersion(offered);
    const auto b = ParseVersion(current);
    // An unreadable version on either side never counts as newer.
    if (!a || !b)
        return false;
    // Missing numbers read as 0: "1.2" against "1.2.0" is equal, so not newer. Comparison is
    // numeric, so "1.10" is newer than "1.9".
    const qsizetype length = std::max(a->size(), b->size());
    for (qsizetype i = 0; i < length; ++i) {
        const quint32 x = a->value(i, 0);
        const quint32 y = b->value(i, 0);
        if (x != y)
            return x > y;
    }
    return false;
}
