#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// Where the update lives and how long to wait for it. The two hosts come from
// the installer's setting; the paths are fixed.
struct UpdateServer
{
    QUrl rawFileHost; // serves the version file
    QUrl mainHost;    // serves the archive
    int versionTimeoutMs = 10'000;
    int archiveTimeoutMs = 30'000;
    // An archive is far smaller; a larger answer is no archive of ours, and
    // it would fill the user's disk.
    qint64 maxArchiveSize = qint64(1) << 30;

    QUrl versionFileUrl() const;
    QUrl archiveUrl() const;
};

// localhost, 127.0.0.0/8, ::1 and 127.0.0.0/8 mapped to IPv6, in the forms
// QUrl gives a host in (lower case, IPv6 without brackets, shortest form).
bool IsLoopbackHost(const QString& host);

// A host of the setting: "https://name[:port]", or "http://" only for a
// loopback host (see IsLoopbackHost), and nothing after the host
// but an optional "/". std::nullopt for anything else.
std::optional<QUrl> AcceptedUpdateHost(const QString& text);

// The update server that the installer or administrator set up. The two
// environment values come first: when either is set, the setting text is not
// looked at and both must be accepted hosts. Otherwise the setting text (the
// file's, or empty when there is none) names them in "raw-file-host = ..." and
// "main-host = ..." lines, with "#" comments. std::nullopt when there is no
// setting or when either host is missing or refused: no third-party host is
// built in, so the program then asks nobody.
std::optional<UpdateServer> UpdateServerOf(const QString& settingText, const QString& rawFileHostValue,
                                           const QString& mainHostValue);

// "2.5.0.61" as numbers: one to four numbers of one to nine decimal digits,
// dot-separated. std::nullopt for anything else, so that an error page is
// never taken for a version and no version is too long to show.
std::optional<QList<quint32>> ParseVersion(const QString& text);

// Number by number, missing trailing numbers counting as 0: 2.5.0.100 is newer
// than 2.5.0.61. False when either text is not a version.
bool IsNewerVersion(const QString& offered, const QString& current);
