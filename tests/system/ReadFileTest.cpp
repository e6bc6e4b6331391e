// Reading a file through the real platform: only a regular file that can be read gives bytes,
// and the credentials read from anything else are the unset ones.

#include "credentials/CredentialsFile.h"
#include "platform/DesktopPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace tellwisp;

namespace {

const QByteArray FileBytes = "\xEF\xBB\xBF[Tellwisp Keys]\r\nAppID = \"abc\"\r\n";

enum class AtPath
{
    Nothing,
    Directory,
    File
};

} // namespace

class ReadFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readFile_data();
    void readFile();
};

void ReadFileTest::readFile_data()
{
    QTest::addColumn<AtPath>("atPath");
    QTest::addColumn<std::optional<QByteArray>>("expectedBytes");
    QTest::addColumn<QString>("expectedAppId");

    QTest::addRow("missing file") << AtPath::Nothing << std::optional<QByteArray>() << "0";
    QTest::addRow("directory at the path")
        << AtPath::Directory << std::optional<QByteArray>() << "0";
    QTest::addRow("real file") << AtPath::File << std::optional<QByteArray>(FileBytes) << "abc";
}

void ReadFileTest::readFile()
{
    QFETCH(AtPath, atPath);
    QFETCH(std::optional<QByteArray>, expectedBytes);
    QFETCH(QString, expectedAppId);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("TellwispSender.ini"));
    if (atPath == AtPath::Directory)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("TellwispSender.ini")));
    if (atPath == AtPath::File) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(FileBytes), FileBytes.size());
    }

    DesktopPlatform platform;
    QCOMPARE(platform.ReadFile(path), expectedBytes);
    QCOMPARE(ReadCredentials(platform, path).appId, expectedAppId);
}

QTEST_MAIN(ReadFileTest)
#include "ReadFileTest.moc"
