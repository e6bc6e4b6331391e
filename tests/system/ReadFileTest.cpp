// Reading a file through the real platform: only a regular file that can be read, and is no
// larger than the credentials file may be, gives bytes, and the credentials read from anything
// else are the unset ones, at once.

#include "credentials/CredentialsFile.h"
#include "platform/DesktopPlatform.h"
#include "support/ThisSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {

const QByteArray FileBytes = "\xEF\xBB\xBF[Tellwisp Keys]\r\nAppID = \"abc\"\r\n";

enum class AtPath
{
    Nothing,
    Directory,
    File,
    Fifo,
    Device, // a link to the null device
    // The file and a FIFO swapped in turn at the path, from another thread, while it is read
    // again and again: what is read must be what was checked.
    FileAndFifoInTurn,
};

// A credentials file of exactly `size` bytes whose keys come last, after a comment of blanks.
QByteArray KeysAtTheEnd(qint64 size)
{
    const QByteArray keys = "\r\n[Tellwisp Keys]\r\nAppID=far\r\nSecret=end\r\n";
    return ";" + QByteArray(size - 1 - keys.size(), ' ') + keys;
}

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
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<qint64>("sparseSize"); // the file made that large without writing it
    QTest::addColumn<std::optional<QByteArray>>("expectedBytes");
    QTest::addColumn<QString>("expectedAppId");

    const std::optional<QByteArray> none;
    QTest::addRow("missing file") << AtPath::Nothing << QByteArray() << qint64(0) << none << "0";
    QTest::addRow("directory at the path")
        << AtPath::Directory << QByteArray() << qint64(0) << none << "0";
    QTest::addRow("real file") << AtPath::File << FileBytes << qint64(0)
                               << std::optional<QByteArray>(FileBytes) << "abc";
    // The largest file read, and one byte more, which reads as unreadable.
    const QByteArray atBound = KeysAtTheEnd(CredentialsFileMaxSize);
    QTest::addRow("file at the size bound")
        << AtPath::File << atBound << qint64(0) << std::optional<QByteArray>(atBound) << "far";
    QTest::addRow("file a byte over the bound")
        << AtPath::File << KeysAtTheEnd(CredentialsFileMaxSize + 1) << qint64(0) << none << "0";
    // Read whole, 4 GiB would end the program for want of memory.
    QTest::addRow("4 GiB file") << AtPath::File << FileBytes << (qint64(4) << 30) << none << "0";
    // Opening a FIFO to read waits for a writer: start-up would hang before the window.
    QTest::addRow("FIFO at the path") << AtPath::Fifo << QByteArray() << qint64(0) << none << "0";
    QTest::addRow("device at the path")
        << AtPath::Device << QByteArray() << qint64(0) << none << "0";
    QTest::addRow("FIFO swapped in after the check")
        << AtPath::FileAndFifoInTurn << FileBytes << qint64(0) << none << "0";
}

void ReadFileTest::readFile()
{
    QFETCH(AtPath, atPath);
    QFETCH(QByteArray, fileBytes);
    QFETCH(qint64, sparseSize);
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
        QCOMPARE(file.write(fileBytes), fileBytes.size());
        if (sparseSize > 0)
            QVERIFY(file.resize(sparseSize));
    }

    if (atPath == AtPath::Fifo && !MakeFifo(path))
        QSKIP("This system has no FIFOs.");
    if (atPath == AtPath::Device && !LinkToNullDevice(path))
        QSKIP("This system has no null device to link to.");

    DesktopPlatform platform;
    if (atPath == AtPath::FileAndFifoInTurn) {
        const QString file = dir.filePath(QStringLiteral("file"));
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        if (!MakeFifo(fifo))
            QSKIP("This system has no FIFOs.");
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        QCOMPARE(written.write(fileBytes), fileBytes.size());
        written.close();
        // Each swap is one rename of a fresh link over the path.
        std::atomic<bool> done = false;
        std::thread swapper([&] {
            const QString link = dir.filePath(QStringLiteral("link"));
            for (bool toFifo = true; !done; toFifo = !toFifo) {
                QFile::link(toFifo ? fifo : file, link);
                std::rename(QFile::encodeName(link).constData(),
                            QFile::encodeName(path).constData());
            }
        });
        // Until both have been read many times; each read gives at once.
        int regular = 0;
        int refused = 0;
        for (int i = 0; i < 1'000'000 && (regular < 2000 || refused < 2000); ++i) {
            const std::optional<QByteArray> read = platform.ReadFile(path, CredentialsFileMaxSize);
            QVERIFY(!read || *read == fileBytes);
            ++(read ? regular : refused);
        }
        done = true;
        swapper.join();
        QCOMPARE_GE(regular, 2000);
        QCOMPARE_GE(refused, 2000);
        return;
    }
    QCOMPARE(platform.ReadFile(path, CredentialsFileMaxSize), expectedBytes);
    QCOMPARE(ReadCredentials(platform, path).appId, expectedAppId);
}

QTEST_MAIN(ReadFileTest)
#include "ReadFileTest.moc"
