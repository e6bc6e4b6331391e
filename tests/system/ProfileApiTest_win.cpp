// The credentials file's reading against the Windows profile API itself: a file is written and
// read both with GetPrivateProfileStringW and with ProfileFile, which must agree.

#include "credentials/ProfileFile.h"
#include "platform/WindowsApi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>

using namespace tellwisp;

namespace {

// The value as the profile API reads it from the file at `path`.
QString ProfileApiString(const QString& path, const QString& section, const QString& key)
{
    wchar_t value[4096];
    const DWORD length =
        GetPrivateProfileStringW(reinterpret_cast<const wchar_t*>(section.utf16()),
                                 reinterpret_cast<const wchar_t*>(key.utf16()), L"(default)", value,
                                 4096, QDir::toNativeSeparators(path).toStdWString().c_str());
    return QString::fromWCharArray(value, int(length));
}

// The file bytes as UTF-16 LE with its byte-order mark.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

class ProfileApiTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheProfileApi_data();
    void readsAsTheProfileApi();
};

void ProfileApiTest::readsAsTheProfileApi_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("key");

    // A file saved by an editor in the ANSI code page: no mark, not UTF-8.
    const QByteArray ansi = "[Tellwisp Keys]\r\nAppID=caf\xE9\r\nSecret=na\xEFve\r\n";
    QTest::addRow("ANSI App ID") << ansi << "AppID";
    QTest::addRow("ANSI secret") << ansi << "Secret";
    QTest::addRow("ANSI from 80 to 9F")
        << QByteArray("[Tellwisp Keys]\r\nAppID=\x80\x8A\x93x\x94\x9C\x9F\r\n") << "AppID";
    QTest::addRow("ASCII, blanks and quotes")
        << QByteArray("[tellwisp keys]\r\n  appid =  \" a b \"  \r\n") << "AppID";
    QTest::addRow("UTF-16 LE with its mark")
        << Utf16Le(QStringLiteral("[Tellwisp Keys]\r\nSecret=\u00E9") +
                   QString::fromUtf8("\xF0\x9F\x98\x80\r\n"))
        << "Secret";
    QTest::addRow("UTF-16 BE with its mark")
        << QByteArray("\xFE\xFF\0[\0T\0e\0l\0l\0w\0i\0s\0p\0 \0K\0e\0y\0s\0]\0\r\0\n"
                      "\0A\0p\0p\0I\0D\0=\0A\0"
                      "1\0"
                      "5\0-\0\xE9\xD8\x3D\xDE\x00\0\r\0\n",
                      66)
        << "AppID";
}

void ProfileApiTest::readsAsTheProfileApi()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, key);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("TellwispSender.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
    file.close();
    const QString section = QStringLiteral("Tellwisp Keys");

    const QString expected = ProfileApiString(path, section, key);
    QCOMPARE(ProfileFile(contents).String(section, key, QStringLiteral("(default)")), expected);
}

QTEST_APPLESS_MAIN(ProfileApiTest)
#include "ProfileApiTest_win.moc"
