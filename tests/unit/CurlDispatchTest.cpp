/*
 * Checks how a push request is handed to curl, in two forms: a command (arguments plus standard
 * and extra input) and a config text. The first tests compare both forms with exact expected
 * bytes, and one test checks that sending starts curl with that same command through the platform.
 * The last test runs the installed curl against a small local server and compares what arrives
 * with the request that went in. The server works through Qt signals in the test's own thread, so
 * it makes progress only while the test runs the event loop.
 */
#include "push/CurlDispatch.h"

#include "platform/ProcessLauncher.h"
#include "platform/RecordingPlatform.h"
#include "support/ExpectedCurlStart.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace tellwisp;
using namespace tellwisp::testing;

// Lets these types travel through QVariant, which the table columns and QFETCH use. The macro
// specialises a Qt template, so it has to stay outside the namespaces.
Q_DECLARE_METATYPE(tellwisp::Credentials)
Q_DECLARE_METATYPE(tellwisp::NotificationTexts)
Q_DECLARE_METATYPE(tellwisp::PushRequest)

namespace {

// Builds the request by hand, bypassing MakePushRequest, so that a row can put any raw text into
// the headers and body. The headers stand in the order Config() writes them.
PushRequest Request(const QString& appIdHeader, const QString& secretHeader, const QString& body)
{
    return {QStringLiteral("POST"),
            QStringLiteral("https://api.tellwisp.com/push/all"),
            {appIdHeader, secretHeader, QStringLiteral("Content-Type: application/json")},
            body};
}

// The body of a push whose message is "Hello", with no options.
const QByteArray HelloBody = "{\"platform\":1, \"msg\":\"Hello\", \"payload\":{\"largeIcon\":\"\", "
                             "\"customNotificationTitle\":\"\", \"BigPictureStyle\":\"true\", "
                             "\"imgUrl\":\"\", \"BigTextStyle\":\"true\", \"bigText\":\"\", "
                             "\"openURL\":\"\"}}";

// Inserts its arguments as they are, so callers pass text that is already escaped for curl's
// config syntax. The result is compared byte for byte, which makes the order of the lines part of
// the expectation.
QByteArray Config(const QByteArray& appIdHeader, const QByteArray& secretHeader,
                  const QByteArray& body)
{
    return "request = \"POST\"\n"
           "header = \"" +
           appIdHeader + "\"\nheader = \"" + secretHeader +
           "\"\n"
           "header = \"Content-Type: application/json\"\n"
           "data-raw = \"" +
           body +
           "\"\n"
           "url = \"https://api.tellwisp.com/push/all\"\n";
}

// What a plain HTTP server on 127.0.0.1 receives from one client: the raw request head and the
// body, read up to its Content-Length; answers 100 Continue and 200 so the client ends at once.
class OneRequestServer : public QObject
{
public:
    // Ends with the line break of the last header but leaves out the blank line after it.
    QByteArray head;
    QByteArray body;
    // Turns true once the whole body has arrived; the test waits on it.
    bool complete = false;

    // Connects the handler before listening, so no client can arrive unnoticed. All sockets would
    // feed the same buffer, so one instance serves one client.
    bool Listen()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(*socket); });
        });
        // No port is given, so the system picks a free one and parallel test runs don't collide.
        return server_.listen(QHostAddress::LocalHost);
    }
    // Gives 0 until Listen() has succeeded, so a URL can be built only after that.
    quint16 Port() const { return server_.serverPort(); }

private:
    // Runs for each chunk that arrives. It adds the chunk to the buffer and parses again from the
    // start, so each step must bear being repeated until the request is complete.
    void Read(QTcpSocket& socket)
    {
        received_ += socket.readAll();
        const qsizetype headEnd = received_.indexOf("\r\n\r\n");
        if (complete || headEnd < 0) {
            return;
        }
        // Keeping the final line break lets the searches below match the last header like the
        // others, since they look for a line break on both sides.
        head = received_.left(headEnd + 2);
        const QByteArray lowerHead = head.toLower();
        // For larger bodies curl may send this header and hold the body back until it is answered.
        // The flag keeps a later chunk, which sees the same head again, from sending a second 100
        // Continue.
        if (!continued_ && lowerHead.contains("\r\nexpect: 100-continue\r\n")) {
            socket.write("HTTP/1.1 100 Continue\r\n\r\n");
            continued_ = true;
        }
        const qsizetype lengthAt = lowerHead.indexOf("\r\ncontent-length:");
        // Starting two bytes on skips the line break that begins the match; otherwise the search
        // would find that one instead of the end of the line.
        const qsizetype lengthEnd = head.indexOf("\r\n", lengthAt + 2);
        // 17 is the length of the searched text: two line break bytes and the 15 of
        // "content-length:". From "Content-Length: 42" this leaves " 42", trimmed to 42. Without
        // the header the length is 0 and the request is complete after its head.
        const qsizetype length =
            lengthAt < 0
                ? 0
                : head.mid(lengthAt + 17, lengthEnd - lengthAt - 17).trimmed().toLongLong();
        if (received_.size() - (headEnd + 4) < length) {
            return;
        }
        // Takes everything after the head, not just the announced length, so surplus bytes make
        // the test's body comparison fail.
        body = received_.mid(headEnd + 4);
        complete = true;
        socket.write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        // Closes only after the pending reply has been written out.
        socket.disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray received_;
    bool continued_ = false;
};

} // namespace

class CurlDispatchTest : public QObject
{
    Q_OBJECT

private slots:
    void CommandKeepsSecretAndBodyOffTheCommandLine_data();
    void CommandKeepsSecretAndBodyOffTheCommandLine();
    void WritesConfig_data();
    void WritesConfig();
    void ConfigHoldsLargeBodyOnOneLine();
    void SendStartsCurlWithTheCommand();
    void RealCurlSendsRequestUnchanged_data();
    void RealCurlSendsRequestUnchanged();
};

void CurlDispatchTest::CommandKeepsSecretAndBodyOffTheCommandLine_data()
{
    QTest::addColumn<Credentials>("credentials");
    QTest::addColumn<QString>("appIdHeader");
    QTest::addColumn<QString>("secretHeader");

    QTest::addRow("typical") << Credentials{QStringLiteral("a1b2"), QStringLiteral("s3cr3t")}
                             << QStringLiteral("x-tellwisp-appid:a1b2")
                             << QStringLiteral("x-tellwisp-secret:s3cr3t");
    // curl drops a header given as "name:" with nothing after it; "name;" is its way of asking for
    // a header with an empty value.
    QTest::addRow("empty values") << Credentials{QString(), QString()}
                                  << QStringLiteral("x-tellwisp-appid;")
                                  << QStringLiteral("x-tellwisp-secret;");
    // Behind the header name, neither the dashes nor the "@" stands first, where curl would read
    // an option or a file name. The values must come through as plain text.
    QTest::addRow("value starting like an option")
        << Credentials{QStringLiteral("--output=/tmp/x"), QStringLiteral("@/etc/passwd")}
        << QStringLiteral("x-tellwisp-appid:--output=/tmp/x")
        << QStringLiteral("x-tellwisp-secret:@/etc/passwd");
}

void CurlDispatchTest::CommandKeepsSecretAndBodyOffTheCommandLine()
{
    QFETCH(Credentials, credentials);
    QFETCH(QString, appIdHeader);
    QFETCH(QString, secretHeader);

    // Only the message is filled in, which is what HelloBody expects.
    const PushRequest request =
        MakePushRequest(credentials, {QStringLiteral("Hello"), {}, {}, {}, {}, {}});
    const CurlCommand command = CurlCommandFor(request);

    const ExpectedCurlStart expected = ExpectedCurlStartFor(appIdHeader, secretHeader, HelloBody);
    // Arguments and inputs are compared separately, so text that moves from an input to the
    // command line fails here.
    QCOMPARE(command.arguments, expected.arguments);
    QCOMPARE(command.input.standardInput, expected.standardInput);
    QCOMPARE(command.input.extraInput, expected.extraInput);
}

void CurlDispatchTest::WritesConfig_data()
{
    QTest::addColumn<PushRequest>("request");
    QTest::addColumn<QByteArray>("expected");

    Credentials credentials{QStringLiteral("a1b2"), QStringLiteral("s3cr3t")};
    // Goes through MakePushRequest, so this row covers the real JSON; each of its quotes gains a
    // backslash in the config.
    QTest::addRow("typical request")
        << MakePushRequest(credentials, {QStringLiteral("Hi"), {}, {}, {}, {}, {}})
        << QByteArray("request = \"POST\"\n"
                      "header = \"x-tellwisp-appid:a1b2\"\n"
                      "header = \"x-tellwisp-secret:s3cr3t\"\n"
                      "header = \"Content-Type: application/json\"\n"
                      "data-raw = \"{\\\"platform\\\":1, \\\"msg\\\":\\\"Hi\\\", "
                      "\\\"payload\\\":{\\\"largeIcon\\\":\\\"\\\", "
                      "\\\"customNotificationTitle\\\":\\\"\\\", "
                      "\\\"BigPictureStyle\\\":\\\"true\\\", \\\"imgUrl\\\":\\\"\\\", "
                      "\\\"BigTextStyle\\\":\\\"true\\\", \\\"bigText\\\":\\\"\\\", "
                      "\\\"openURL\\\":\\\"\\\"}}\"\n"
                      "url = \"https://api.tellwisp.com/push/all\"\n");

    QTest::addRow("quote, backslash and tab in headers")
        << Request(QStringLiteral("x-tellwisp-appid:a\"b\\c"),
                   QStringLiteral("x-tellwisp-secret:s\tt"), QStringLiteral("{}"))
        << Config("x-tellwisp-appid:a\\\"b\\\\c", "x-tellwisp-secret:s\\tt", "{}");
    QTest::addRow("escaped JSON in body")
        << Request(QStringLiteral("x-tellwisp-appid:a"), QStringLiteral("x-tellwisp-secret:s"),
                   QStringLiteral("{\"msg\":\"q\\\" b\\\\ n\\u000A\"}"))
        << Config("x-tellwisp-appid:a", "x-tellwisp-secret:s",
                  "{\\\"msg\\\":\\\"q\\\\\\\" b\\\\\\\\ n\\\\u000A\\\"}");
    // A raw line break would end the config line early, so each one must be written as an escape.
    QTest::addRow("line breaks and vertical tab")
        << Request(QStringLiteral("x-tellwisp-appid:a\rb"),
                   QStringLiteral("x-tellwisp-secret:c\nd\ve"), QStringLiteral("\r\n"))
        << Config("x-tellwisp-appid:a\\rb", "x-tellwisp-secret:c\\nd\\ve", "\\r\\n");
    // Here the input holds a real backslash followed by a letter. Unless the backslash is doubled,
    // curl would turn \t into a tab.
    QTest::addRow("backslash before a letter curl would expand")
        << Request(QStringLiteral("x-tellwisp-appid:\\t"), QStringLiteral("x-tellwisp-secret:\\n"),
                   QStringLiteral("\\v\\r"))
        << Config("x-tellwisp-appid:\\\\t", "x-tellwisp-secret:\\\\n", "\\\\v\\\\r");
    QTest::addRow("NUL left out") << Request(QStringLiteral("x-tellwisp-appid:a") + QChar(0) +
                                                 QStringLiteral("b"),
                                             QStringLiteral("x-tellwisp-secret:s"),
                                             QStringLiteral("{}"))
                                  << Config("x-tellwisp-appid:ab", "x-tellwisp-secret:s", "{}");
    QTest::addRow("empty App ID") << Request(QStringLiteral("x-tellwisp-appid:"),
                                             QStringLiteral("x-tellwisp-secret:s"),
                                             QStringLiteral("{}"))
                                  << Config("x-tellwisp-appid;", "x-tellwisp-secret:s", "{}");
    QTest::addRow("empty secret") << Request(QStringLiteral("x-tellwisp-appid:a"),
                                             QStringLiteral("x-tellwisp-secret:"),
                                             QStringLiteral("{}"))
                                  << Config("x-tellwisp-appid:a", "x-tellwisp-secret;", "{}");
    // Only a space and a tab follow the colon. curl would count that as no value and drop the
    // header, so it needs the semicolon form too.
    QTest::addRow("blank secret") << Request(QStringLiteral("x-tellwisp-appid:a"),
                                             QStringLiteral("x-tellwisp-secret: \t"),
                                             QStringLiteral("{}"))
                                  << Config("x-tellwisp-appid:a", "x-tellwisp-secret;", "{}");
    // The secret is a single colon. The header ends in a colon yet has a value, so it must not be
    // rewritten to the semicolon form.
    QTest::addRow("secret with a colon")
        << Request(QStringLiteral("x-tellwisp-appid:a"), QStringLiteral("x-tellwisp-secret::"),
                   QStringLiteral("{}"))
        << Config("x-tellwisp-appid:a", "x-tellwisp-secret::", "{}");
    // The last character takes two UTF-16 units in a QString but must come out as one four-byte
    // UTF-8 sequence, F0 9F 98 80.
    QTest::addRow("non-ASCII as UTF-8")
        << Request(QStringLiteral("x-tellwisp-appid:\u00E9"),
                   QStringLiteral("x-tellwisp-secret:\u4E2D"),
                   QStringLiteral("{\"imgUrl\":\"http://caf\u00E9/") +
                       QString::fromUtf16(u"\U0001F600") + QStringLiteral("\"}"))
        << Config("x-tellwisp-appid:\xC3\xA9", "x-tellwisp-secret:\xE4\xB8\xAD",
                  "{\\\"imgUrl\\\":\\\"http://caf\xC3\xA9/\xF0\x9F\x98\x80\\\"}");
}

void CurlDispatchTest::WritesConfig()
{
    QFETCH(PushRequest, request);
    QFETCH(QByteArray, expected);

    QCOMPARE(CurlConfig(request), expected);
}

// The config writer neither cuts nor splits a body of 300 KB. That is all this proves: curl
// 7.88 refuses config lines over 100 KiB, so such a body does not get through curl in this
// form. The command form carries large bodies through the real curl
// (RealCurlSendsRequestUnchanged).
void CurlDispatchTest::ConfigHoldsLargeBodyOnOneLine()
{
    QString body;
    for (int i = 0; i < 30000; ++i) {
        body += QStringLiteral("0123456789");
    }
    // Makes 300,003 characters in all; the distinct tail shows that the end was kept.
    body += QStringLiteral("end");
    const PushRequest request =
        Request(QStringLiteral("x-tellwisp-appid:a"), QStringLiteral("x-tellwisp-secret:s"), body);

    QCOMPARE(CurlConfig(request),
             Config("x-tellwisp-appid:a", "x-tellwisp-secret:s", body.toUtf8()));
}

void CurlDispatchTest::SendStartsCurlWithTheCommand()
{
    const PushRequest request =
        MakePushRequest({QStringLiteral("app-1"), QStringLiteral("top-secret")},
                        {QStringLiteral("Hello"), {}, {}, {}, {}, {}});
    RecordingPlatform platform;

    SendPushRequest(request, platform);

    // A different list of calls ends the test here, before first() is used on the recorded starts.
    QCOMPARE(platform.calls, QStringList{QStringLiteral("StartProgram")});
    const RecordedStart& start = platform.startedPrograms.first();
    QCOMPARE(start.name, QStringLiteral("curl"));
    const ExpectedCurlStart expected =
        ExpectedCurlStartFor(QStringLiteral("x-tellwisp-appid:app-1"),
                             QStringLiteral("x-tellwisp-secret:top-secret"), HelloBody);
    QCOMPARE(start.arguments, expected.arguments);
    QCOMPARE(start.input.standardInput, expected.standardInput);
    QCOMPARE(start.input.extraInput, expected.extraInput);
    // Checks the secret directly, without relying on the expected command built by the helper.
    QVERIFY(!start.arguments.join(u' ').contains(QLatin1String("top-secret")));
}

void CurlDispatchTest::RealCurlSendsRequestUnchanged_data()
{
    QTest::addColumn<bool>("asConfig");
    QTest::addColumn<Credentials>("credentials");
    QTest::addColumn<NotificationTexts>("texts");
    QTest::addColumn<QByteArray>("appIdLine");
    QTest::addColumn<QByteArray>("secretLine");

    const Credentials typical{QStringLiteral("a1b2"), QStringLiteral("s3cr3t")};
    // Real line breaks and tabs stand beside the two-character texts \n and \t, so a mix-up of the
    // two in either direction changes the body.
    const NotificationTexts awkward{QStringLiteral("\"q\" \\b\\ \\n \\t\r\n\t\u00E9") +
                                        QString::fromUtf16(u"\U0001F600"),
                                    QStringLiteral("http://i/\u00E9\"\\"),
                                    QStringLiteral("#title; = x"),
                                    QStringLiteral("http://p/\u4E2D"),
                                    QStringLiteral("\\\\\\"),
                                    QStringLiteral("http://o/?a=1&b=\"2\"")};
    // Long enough to span many of curl's reads; the config form stays under curl 7.88's
    // 100 KiB limit on a config line.
    QString large;
    // Gives 40,000 characters, or 44,000 bytes of UTF-8 before escaping. Quotes and backslashes
    // then grow in the JSON and again in the config, so raising the count uses up the room under
    // the limit quickly.
    for (int i = 0; i < 4000; ++i) {
        large += QStringLiteral("\u00E9\"\\abcdefg");
    }
    // Three URL fields full at the edit's own limit, far over what one argument may hold.
    const QString fullField(32767, QChar(0x4E2D));

    for (const bool asConfig : {false, true}) {
        // Goes into the row names, which keeps the two runs of each case apart in the output.
        const char* form = asConfig ? "config" : "command";
        QTest::addRow("%s: typical", form)
            << asConfig << typical
            << NotificationTexts{QStringLiteral("Hello all"), {}, {}, {}, {}, {}}
            << QByteArray("x-tellwisp-appid:a1b2") << QByteArray("x-tellwisp-secret:s3cr3t");
        QTest::addRow("%s: awkward characters", form)
            << asConfig << Credentials{QStringLiteral("a\"b\\c"), QStringLiteral("s\tt \u00E9")}
            << awkward << QByteArray("x-tellwisp-appid:a\"b\\c")
            << QByteArray("x-tellwisp-secret:s\tt \xC3\xA9");
        // On the wire the header must be present with nothing after its colon, although curl is
        // given a semicolon.
        QTest::addRow("%s: empty credentials", form)
            << asConfig << Credentials{}
            << NotificationTexts{QStringLiteral("x"), {}, {}, {}, {}, {}}
            << QByteArray("x-tellwisp-appid:") << QByteArray("x-tellwisp-secret:");
        QTest::addRow("%s: large body", form)
            << asConfig << typical << NotificationTexts{QStringLiteral("x"), {}, {}, {}, large, {}}
            << QByteArray("x-tellwisp-appid:a1b2") << QByteArray("x-tellwisp-secret:s3cr3t");
    }
    // Each full field is 32,767 characters of three bytes, so the three add 294,903 bytes. That is
    // beyond curl 7.88's config line limit, so this row has the command form only.
    QTest::addRow("command: URL fields at their limit")
        << false << typical
        << NotificationTexts{QStringLiteral("x"), fullField, {}, fullField, {}, fullField}
        << QByteArray("x-tellwisp-appid:a1b2") << QByteArray("x-tellwisp-secret:s3cr3t");
}

// Runs the installed curl against a local server, proving that what we hand curl is read back
// exactly as meant: the command this system uses (through the real launcher), and the config
// file form.
void CurlDispatchTest::RealCurlSendsRequestUnchanged()
{
    QFETCH(bool, asConfig);
    QFETCH(Credentials, credentials);
    QFETCH(NotificationTexts, texts);
    QFETCH(QByteArray, appIdLine);
    QFETCH(QByteArray, secretLine);

    const QString curl = QStandardPaths::findExecutable(QLatin1String(CurlProgram));
    if (curl.isEmpty()) {
        QSKIP("curl is not installed");
    }
    OneRequestServer server;
    QVERIFY(server.Listen());
    PushRequest request = MakePushRequest(credentials, texts);
    // Only the address changes; the method, headers and body stay as MakePushRequest made them.
    request.url = QStringLiteral("http://127.0.0.1:%1/push/all").arg(server.Port());

    // Keep the user's .curlrc and proxy settings out of it.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Must come before curl starts, since a child process takes its environment at launch. The
    // variables are not put back, so they hold for whatever runs later in this process.
    for (const char* name : {"CURL_HOME", "XDG_CONFIG_HOME", "HOME"}) {
        qputenv(name, QFile::encodeName(home.path()));
    }
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
        qunsetenv(name);
    }
    qputenv("no_proxy", "*");

    QProcess process;
    if (asConfig) {
        process.start(curl, CurlConfigArguments());
        QVERIFY(process.waitForStarted());
        process.write(CurlConfig(request));
        // Gives curl the end of its standard input once the config has been written; without it
        // curl would go on waiting for more.
        process.closeWriteChannel();
    } else {
        const CurlCommand command = CurlCommandFor(request);
        // The launched curl is not tied to the process object, which stays in the NotRunning state
        // in this form.
        QVERIFY(LaunchDetached(curl, command.arguments, command.input));
    }

    // The waiting macro runs the event loop that the server needs. In the config form an early
    // exit of curl also ends the wait, so its error text is reported at once. The command form
    // can't use that test, as its process object never runs.
    QTRY_VERIFY_WITH_TIMEOUT(
        server.complete || (asConfig && process.state() == QProcess::NotRunning), 20000);
    QVERIFY2(server.complete, process.readAllStandardError().constData());

    // Splitting at the line feed leaves a carriage return on each header line, which is why the
    // comparisons below add one.
    const QList<QByteArray> lines = server.head.split('\n');
    QCOMPARE(lines.first(), QByteArray("POST /push/all HTTP/1.1\r"));
    const qsizetype appId = lines.indexOf(appIdLine + '\r');
    const qsizetype secret = lines.indexOf(secretLine + '\r');
    const qsizetype contentType = lines.indexOf("Content-Type: application/json\r");
    // A missing line has index -1 and the request line has index 0, so this chain fails for any
    // absent header as well as for a wrong order.
    QVERIFY2(appId > 0 && appId < secret && secret < contentType, server.head.constData());
    // curl adds a form content type of its own when it sends data, unless the given header
    // replaces it; a second one would show here.
    QCOMPARE(server.head.toLower().count("\r\ncontent-type:"), 1);
    // Comparing sizes first gives a short, clear message when a body was cut.
    QCOMPARE(server.body.size(), request.body.toUtf8().size());
    QCOMPARE(server.body, request.body.toUtf8());
    if (asConfig) {
        // The server is done before curl has finished reading the reply, so the exit code means
        // something only after this wait.
        QTRY_COMPARE_WITH_TIMEOUT(process.state(), QProcess::NotRunning, 20000);
        QCOMPARE(process.exitCode(), 0);
    }
}

// No GUI is needed, but the application object still provides the event loop for the sockets and
// the process.
QTEST_GUILESS_MAIN(CurlDispatchTest)
#include "CurlDispatchTest.moc"
