#include "model/updateserver.h"

#include <QTest>

namespace {

const QString kVersionPath = QStringLiteral("/Brukmo/QuendrixUpdates/main/version.txt");
const QString kArchivePath = QStringLiteral("/Brukmo/QuendrixUpdates/raw/main/Quendrix.zip");

} // namespace

class TestUpdateServer : public QObject
{
    Q_OBJECT

private slots:
    // What an installer or administrator may set up: https hosts, plain http
    // only to this machine; anything else counts as no setting at all.
    void updateHostsSetting_data()
    {
        QTest::addColumn<QByteArray>("file"); // the setting file's bytes; null: no file
        QTest::addColumn<QString>("rawEnvironment");
        QTest::addColumn<QString>("mainEnvironment");
        QTest::addColumn<QString>("rawFileHost"); // empty: no setting
        QTest::addColumn<QString>("mainHost");

        const QByteArray https = "raw-file-host = https://updates.example.ch\nmain-host=https://files.example.ch:8443/\n";
        QTest::newRow("nothing set") << QByteArray() << QString() << QString() << QString() << QString();
        QTest::newRow("file") << https << QString() << QString() << QStringLiteral("https://updates.example.ch")
                              << QStringLiteral("https://files.example.ch:8443");
        QTest::newRow("file with comments, CR LF and a byte-order mark")
            << QByteArray("\xef\xbb\xbf# written by the installer\r\n\r\n  main-host = https://b.example.ch\r\n"
                          "raw-file-host = https://a.example.ch\r\n")
            << QString() << QString() << QStringLiteral("https://a.example.ch") << QStringLiteral("https://b.example.ch");
        QTest::newRow("environment before the file")
            << https << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("http://localhost:8081")
            << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("http://localhost:8081");
        QTest::newRow("IPv6 loopback") << QByteArray() << QStringLiteral("http://[::1]:8080")
                                       << QStringLiteral("https://files.example.ch") << QStringLiteral("http://[::1]:8080")
                                       << QStringLiteral("https://files.example.ch");
        QTest::newRow("other loopback addresses") << QByteArray() << QStringLiteral("http://127.8.9.10:8080")
                                                  << QStringLiteral("http://[::ffff:127.0.0.1]:8081")
                                                  << QStringLiteral("http://127.8.9.10:8080")
                                                  << QStringLiteral("http://[::ffff:127.0.0.1]:8081");
        const auto refused = [&](const char* name, const QString& raw, const QString& main) {
            QTest::newRow(name) << https << raw << main << QString() << QString();
        };
        refused("plain http to another host", QStringLiteral("http://updates.example.ch"),
                QStringLiteral("https://files.example.ch"));
        refused("plain http to a name that begins like localhost", QStringLiteral("https://updates.example.ch"),
                QStringLiteral("http://localhost.example.ch"));
        refused("plain http to a name that begins like 127.0.0.1", QStringLiteral("http://127.0.0.1.example.ch"),
                QStringLiteral("https://files.example.ch"));
        refused("plain http to a name with a leading zero in a loopback-like number",
                QStringLiteral("http://127.1.08.01:8"), QStringLiteral("https://files.example.ch"));
        refused("plain http to a name that begins like 127.0.0.1, leading zero", QStringLiteral("https://updates.example.ch"),
                QStringLiteral("http://127.0.0.09"));
        refused("plain http to a private address", QStringLiteral("http://10.0.0.1:8080"),
                QStringLiteral("https://files.example.ch"));
        refused("plain http to an IPv6 address that is no loopback", QStringLiteral("https://updates.example.ch"),
                QStringLiteral("http://[::2]:8080"));
        refused("only one host in the environment", QStringLiteral("https://updates.example.ch"), QString());
        refused("another scheme", QStringLiteral("ftp://updates.example.ch"), QStringLiteral("https://files.example.ch"));
        refused("a path instead of a host", QStringLiteral("https://updates.example.ch/other/"),
                QStringLiteral("https://files.example.ch"));
        refused("a name and password", QStringLiteral("https://user:secret@updates.example.ch"),
                QStringLiteral("https://files.example.ch"));
        refused("no host", QStringLiteral("https://"), QStringLiteral("https://files.example.ch"));
        QTest::newRow("file without the main host") << QByteArray("raw-file-host = https://a.example.ch\n") << QString()
                                                    << QString() << QString() << QString();
        QTest::newRow("file with plain http to another host")
            << QByteArray("raw-file-host = http://a.example.ch\nmain-host = https://b.example.ch\n") << QString()
            << QString() << QString() << QString();
        QTest::newRow("file with a line that is no setting")
            << QByteArray("raw-file-host = https://a.example.ch\nmain-host = https://b.example.ch\nhttps://c.example.ch\n")
            << QString() << QString() << QString() << QString();
    }
    void updateHostsSetting()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, rawEnvironment);
        QFETCH(QString, mainEnvironment);
        QFETCH(QString, rawFileHost);
        QFETCH(QString, mainHost);

        const std::optional<UpdateServer> configured =
            UpdateServerOf(QString::fromUtf8(file), rawEnvironment, mainEnvironment);

        if (rawFileHost.isEmpty()) {
            QVERIFY(!configured);
            return;
        }
        QVERIFY(configured);
        QCOMPARE(configured->rawFileHost, QUrl(rawFileHost));
        QCOMPARE(configured->mainHost, QUrl(mainHost));
    }

    void configuredServerKeepsPathsAndLimits()
    {
        const std::optional<UpdateServer> configured =
            UpdateServerOf(QString(), QStringLiteral("https://a.example.ch/"), QStringLiteral("https://b.example.ch:8443"));
        QVERIFY(configured);
        QCOMPARE(configured->versionFileUrl(), QUrl(QStringLiteral("https://a.example.ch") + kVersionPath));
        QCOMPARE(configured->archiveUrl(), QUrl(QStringLiteral("https://b.example.ch:8443") + kArchivePath));
        QCOMPARE(configured->versionTimeoutMs, 10'000);
        QCOMPARE(configured->archiveTimeoutMs, 30'000);
        QCOMPARE(configured->maxArchiveSize, 1024LL * 1024 * 1024);
    }

    // A version is one to four numbers of one to nine digits: nothing longer
    // can reach the question that shows it.
    void parseVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<quint32>>("numbers"); // empty: no version

        const auto row = [](const char* text, QList<quint32> numbers) {
            QTest::newRow(text) << QString::fromUtf8(text) << numbers;
        };
        row("2.5.0.61", {2, 5, 0, 61});
        row("3", {3});
        row("007.0", {7, 0});
        row("999999999.999999999.999999999.999999999", {999999999, 999999999, 999999999, 999999999});
        row("1000000000", {});
        row("0000000001", {});
        row("4294967297", {}); // 2^32 + 1 must not wrap to 1
        row("1.2.3.4.5", {});
        row("2.5.0.61.0", {});
        row("", {});
        row(".", {});
        row("1.", {});
        row(".1", {});
        row("1..2", {});
        row("+1", {});
        row("-1", {});
        row("1 .2", {});
        row(" 1", {});
        row("1e3", {});
        row("\xd9\xa1", {}); // an Arabic-Indic digit one
        row("\xef\xbc\x91", {}); // a full-width digit one
        QTest::newRow("10,000 numbers") << QStringList(10'000, QStringLiteral("1")).join(u'.') << QList<quint32>();
    }
    void parseVersion()
    {
        QFETCH(QString, text);
        QFETCH(QList<quint32>, numbers);
        const std::optional<QList<quint32>> parsed = ParseVersion(text);
        QCOMPARE(parsed.has_value(), !numbers.isEmpty());
        if (parsed)
            QCOMPARE(*parsed, numbers);
    }

    void isNewerVersion_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        const auto row = [](const char* offered, const char* current, bool newer) {
            QTest::addRow("%s over %s", offered, current) << QString::fromLatin1(offered) << QString::fromLatin1(current)
                                                          << newer;
        };
        row("2.5.0.100", "2.5.0.61", true);
        row("2.5.0.61", "2.5.0.100", false);
        row("2.5.0.61", "2.5.0.61", false);
        row("2.5.1", "2.5.0.61", true);
        row("2.5", "2.5.0.0", false);
        row("2.5.0.1", "2.5", true);
        row("999999999", "999999998.999999999", true);
        row("2.5.0.62.1", "2.5.0.61", false);
        row("2.5.0.62", "not a version", false);
    }
    void isNewerVersion()
    {
        QFETCH(QString, offered);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(IsNewerVersion(offered, current), newer);
    }
};

QTEST_APPLESS_MAIN(TestUpdateServer)
#include "tst_updateserver.moc"
