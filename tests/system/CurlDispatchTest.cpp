/*
 * Checks that a push request becomes a curl start that keeps the secret and the body off the
 * command line, and that curl then sends exactly those bytes. Two tests compare a start with an
 * expected one: first the command built from a request, then what SendPushRequest asks of a
 * recording platform. The last launches the installed curl against a small HTTP server inside the
 * test process and compares the head and body that arrive. That server works through the test's
 * own event loop, so it makes progress only while the test waits in a way that runs the loop.
 */
#include "push/CurlDispatch.h"

#include "platform/ProcessLauncher.h"
#include "support/ExpectedCurlStart.h"
#include "support/RecordingPlatform.h"
#include "support/ThisSystem.h"

#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace tellwisp;
using namespace tellwisp::testing;

// Lets both types be columns of test data, for addColumn and QFETCH; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(tellwisp::Credentials)
Q_DECLARE_METATYPE(tellwisp::NotificationTexts)

namespace {

// The body of a push whose message is "Hello", with no options.
const QByteArray HelloBody = "{\"platform\":1, \"msg\":\"Hello\", \"payload\":{\"largeIcon\":\"\", "
                             "\"customNotificationTitle\":\"\", \"BigPictureStyle\":\"true\", "
                             "\"imgUrl\":\"\", \"BigTextStyle\":\"true\", \"bigText\":\"\", "
                             "\"openURL\":\"\"}}";

// What a plain HTTP server on 127.0.0.1 receives from one client: the raw request head and the
// body, read up to its Content-Length; answers 100 Continue and 200 so the client ends at once.
class OneRequestServer : public QObject
{
public:
    // The request line and header lines, each with its line break, without the blank line that
    // ends them.
    QByteArray head;
    QByteArray body;
    // Turns true once, when the whole body is in; from then on head and body no longer change.
    bool complete = false;

    // The system picks a free port, so Port() means something only after this has returned true.
    bool Listen()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            // Each connection feeds the same received_ buffer, so an instance serves one client
            // and one request; every data row needs a new one.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(*socket); });
        });
        return server_.listen(QHostAddress::LocalHost);
    }
    quint16 Port() const { return server_.serverPort(); }

private:
    void Read(QTcpSocket& socket)
    {
        // A readyRead may bring any piece of the request, even half a header, so the pieces are
        // gathered and the head is parsed again from the start each time.
        received_ += socket.readAll();
        const qsizetype headEnd = received_.indexOf("\r\n\r\n");
        if (complete || headEnd < 0) {
            return;
        }
        // Keeps the line break of the last header, so that a search for a header between two line
        // breaks finds the last one too.
        head = received_.left(headEnd + 2);
        // Header names may come in any case. The copy is as long as the head, so positions found
        // in it hold in the head as well.
        const QByteArray lowerHead = head.toLower();
        // With a large body curl may send this header and hold the body back for a while, waiting
        // for the answer. continued_ keeps the answer to one, though the head is parsed again with
        // each piece.
        if (!continued_ && lowerHead.contains("\r\nexpect: 100-continue\r\n")) {
            socket.write("HTTP/1.1 100 Continue\r\n\r\n");
            continued_ = true;
        }
        const qsizetype lengthAt = lowerHead.indexOf("\r\ncontent-length:");
        // Starts two bytes on, past the line break that the match itself begins with; otherwise
        // the search would find that one.
        const qsizetype lengthEnd = head.indexOf("\r\n", lengthAt + 2);
        // The searched text is 17 bytes long. With "Content-Length: 42" matched at 100, the value
        // starts at 117 and the line ends at 120, so the three bytes " 42" are taken and trimmed
        // to 42. Without the header the body counts as empty.
        const qsizetype length =
            lengthAt < 0
                ? 0
                : head.mid(lengthAt + 17, lengthEnd - lengthAt - 17).trimmed().toLongLong();
        // The body starts four bytes after headEnd, past the blank line; while it is short, the
        // next readyRead goes on from here.
        if (received_.size() - (headEnd + 4) < length) {
            return;
        }
        // Takes everything after the head, not just the announced length, so surplus bytes that
        // have arrived show up in the test's comparison.
        body = received_.mid(headEnd + 4);
        complete = true;
        socket.write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        // Closes only after the answer just written has gone out.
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
    void commandKeepsSecretAndBodyOffTheCommandLine_data();
    void commandKeepsSecretAndBodyOffTheCommandLine();
    void sendStartsCurlWithTheCommand();
    void realCurlSendsRequestUnchanged_data();
    void realCurlSendsRequestUnchanged();
};

void CurlDispatchTest::commandKeepsSecretAndBodyOffTheCommandLine_data()
{
    QTest::addColumn<Credentials>("credentials");
    QTest::addColumn<QString>("appIdHeader");
    QTest::addColumn<QString>("secretHeader");

    QTest::addRow("typical") << Credentials{QStringLiteral("a1b2"), QStringLiteral("s3cr3t")}
                             << QStringLiteral("x-tellwisp-appid:a1b2")
                             << QStringLiteral("x-tellwisp-secret:s3cr3t");
    // A semicolon in place of the colon is how curl is told to send a header without a value.
    QTest::addRow("empty values") << Credentials{QString(), QString()}
                                  << QStringLiteral("x-tellwisp-appid;")
                                  << QStringLiteral("x-tellwisp-secret;");
    // Blank is empty to curl: "name:" and blanks would drop the header.
    QTest::addRow("blank values") << Credentials{QStringLiteral(" "), QStringLiteral(" \t ")}
                                  << QStringLiteral("x-tellwisp-appid;")
                                  << QStringLiteral("x-tellwisp-secret;");
    // Standing alone, curl could take the first for an option and the second for a file to read;
    // after the header's name both are plain text.
    QTest::addRow("value starting like an option")
        << Credentials{QStringLiteral("--output=/tmp/x"), QStringLiteral("@/etc/passwd")}
        << QStringLiteral("x-tellwisp-appid:--output=/tmp/x")
        << QStringLiteral("x-tellwisp-secret:@/etc/passwd");
    // Beside the secret on standard input, as UTF-8: a command line would reach a curl that is
    // no Unicode build (Windows) in the ANSI code page.
    QTest::addRow("App ID beyond ASCII")
        << Credentials{QString::fromUtf8("caf\u00E9-\u65E5-\U0001F600"), QStringLiteral("s3cr3t")}
        << QString::fromUtf8("x-tellwisp-appid:caf\u00E9-\u65E5-\U0001F600")
        << QStringLiteral("x-tellwisp-secret:s3cr3t");
    // A line break would start another header line on standard input.
    QTest::addRow("line breaks in the values")
        << Credentials{QStringLiteral("a\r\nx-other:1"), QStringLiteral("s\nt")}
        << QStringLiteral("x-tellwisp-appid:ax-other:1") << QStringLiteral("x-tellwisp-secret:st");
}

void CurlDispatchTest::commandKeepsSecretAndBodyOffTheCommandLine()
{
    QFETCH(Credentials, credentials);
    QFETCH(QString, appIdHeader);
    QFETCH(QString, secretHeader);

    const PushRequest request =
        MakePushRequest(credentials, {QStringLiteral("Hello"), {}, {}, {}, {}, {}});
    const CurlCommand command = CurlCommandFor(request);

    // What any other process may read: neither the secret nor the body (nor the message in it).
    for (const QString& argument : command.arguments) {
        // Every string contains the empty one, so without this condition the row with empty values
        // would fail on its first argument.
        if (!credentials.secret.isEmpty()) {
            QVERIFY2(!argument.contains(credentials.secret), qPrintable(argument));
        }
        QVERIFY2(!argument.contains(QLatin1String(HelloBody)), qPrintable(argument));
        QVERIFY2(!argument.contains(QLatin1String("Hello")), qPrintable(argument));
    }
    TELLWISP_COMPARE_CURL_START(command,
                                ExpectedCurlStartFor(appIdHeader, secretHeader, HelloBody));
}

void CurlDispatchTest::sendStartsCurlWithTheCommand()
{
    const PushRequest request =
        MakePushRequest({QStringLiteral("app-1"), QStringLiteral("top-secret")},
                        {QStringLiteral("Hello"), {}, {}, {}, {}, {}});
    RecordingPlatform platform;
    testing::MarkCurlInstalled(platform);

    SendPushRequest(request, platform);

    // The whole list is compared, so a message box or a second start beside this one fails the
    // test too.
    QCOMPARE(platform.calls, QStringList{QStringLiteral("StartProgram")});
    const RecordedStart& start = platform.startedPrograms.first();
    // A recorded start begins as Ours, so Background can only come from the call itself.
    QCOMPARE(start.priority, ProgramPriority::Background);
    TELLWISP_COMPARE_CURL_START(
        start, ExpectedCurlStartFor(QStringLiteral("x-tellwisp-appid:app-1"),
                                    QStringLiteral("x-tellwisp-secret:top-secret"), HelloBody));
}

void CurlDispatchTest::realCurlSendsRequestUnchanged_data()
{
    QTest::addColumn<Credentials>("credentials");
    QTest::addColumn<NotificationTexts>("texts");
    QTest::addColumn<QByteArray>("appIdLine");
    QTest::addColumn<QByteArray>("secretLine");
    QTest::addColumn<bool>("throughShim");

    const Credentials typical{QStringLiteral("a1b2"), QStringLiteral("s3cr3t")};
    // Real line breaks and tabs stand beside a backslash followed by a letter, so a step that
    // escapes or unescapes once too often changes the body. The emoji is a surrogate pair and must
    // arrive as one four-byte UTF-8 character.
    const NotificationTexts awkward{QStringLiteral("\"q\" \\b\\ \\n \\t\r\n\t\u00E9") +
                                        QString::fromUtf16(u"\U0001F600"),
                                    QStringLiteral("http://i/\u00E9\"\\"),
                                    QStringLiteral("#title; = x"),
                                    QStringLiteral("http://p/\u4E2D"),
                                    QStringLiteral("\\\\\\"),
                                    QStringLiteral("http://o/?a=1&b=\"2\"")};
    // Long enough to span many of curl's reads.
    QString large;
    // Ten characters a round make 40,000 characters, or 44,000 bytes as UTF-8 before any escaping.
    for (int i = 0; i < 4000; ++i) {
        large += QStringLiteral("\u00E9\"\\abcdefg");
    }
    // Three URL fields full at the edit's own limit: a body of about 300 KB, far over what one
    // argument may hold (and over the 100 KiB a line of a curl config file may hold).
    const QString fullField(32767, QChar(0x4E2D));

    QTest::addRow("typical") << typical
                             << NotificationTexts{QStringLiteral("Hello all"), {}, {}, {}, {}, {}}
                             << QByteArray("x-tellwisp-appid:a1b2")
                             << QByteArray("x-tellwisp-secret:s3cr3t") << false;
    QTest::addRow("awkward characters")
        << Credentials{QStringLiteral("a\"b\\c"), QStringLiteral("s\tt \u00E9")} << awkward
        << QByteArray("x-tellwisp-appid:a\"b\\c") << QByteArray("x-tellwisp-secret:s\tt \xC3\xA9")
        << false;
    QTest::addRow("App ID beyond ASCII")
        << Credentials{QString::fromUtf8("caf\u00E9-\u65E5-\U0001F600"), QStringLiteral("s3cr3t")}
        << NotificationTexts{QStringLiteral("x"), {}, {}, {}, {}, {}}
        << QByteArray("x-tellwisp-appid:caf\xC3\xA9-\xE6\x97\xA5-\xF0\x9F\x98\x80")
        << QByteArray("x-tellwisp-secret:s3cr3t") << false;
    // The command names these headers with a semicolon, but on the wire they have the usual colon
    // with nothing after it.
    QTest::addRow("empty credentials")
        << Credentials{} << NotificationTexts{QStringLiteral("x"), {}, {}, {}, {}, {}}
        << QByteArray("x-tellwisp-appid:") << QByteArray("x-tellwisp-secret:") << false;
    QTest::addRow("large body") << typical
                                << NotificationTexts{QStringLiteral("x"), {}, {}, {}, large, {}}
                                << QByteArray("x-tellwisp-appid:a1b2")
                                << QByteArray("x-tellwisp-secret:s3cr3t") << false;
    // Each full field is 32,767 characters of three UTF-8 bytes, 98,301 bytes, so the three
    // together come to 294,903.
    QTest::addRow("URL fields at their limit")
        << typical
        << NotificationTexts{QStringLiteral("x"), fullField, {}, fullField, {}, fullField}
        << QByteArray("x-tellwisp-appid:a1b2") << QByteArray("x-tellwisp-secret:s3cr3t") << false;
    // A package manager's shim curl on the path, which starts the real curl and waits for it.
    QTest::addRow("curl through a shim")
        << typical << awkward << QByteArray("x-tellwisp-appid:a1b2")
        << QByteArray("x-tellwisp-secret:s3cr3t") << true;
}

// Runs the installed curl through the real launch against a local server, proving that what we
// hand curl is read back exactly as meant.
void CurlDispatchTest::realCurlSendsRequestUnchanged()
{
    QFETCH(Credentials, credentials);
    QFETCH(NotificationTexts, texts);
    QFETCH(QByteArray, appIdLine);
    QFETCH(QByteArray, secretLine);
    QFETCH(bool, throughShim);

    const QString realCurl = QStandardPaths::findExecutable(QLatin1String(CurlProgram));
    if (realCurl.isEmpty()) {
        QSKIP("curl is not installed");
    }
    // Lives until the function ends, so the shim is still there when it is started and while the
    // request is awaited.
    QTemporaryDir shimFolder;
    QVERIFY(shimFolder.isValid());
    const QString curl =
        throughShim ? MakeShim(shimFolder.path(), QLatin1String(CurlProgram), realCurl) : realCurl;
    // MakeShim gives an empty path when it could not make the shim.
    QVERIFY(!curl.isEmpty());
    OneRequestServer server;
    QVERIFY(server.Listen());
    PushRequest request = MakePushRequest(credentials, texts);
    // Set before the command is built from the request. Plain HTTP lets the server read the bytes
    // as curl wrote them.
    request.url = QStringLiteral("http://127.0.0.1:%1/push/all").arg(server.Port());

    // Keep the user's .curlrc and proxy settings out of it.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // These changes stay in the test process after the row; the next row points the names at its
    // own folder again.
    for (const char* name : {"CURL_HOME", "XDG_CONFIG_HOME", "HOME"}) {
        qputenv(name, QFile::encodeName(home.path()));
    }
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
        qunsetenv(name);
    }
    // The asterisk makes curl go without a proxy for every host.
    qputenv("no_proxy", "*");

    const CurlCommand command = CurlCommandFor(request);
    QVERIFY(LaunchDetached(curl, command.arguments, command.input, ProgramPriority::Background));
    // The launch does not wait for curl, so the request's arrival is what proves it ran. This wait
    // runs the event loop, which the server needs to accept and read; a blocking wait would leave
    // curl without an answer.
    QTRY_VERIFY_WITH_TIMEOUT(server.complete, 20000);

    // Splitting at the line feed leaves the carriage return on each line, which is why the
    // expected lines below carry one. Whole lines are compared, so a blank added to a value is
    // noticed.
    const QList<QByteArray> lines = server.head.split('\n');
    QCOMPARE(lines.first(), QByteArray("POST /push/all HTTP/1.1\r"));
    const qsizetype appId = lines.indexOf(appIdLine + '\r');
    const qsizetype secret = lines.indexOf(secretLine + '\r');
    const qsizetype contentType = lines.indexOf("Content-Type: application/json\r");
    // Index 0 is the request line, and a line not found gives -1, which breaks the chain wherever
    // it occurs. So this checks that all three are there and in this order.
    QVERIFY2(appId > 0 && appId < secret && secret < contentType, server.head.constData());
    // For a posted body curl adds a content type of its own unless given one; the search above
    // would not notice a second header beside ours.
    QCOMPARE(server.head.toLower().count("\r\ncontent-type:"), 1);
    // A body cut short or grown is reported here as two plain numbers, before the long contents
    // are compared.
    QCOMPARE(server.body.size(), request.body.toUtf8().size());
    QCOMPARE(server.body, request.body.toUtf8());
}

// Needs no display: a core application is enough for the event loop, the sockets and the timed
// wait.
QTEST_GUILESS_MAIN(CurlDispatchTest)
#include "CurlDispatchTest.moc"
