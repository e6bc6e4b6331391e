#include "credentials/ProfileFile.h"

#include <QTest>

using namespace tellwisp;

namespace {

// Not the program's "0", so that a value "0" read from the file differs from a fallback.
const QString Fallback = QStringLiteral("(default)");

// The file bytes as UTF-16 LE with its byte-order mark.
QByteArray Utf16Le(const QString& text)
{
    // The length is given because the mark is raw bytes, not text. Below, the low byte goes first:
    // U+00FC becomes FC 00, and a character beyond U+FFFF is written as its two surrogates, one
    // after the other.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The file bytes as UTF-16 BE with its byte-order mark.
QByteArray Utf16Be(const QString& text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

// The bytes of a literal, NULs included.
template <qsizetype N> QByteArray Bytes(const char (&literal)[N])
{
    // N counts the literal's closing NUL, so one is taken off. Without a length QByteArray would
    // stop at the first NUL. In the literals passed here no octal digit may follow \0 directly, or
    // the compiler would read it as part of the escape.
    return QByteArray(literal, N - 1);
}

// Puts the lines under the section header that most rows ask for. The caller supplies the line
// ends, so a row can also leave out the last one.
QByteArray Keys(const QByteArray& lines)
{
    return "[Tellwisp Keys]\n" + lines;
}

// U+1F600, one character in two UTF-16 units.
const QString Smiley = QString::fromUtf8("\xF0\x9F\x98\x80");

} // namespace

class ProfileFileTest : public QObject
{
    Q_OBJECT

private slots:
    void profileString_data();
    void profileString();
};

void ProfileFileTest::profileString_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString keys = QStringLiteral("Tellwisp Keys");
    const QString appId = QStringLiteral("AppID");

    // Names
    QTest::addRow("plain value") << Keys("AppID=abc\nSecret=xyz\n") << keys << "Secret"
                                 << "xyz";
    QTest::addRow("section in other case")
        << QByteArray("[tellwisp KEYS]\nAppID=abc\n") << keys << appId << "abc";
    QTest::addRow("key in other case") << Keys("aPPid=abc\n") << keys << appId << "abc";
    QTest::addRow("asked in other case") << Keys("AppID=abc\n") << "TELLWISP keys"
                                         << "appid"
                                         << "abc";
    QTest::addRow("blanks and tabs around names")
        << QByteArray(" \t[ \tTellwisp Keys\t ]\n \tAppID \t= abc\n") << keys << appId << "abc";
    QTest::addRow("text after section bracket")
        << QByteArray("[Tellwisp Keys] ; note ] [x]\nAppID=abc\n") << keys << appId << "abc";
    QTest::addRow("section name ends at first bracket")
        << QByteArray("[Tellwisp Keys]]\nAppID=abc\n") << keys << appId << "abc";
    QTest::addRow("blank inside section name counts")
        << QByteArray("[TellwispKeys]\nAppID=abc\n") << keys << appId << Fallback;
    QTest::addRow("blank inside key name counts")
        << Keys("App ID=abc\n") << keys << appId << Fallback;
    QTest::addRow("key is whole name, not prefix")
        << Keys("AppIDs=abc\nApp=def\n") << keys << appId << Fallback;
    QTest::addRow("section is whole name, not prefix")
        << QByteArray("[Tellwisp Keys 2]\nAppID=abc\n") << keys << appId << Fallback;
    QTest::addRow("vertical tabs around names")
        << QByteArray("\v[\vTellwisp Keys\v]\n\vAppID\v=abc\n") << keys << appId << "abc";
    QTest::addRow("unclosed bracket opens the section")
        << QByteArray("[Tellwisp Keys\nAppID=abc\n") << keys << appId << "abc";
    QTest::addRow("unclosed bracket, name trimmed to line end")
        << QByteArray("[ Tellwisp Keys \t\r\nAppID=abc\r\n") << keys << appId << "abc";
    QTest::addRow("unclosed bracket ends the section")
        << QByteArray("[Tellwisp Keys]\n[Other\nAppID=abc\n") << keys << appId << Fallback;
    QTest::addRow("NUL ends a section name")
        << Bytes("[Tellwisp Keys\0 old]\nAppID=abc\n") << keys << appId << "abc";
    QTest::addRow("NUL inside a section name")
        << Bytes("[Tellwisp\0 Keys]\nAppID=abc\n") << keys << appId << Fallback;
    QTest::addRow("NUL ends a key name")
        << Keys(Bytes("AppID\0old=abc\n")) << keys << appId << "abc";
    QTest::addRow("NUL inside a key name")
        << Keys(Bytes("App\0ID=abc\n")) << keys << appId << Fallback;

    // Values
    QTest::addRow("zero with blanks") << Keys("AppID= 0 \n") << keys << appId << "0";
    QTest::addRow("blanks, tabs and vertical tabs trimmed")
        << Keys("AppID=\t\v abc  def \v\t\n") << keys << appId << "abc  def";
    QTest::addRow("empty value is no default") << Keys("AppID=\n") << keys << appId << "";
    QTest::addRow("blank value is empty") << Keys("AppID= \t \n") << keys << appId << "";
    QTest::addRow("value with equals signs") << Keys("AppID = a=b==\n") << keys << appId << "a=b==";
    QTest::addRow("NUL ends a value") << Keys(Bytes("AppID=a\0b\n")) << keys << appId << "a";
    QTest::addRow("NUL ends a value after trimming")
        << Keys(Bytes("AppID= a \0 b \n")) << keys << appId << "a ";
    QTest::addRow("NUL inside quotes") << Keys(Bytes("AppID=\"a\0b\"\n")) << keys << appId << "a";
    QTest::addRow("NUL first: empty value") << Keys(Bytes("AppID=\0abc\n")) << keys << appId << "";
    QTest::addRow("no inline comment")
        << Keys("AppID=abc ; note\n") << keys << appId << "abc ; note";

    // Quotes
    QTest::addRow("double quotes") << Keys("AppID=\"abc\"\n") << keys << appId << "abc";
    QTest::addRow("single quotes") << Keys("AppID='abc'\n") << keys << appId << "abc";
    QTest::addRow("quotes keep inner blanks")
        << Keys("AppID= \" a b \" \n") << keys << appId << " a b ";
    QTest::addRow("mismatched quotes stay") << Keys("AppID=\"abc'\n") << keys << appId << "\"abc'";
    QTest::addRow("lone leading quote stays") << Keys("AppID=\"abc\n") << keys << appId << "\"abc";
    QTest::addRow("lone trailing quote stays") << Keys("AppID=abc'\n") << keys << appId << "abc'";
    QTest::addRow("lone quote alone stays") << Keys("AppID=\"\n") << keys << appId << "\"";
    QTest::addRow("empty pair gives empty") << Keys("AppID=''\n") << keys << appId << "";
    QTest::addRow("only one pair removed")
        << Keys("AppID=\"\"abc\"\"\n") << keys << appId << "\"abc\"";
    QTest::addRow("quotes inside value stay")
        << Keys("AppID=a \"b\" c\n") << keys << appId << "a \"b\" c";
    QTest::addRow("outer quotes of quoted words")
        << Keys("AppID='a' and 'b'\n") << keys << appId << "a' and 'b";

    // Comments and lines without a value
    QTest::addRow("commented key skipped")
        << Keys(";AppID=old\nAppID=new\n") << keys << appId << "new";
    QTest::addRow("comment never found") << Keys(";AppID=old\n") << keys << ";AppID" << Fallback;
    QTest::addRow("indented comment only") << Keys(" \t;AppID=old\n") << keys << appId << Fallback;
    QTest::addRow("line without equals skipped")
        << Keys("AppID\nAppID abc\nAppID=abc\n") << keys << appId << "abc";
    QTest::addRow("line without equals only") << Keys("AppID abc\n") << keys << appId << Fallback;
    QTest::addRow("key before any section")
        << QByteArray("AppID=abc\n[Tellwisp Keys]\nS=x\n") << keys << appId << Fallback;
    QTest::addRow("empty key name") << Keys("=abc\n") << keys << "" << Fallback;
    QTest::addRow("empty key name, other asked") << Keys(" = abc\n") << keys << appId << Fallback;

    // Duplicates and missing parts
    QTest::addRow("first of duplicate keys")
        << Keys("AppID=first\nappid=second\n") << keys << appId << "first";
    QTest::addRow("later duplicate section ignored")
        << QByteArray("[Tellwisp Keys]\nSecret=s\n[Other]\n[TELLWISP KEYS]\nAppID=abc\n") << keys
        << appId << Fallback;
    QTest::addRow("same key in other section") << QByteArray("[Other]\nAppID=other\n"
                                                             "[Tellwisp Keys]\nAppID=mine\n"
                                                             "[Next]\nAppID=next\n")
                                               << keys << appId << "mine";
    QTest::addRow("section ends at next header")
        << QByteArray("[Tellwisp Keys]\n[Other]\nAppID=other\n") << keys << appId << Fallback;
    QTest::addRow("empty file") << QByteArray() << keys << appId << Fallback;
    QTest::addRow("missing section")
        << QByteArray("[Other]\nAppID=abc\n") << keys << appId << Fallback;
    QTest::addRow("missing key") << Keys("Secret=abc\n") << keys << appId << Fallback;

    // Length
    const QByteArray a2047(2047, 'a');
    QTest::addRow("value of 2047 kept")
        << Keys("AppID=" + a2047 + "\n") << keys << appId << QString(a2047);
    QTest::addRow("value cut at 2047")
        << Keys("AppID=" + a2047 + "bcd\n") << keys << appId << QString(a2047);
    QTest::addRow("cut after quotes removed")
        << Keys("AppID=\"" + a2047 + "\"\n") << keys << appId << QString(a2047);
    QTest::addRow("pair across the cut")
        << Utf16Le("[Tellwisp Keys]\nAppID=" + QString(2046, u'x') + Smiley + "y\n") << keys
        << appId << QString(2046, u'x');
    QTest::addRow("pair ending at the cut")
        << Utf16Le("[Tellwisp Keys]\nAppID=" + QString(2045, u'x') + Smiley + "y\n") << keys
        << appId << QString(2045, u'x') + Smiley;

    // Encodings
    const QString accented = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F\x65 ") + Smiley;
    QTest::addRow("UTF-16 LE with BOM")
        << Utf16Le("[Tellwisp Keys]\r\nAppID=" + accented + "\r\n") << keys << appId << accented;
    QTest::addRow("UTF-16 LE odd trailing byte")
        << Utf16Le("[Tellwisp Keys]\r\nAppID=abc") + "d" << keys << appId << "abc";
    QTest::addRow("UTF-16 LE BOM only") << QByteArray("\xFF\xFE") << keys << appId << Fallback;
    QTest::addRow("UTF-16 LE BOM and one byte")
        << QByteArray("\xFF\xFE[") << keys << appId << Fallback;
    QTest::addRow("UTF-16 BE with BOM")
        << Utf16Be("[Tellwisp Keys]\r\nAppID=" + accented + "\r\n") << keys << appId << accented;
    QTest::addRow("UTF-16 BE bytes")
        << Bytes("\xFE\xFF\0[\0K\0]\0\n\0A\0=\x00\xE9\xD8\x3D\xDE\x00") << "K"
        << "A" << QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80");
    QTest::addRow("UTF-16 BE odd trailing byte")
        << Utf16Be("[Tellwisp Keys]\r\nAppID=abc") + "d" << keys << appId << "abc";
    QTest::addRow("UTF-16 BE BOM only") << QByteArray("\xFE\xFF") << keys << appId << Fallback;
    QTest::addRow("UTF-16 BE second BOM is text")
        << Utf16Be(QChar(0xFEFF) + QStringLiteral("[Tellwisp Keys]\nAppID=abc\n")) << keys << appId
        << Fallback;
    QTest::addRow("UTF-8 with BOM")
        << "\xEF\xBB\xBF" + Keys("AppID=" + accented.toUtf8()) << keys << appId << accented;
    QTest::addRow("UTF-8 second BOM is text")
        << "\xEF\xBB\xBF\xEF\xBB\xBF" + Keys("AppID=abc\n") << keys << appId << Fallback;
    QTest::addRow("UTF-16 LE second BOM is text")
        << Utf16Le(QChar(0xFEFF) + QStringLiteral("[Tellwisp Keys]\nAppID=abc\n")) << keys << appId
        << Fallback;
    QTest::addRow("UTF-8 BOM without the first is text")
        << "\xEF\xBB\xBF" + Keys("AppID=\xEF\xBB\xBF"
                                 "abc\n")
        << keys << appId << QChar(0xFEFF) + QStringLiteral("abc");
    QTest::addRow("UTF-16 LE NUL ends a value")
        << Utf16Le(QStringLiteral("[Tellwisp Keys]\nAppID=a") + QChar(0) + QStringLiteral("b\n"))
        << keys << appId << "a";
    QTest::addRow("UTF-8 without BOM")
        << Keys("AppID=" + accented.toUtf8()) << keys << appId << accented;
    QTest::addRow("invalid UTF-8 after a UTF-8 mark")
        << "\xEF\xBB\xBF" + Keys("AppID=a\xFF b\n") << keys << appId
        << QString::fromUtf8("a\xEF\xBF\xBD b");
    // Without a mark, a file that is not UTF-8 is in the ANSI code page: on Windows the
    // system's (Windows-1252 on Western systems, as the tests run), elsewhere Windows-1252.
    const QByteArray windows1252 = Keys("AppID=caf\xE9\r\nSecret=na\xEFve\r\n");
    QTest::addRow("Windows-1252 App ID") << windows1252 << keys << appId << "caf\u00E9";
    QTest::addRow("Windows-1252 secret") << windows1252 << keys << "Secret"
                                         << "na\u00EFve";
    QTest::addRow("Windows-1252 from 80 to 9F") << Keys("AppID=\x80\x8A\x93x\x94\x9C\x9F\n") << keys
                                                << appId << "\u20AC\u0160\u201Cx\u201D\u0153\u0178";
    QTest::addRow("Windows-1252 byte FF")
        << Keys("AppID=a\xFF b\n") << keys << appId << "a\u00FF b";
    // The whole file is read one way: UTF-8 elsewhere in it does not make a value UTF-8.
    QTest::addRow("UTF-8 beside an ANSI byte")
        << Keys("AppID=caf\xC3\xA9\nOther=\xE9\n") << keys << appId << "caf\u00C3\u00A9";

    // Line ends
    QTest::addRow("LF") << QByteArray("[Other]\nAppID=o\n[Tellwisp Keys]\nAppID=abc\nS=1\n") << keys
                        << appId << "abc";
    QTest::addRow("CR LF") << QByteArray(
                                  "[Other]\r\nAppID=o\r\n[Tellwisp Keys]\r\nAppID=abc\r\nS=1\r\n")
                           << keys << appId << "abc";
    QTest::addRow("CR") << QByteArray("[Other]\rAppID=o\r[Tellwisp Keys]\rAppID=abc\rS=1\r") << keys
                        << appId << "abc";
    QTest::addRow("mixed line ends")
        << QByteArray("[Tellwisp Keys]\r\n\r\n\rS=1\nAppID=abc\r") << keys << appId << "abc";
    QTest::addRow("no trailing newline") << Keys("AppID=abc") << keys << appId << "abc";
}

void ProfileFileTest::profileString()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QCOMPARE(ProfileFile(contents).String(section, key, Fallback), expected);
}

QTEST_APPLESS_MAIN(ProfileFileTest)
#include "ProfileFileTest.moc"
