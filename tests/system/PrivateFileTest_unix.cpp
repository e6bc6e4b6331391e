// Creates real files through CreatePrivateFile in a temporary folder and checks what landed on
// disk: the bytes, the modes of the file and of the folders made for it, and that nothing
// that was there already is followed or changed.

#include "platform/PrivateFile.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace tellwisp {

using testing::FileContents;

namespace {

const QByteArray Content("[Tellwisp Keys]\r\nAppID=0\r\nSecret=0\r\n");

// The permission bits of whatever is at `path`, without following a link; -1 when nothing is.
int Mode(const QString& path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return -1;
    }
    return int(status.st_mode & 07777);
}

} // namespace

class PrivateFileTest : public QObject
{
    Q_OBJECT

private slots:
    void createsAFileOpenToTheUserAlone_data();
    void createsAFileOpenToTheUserAlone();
    void neverTouchesWhatExists_data();
    void neverTouchesWhatExists();
    void leavesExistingFoldersAsTheyAre();
};

void PrivateFileTest::createsAFileOpenToTheUserAlone_data()
{
    QTest::addColumn<int>("umask");

    // The mode must not depend on the umask: neither looser nor stricter than 0600.
    QTest::addRow("usual umask 022") << 022;
    QTest::addRow("no umask") << 0;
    QTest::addRow("umask that would take the user's write right") << 0277;
}

void PrivateFileTest::createsAFileOpenToTheUserAlone()
{
    QFETCH(int, umask);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const mode_t previous = ::umask(mode_t(umask));
    const auto restore = qScopeGuard([previous] { ::umask(previous); });
    const QString path = root.filePath(QStringLiteral("config/tellwisp/TellwispSender.ini"));

    QVERIFY(CreatePrivateFile(path, Content));

    QCOMPARE(FileContents(path), Content);
    QCOMPARE(Mode(path), 0600);
    QCOMPARE(Mode(root.filePath(QStringLiteral("config/tellwisp"))), 0700);
    QCOMPARE(Mode(root.filePath(QStringLiteral("config"))), 0700);
}

void PrivateFileTest::neverTouchesWhatExists_data()
{
    QTest::addColumn<QString>("existing");

    QTest::addRow("a file") << "file";
    QTest::addRow("a link to a file") << "link";
    QTest::addRow("a link to nothing") << "dangling link";
    QTest::addRow("a folder") << "folder";
}

void PrivateFileTest::neverTouchesWhatExists()
{
    QFETCH(QString, existing);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString path = root.filePath(QStringLiteral("TellwispSender.ini"));
    const QString target = root.filePath(QStringLiteral("target"));
    const QByteArray userContent("[Tellwisp Keys]\nAppID=mine\n");
    if (existing == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (existing == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(userContent);
        file.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    } else {
        if (existing == QLatin1String("link")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(userContent);
        }
        QVERIFY(::symlink("target", QFile::encodeName(path).constData()) == 0);
    }
    const int modeBefore = Mode(path);

    QVERIFY(!CreatePrivateFile(path, Content));

    QCOMPARE(Mode(path), modeBefore);
    if (existing == QLatin1String("file")) {
        QCOMPARE(FileContents(path), userContent);
    } else if (existing == QLatin1String("link")) {
        QCOMPARE(FileContents(target), userContent);
    } else if (existing == QLatin1String("dangling link")) {
        QVERIFY(!QFileInfo::exists(target)); // the link was not followed to create its target
    }
}

void PrivateFileTest::leavesExistingFoldersAsTheyAre()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString shared = root.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0755) == 0);

    QVERIFY(CreatePrivateFile(shared + QStringLiteral("/own/TellwispSender.ini"), Content));

    QCOMPARE(Mode(shared), 0755);
    QCOMPARE(Mode(shared + QStringLiteral("/own")), 0700);
}

} // namespace tellwisp

QTEST_GUILESS_MAIN(tellwisp::PrivateFileTest)
#include "PrivateFileTest_unix.moc"
