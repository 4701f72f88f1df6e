// The update check's own rules on what a server sent or an installer wrote: the version
// text, the host check and the host setting. The input is cut at its zero bytes: the setting
// text, then the two environment values. Every piece is also taken as a version and as a host.
//   a version has one to four numbers of one to nine digits, and the newer-than order is strict;
//   no accepted host is plain http to an address outside this machine, nor carries anything
//   but a scheme, a host and a port;
//   whatever the setting says, the hosts of the server it gives pass the host check as they are.

#include "fuzzing.h"

#include "model/updateserver.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

// The C library's reading of an address, independent of the code under test.
bool IsLoopbackAddress(const QString& host)
{
    if (host == QLatin1String("localhost"))
        return true;
    const QByteArray latin = host.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, latin.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, latin.constData(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

void checkVersion(const QString& text)
{
    const std::optional<QList<quint32>> numbers = ParseVersion(text);
    if (!numbers)
        return;
    FUZZ_REQUIRE(!numbers->isEmpty() && numbers->size() <= 4, QStringLiteral("numbers in ") + text);
    const QStringList parts = text.split(u'.');
    FUZZ_REQUIRE(parts.size() == numbers->size(), QStringLiteral("parts of ") + text);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        FUZZ_REQUIRE(!part.isEmpty() && part.size() <= 9, QStringLiteral("digits in ") + text);
        for (const QChar c : part)
            FUZZ_REQUIRE(c >= u'0' && c <= u'9', QStringLiteral("not a decimal digit in ") + text);
        FUZZ_REQUIRE(QString::number((*numbers)[i]) == QString::number(part.toULongLong()),
                     QStringLiteral("number %1 of ").arg(i) + text);
    }
    FUZZ_REQUIRE(!IsNewerVersion(text, text), QStringLiteral("newer than itself: ") + text);
}

void checkOrder(const QString& a, const QString& b)
{
    FUZZ_REQUIRE(!(IsNewerVersion(a, b) && IsNewerVersion(b, a)), QStringLiteral("each newer: ") + a + u' ' + b);
    // A trailing ".0" changes nothing while there is room for it.
    const QString longer = a + QStringLiteral(".0");
    if (ParseVersion(longer) && ParseVersion(b))
        FUZZ_REQUIRE(IsNewerVersion(longer, b) == IsNewerVersion(a, b), QStringLiteral("trailing zero: ") + a + u' ' + b);
}

void checkAcceptedHost(const QUrl& url, const QString& from)
{
    const QString detail = url.toString() + QStringLiteral(" from ") + from;
    const QString scheme = url.scheme();
    FUZZ_REQUIRE(scheme == QLatin1String("https") || scheme == QLatin1String("http"), detail);
    FUZZ_REQUIRE(scheme == QLatin1String("https") || IsLoopbackAddress(url.host()), detail);
    FUZZ_REQUIRE(!url.host().isEmpty() && url.userInfo().isEmpty() && url.path().isEmpty() && !url.hasQuery()
                     && !url.hasFragment(),
                 detail);
}

void checkHost(const QString& text)
{
    if (const std::optional<QUrl> url = AcceptedUpdateHost(text))
        checkAcceptedHost(*url, text);
}

void checkSetting(const QString& setting, const QString& raw, const QString& main)
{
    const std::optional<UpdateServer> server = UpdateServerOf(setting, raw, main);
    if (!server)
        return;
    for (const QUrl& host : {server->rawFileHost, server->mainHost}) {
        checkAcceptedHost(host, setting);
        const std::optional<QUrl> again = AcceptedUpdateHost(host.toString());
        FUZZ_REQUIRE(again && *again == host, QStringLiteral("refused on a second look: ") + host.toString());
    }
    if (!raw.isEmpty() || !main.isEmpty())
        FUZZ_REQUIRE(server->rawFileHost == AcceptedUpdateHost(raw) && server->mainHost == AcceptedUpdateHost(main),
                     QStringLiteral("not the environment's hosts: ") + raw + u' ' + main);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList pieces = FuzzText(data, size).split(QChar(0));
    const QString setting = pieces.value(0);
    const QString raw = pieces.value(1);
    const QString main = pieces.value(2);
    for (const QString& piece : pieces) {
        checkVersion(piece);
        checkVersion(piece.trimmed());
        checkHost(piece);
    }
    checkOrder(setting.trimmed(), raw.trimmed());
    for (const QString& line : setting.split(u'\n'))
        checkHost(line.mid(line.indexOf(u'=') + 1).trimmed());
    checkSetting(setting, raw, main);
    return 0;
}
