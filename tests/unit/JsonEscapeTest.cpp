/*
 * Checks EscapeForJson from two sides. escapes() compares its result with a table of expected
 * texts, one row for Basic and one for Full escaping. parsesBackAsJson() needs no expected text:
 * it puts the result into a small JSON document and wants the original back from Qt's parser. Qt
 * Test feeds a test function from the slot of the same name with _data added, so the two must be
 * renamed together.
 */
#include "push/JsonEscape.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tellwisp;

// Lets the enumeration travel through the test table, which stores its cells as QVariant. The
// macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(tellwisp::JsonEscaping)

namespace {

const QString EAcute = QStringLiteral("\u00E9");
const QString Emoji = QString::fromUtf16(u"\U0001F600"); // two code units: D83D DE00

} // namespace

class JsonEscapeTest : public QObject
{
    Q_OBJECT

private slots:
    void escapes_data();
    void escapes();
    void parsesBackAsJson_data();
    void parsesBackAsJson();
};

void JsonEscapeTest::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<JsonEscaping>("escaping");
    QTest::addColumn<QString>("expected");

    struct Row
    {
        const char* name;
        QString text;
        QString basic;
        QString full;
    };
    // Basic escapes the quotation mark, the backslash, units below U+0020 and surrogates without a
    // partner; Full also escapes units from U+0080 up. In "pair after lone high" the units are
    // D83D D83D DE00: the first has no low half behind it and is escaped, the other two form a
    // pair, which Basic leaves alone and Full writes as two escapes.
    const QList<Row> rows = {
        {"empty", QString(), QString(), QString()},
        {"plain ASCII", QStringLiteral("Hello, world! 42"), QStringLiteral("Hello, world! 42"),
         QStringLiteral("Hello, world! 42")},
        {"quotation mark", QStringLiteral("say \"hi\""), QStringLiteral("say \\\"hi\\\""),
         QStringLiteral("say \\\"hi\\\"")},
        {"backslash", QStringLiteral("C:\\dir\\"), QStringLiteral("C:\\\\dir\\\\"),
         QStringLiteral("C:\\\\dir\\\\")},
        {"slash stays", QStringLiteral("a/b"), QStringLiteral("a/b"), QStringLiteral("a/b")},
        {"NUL", QString(QChar(0)), QStringLiteral("\\u0000"), QStringLiteral("\\u0000")},
        {"line feed", QStringLiteral("\n"), QStringLiteral("\\u000A"), QStringLiteral("\\u000A")},
        {"tab", QStringLiteral("\t"), QStringLiteral("\\u0009"), QStringLiteral("\\u0009")},
        {"CR LF", QStringLiteral("a\r\nb"), QStringLiteral("a\\u000D\\u000Ab"),
         QStringLiteral("a\\u000D\\u000Ab")},
        {"U+001F", QString(QChar(0x1F)), QStringLiteral("\\u001F"), QStringLiteral("\\u001F")},
        {"U+0020", QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")},
        {"U+007F", QString(QChar(0x7F)), QString(QChar(0x7F)), QString(QChar(0x7F))},
        {"U+0080", QString(QChar(0x80)), QString(QChar(0x80)), QStringLiteral("\\u0080")},
        {"e-acute", QStringLiteral("caf") + EAcute, QStringLiteral("caf") + EAcute,
         QStringLiteral("caf\\u00E9")},
        {"upper-case hex", QString(QChar(0xABCD)), QString(QChar(0xABCD)),
         QStringLiteral("\\uABCD")},
        {"U+FFFF", QString(QChar(0xFFFF)), QString(QChar(0xFFFF)), QStringLiteral("\\uFFFF")},
        {"emoji", QStringLiteral("x") + Emoji + QStringLiteral("y"),
         QStringLiteral("x") + Emoji + QStringLiteral("y"), QStringLiteral("x\\uD83D\\uDE00y")},
        {"lone high surrogate", QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"),
         QStringLiteral("a\\uD83Db"), QStringLiteral("a\\uD83Db")},
        {"lone high surrogate at end", QStringLiteral("a") + QChar(0xD83D),
         QStringLiteral("a\\uD83D"), QStringLiteral("a\\uD83D")},
        {"lone low surrogate", QString(QChar(0xDE00)) + QStringLiteral("b"),
         QStringLiteral("\\uDE00b"), QStringLiteral("\\uDE00b")},
        {"reversed surrogates", QString(QChar(0xDE00)) + QChar(0xD83D),
         QStringLiteral("\\uDE00\\uD83D"), QStringLiteral("\\uDE00\\uD83D")},
        {"pair after lone high", QString(QChar(0xD83D)) + Emoji, QStringLiteral("\\uD83D") + Emoji,
         QStringLiteral("\\uD83D\\uD83D\\uDE00")},
        {"mixed", QStringLiteral("\"") + EAcute + QStringLiteral("\\\n"),
         QStringLiteral("\\\"") + EAcute + QStringLiteral("\\\\\\u000A"),
         QStringLiteral("\\\"\\u00E9\\\\\\u000A")},
    };
    for (const Row& row : rows) {
        QTest::addRow("%s, basic", row.name) << row.text << JsonEscaping::Basic << row.basic;
        QTest::addRow("%s, full", row.name) << row.text << JsonEscaping::Full << row.full;
    }
}

void JsonEscapeTest::escapes()
{
    QFETCH(QString, text);
    QFETCH(JsonEscaping, escaping);
    QFETCH(QString, expected);

    QCOMPARE(EscapeForJson(text, escaping), expected);
}

void JsonEscapeTest::parsesBackAsJson_data()
{
    QTest::addColumn<QString>("text");

    QString allControls;
    for (char16_t c = 0; c < 0x20; ++c) {
        allControls += QChar(c);
    }
    QTest::addRow("every control character") << allControls;
    // The last backslash would escape the closing quotation mark of the JSON string if it went
    // through unchanged. The backslash with u0041 is six characters here and must come back as
    // those six, not as the letter A.
    QTest::addRow("quotes and backslashes") << QStringLiteral("\\\"\\\\\"\"\\u0041\\");
    QTest::addRow("escape look-alikes") << QStringLiteral("\\n \\u000A \\\" /");
    QTest::addRow("non-ASCII") << QStringLiteral("\u00E9\u00FC\u4E2D\u6587\uFFFD") + Emoji;
    QTest::addRow("everything at once")
        << QStringLiteral("{\"a\":[1,\"b\\\"]}\r\n\t") + EAcute + Emoji + QChar(0x7F);
}

void JsonEscapeTest::parsesBackAsJson()
{
    QFETCH(QString, text);

    for (const JsonEscaping escaping : {JsonEscaping::Basic, JsonEscaping::Full}) {
        const QString escaped = EscapeForJson(text, escaping);
        if (escaping == JsonEscaping::Full) {
            // U+007F may stay as it is: it is ASCII, though not printable.
            for (const QChar c : escaped) {
                QVERIFY2(c.unicode() < 0x80, "full escaping must give pure ASCII");
            }
        }
        QJsonParseError error;
        // The array gives the string a container, as QJsonDocument holds only an array or an
        // object at the top. fromJson reads UTF-8, and Basic leaves non-ASCII characters for
        // toUtf8 to encode.
        const QJsonDocument document = QJsonDocument::fromJson(
            (QStringLiteral("[\"") + escaped + QStringLiteral("\"]")).toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // A quotation mark that slipped through could end the string early; one element shows that
        // the text stayed in one piece.
        QCOMPARE(document.array().size(), 1);
        QCOMPARE(document.array().at(0).toString(), text);
    }
}

QTEST_APPLESS_MAIN(JsonEscapeTest)
#include "JsonEscapeTest.moc"
