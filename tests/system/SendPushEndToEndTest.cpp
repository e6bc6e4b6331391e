// Sends pushes as a user does, typing into the real window and pressing "Send Push", on the real
// platform: the real curl, found as the program finds it, is started through the real detached
// launch and speaks HTTPS to tellwisp-capture-server, which stands in for the push service and
// keeps the bytes it receives. curl inherits CURL_HOME, whose .curlrc sends the service's host name
// to that server and trusts its self-signed certificate; the program itself reads no environment
// and is not changed for the test.

#include "composer/Main.h"
#include "platform/DesktopPlatform.h"
#include "push/CurlLocation.h"
#include "support/FileContents.h"
#include "support/UserInput.h"
#include "system/CaptureSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <utility>

namespace tellwisp {

using testing::CaptureSession;
using testing::FileContents;
using testing::Type;

namespace {

constexpr int Timeout = 15000;
// Makes the test executable act as the program for one send and end at once (see main below).
constexpr char SendAndQuitOption[] = "--send-and-quit";
const QString DefaultAppId = QStringLiteral("app-4711");
const QString DefaultSecret = QStringLiteral("s3cret-key");

// The real platform, with its executable folder moved to where the test put the credentials.
class TestPlatform : public DesktopPlatform
{
public:
    explicit TestPlatform(const QString& folder) : folder_(folder) {}
    QString ExecutableFolder() const override { return QDir::toNativeSeparators(folder_ + u'/'); }

private:
    QString folder_;
};

// The program's window on the test platform.
struct Program
{
    explicit Program(const QString& folder) : platform(folder), window(platform) {}

    template <typename Control> Control* Find(const char* name)
    {
        return window.findChild<Control*>(QLatin1String(name));
    }

    TestPlatform platform;
    TFormMain window;
};

bool WriteFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(contents) == contents.size();
}

// A credentials file in UTF-8 with these values.
QByteArray CredentialsFile(const QString& appId, const QString& secret)
{
    return "[Tellwisp Keys]\r\nAppID=" + appId.toUtf8() + "\r\nSecret=" + secret.toUtf8() + "\r\n";
}

bool WriteCredentials(const QString& folder, const QString& appId, const QString& secret)
{
    return WriteFile(folder + QLatin1String("/TellwispSender.ini"), CredentialsFile(appId, secret));
}

// Clicks a check box on its box, where a person aims. The window's option boxes answer to a
// click anywhere in their rectangle (ComposerTest clicks them right of the caption too).
void ClickCheckBox(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

// Checks an option and types `text` into its field; a null text leaves the option unchecked.
void FillOption(Program& program, const char* box, const char* field, const QString& text)
{
    if (text.isNull()) {
        return;
    }
    auto* option = program.Find<QCheckBox>(box);
    auto* edit = program.Find<QLineEdit>(field);
    QVERIFY(option && edit);
    ClickCheckBox(option);
    QVERIFY2(option->isChecked(), box);
    Type(edit, text);
    QCOMPARE(edit->text(), text);
}

void TypeMessage(Program& program, const QString& message)
{
    auto* memo = program.Find<QPlainTextEdit>("MemoNotificationText");
    QVERIFY(memo);
    Type(memo, message);
    QCOMPARE(memo->toPlainText(), message);
}

void ClickSend(Program& program)
{
    auto* send = program.Find<QPushButton>("BtnSendPush");
    QVERIFY(send);
    QVERIFY(send->isEnabled());
    QTest::mouseClick(send, Qt::LeftButton);
}

// The body's fixed layout around member values given as the bytes expected on the wire.
QByteArray Body(const QByteArray& msg, const QByteArray& largeIcon,
                const QByteArray& customNotificationTitle, const QByteArray& imgUrl,
                const QByteArray& bigText, const QByteArray& openUrl)
{
    return "{\"platform\":1, \"msg\":\"" + msg + "\", \"payload\":{\"largeIcon\":\"" + largeIcon +
           "\", \"customNotificationTitle\":\"" + customNotificationTitle +
           "\", \"BigPictureStyle\":\"true\", \"imgUrl\":\"" + imgUrl +
           "\", \"BigTextStyle\":\"true\", \"bigText\":\"" + bigText + "\", \"openURL\":\"" +
           openUrl + "\"}}";
}

// Checks one request as the service receives it: the request line, the three header lines
// exactly and in order, the length and the body.
void VerifyRequest(const QByteArray& request, const QString& appId, const QString& secret,
                   const QByteArray& body)
{
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    QVERIFY2(headEnd > 0, request.left(2000).constData());
    const QByteArray headText = request.left(headEnd);
    QCOMPARE(headText.count('\n'), headText.count("\r\n")); // every line ends in CR LF
    QByteArrayList head = headText.split('\n');
    for (QByteArray& line : head) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    QCOMPARE(head.first(), QByteArray("POST /push/all HTTP/1.1"));
    QVERIFY2(head.contains("Host: api.tellwisp.com"), headText.constData());

    const QByteArray expected[] = {"x-tellwisp-appid:" + appId.toUtf8(),
                                   "x-tellwisp-secret:" + secret.toUtf8(),
                                   "Content-Type: application/json"};
    qsizetype previous = 0;
    for (const QByteArray& line : expected) {
        QVERIFY2(head.count(line) == 1, (line + " not once in\n" + headText).constData());
        const qsizetype at = head.indexOf(line);
        QVERIFY2(at > previous, (line + " out of order in\n" + headText).constData());
        previous = at;
    }
    int contentTypes = 0;
    for (const QByteArray& line : head) {
        contentTypes += line.toLower().startsWith("content-type:") ? 1 : 0;
    }
    QCOMPARE(contentTypes, 1);
    QVERIFY2(head.contains("Content-Length: " + QByteArray::number(body.size())),
             headText.constData());

    const QByteArray received = request.mid(headEnd + 4);
    QCOMPARE(received.size(), body.size());
    QCOMPARE(received, body);
}

// Notices that Qt itself may write to the program's standard error in this setting: about the
// runtime folder (XDG_RUNTIME_DIR unset or loosely permitted) and from the offscreen platform.
QByteArray WithoutQtNotices(const QByteArray& output)
{
    static const QRegularExpression notice(QStringLiteral(
        "^(QStandardPaths: .*|This plugin does not support propagateSizeHints\\(\\))$"));
    QByteArrayList kept;
    for (const QByteArray& line : output.split('\n')) {
        if (!notice.match(QString::fromLocal8Bit(line)).hasMatch()) {
            kept.append(line);
        }
    }
    return kept.join('\n').trimmed();
}

// The program for one send: creates the window on the credentials in `folder`, types the
// message, presses "Send Push" and ends at once.
int SendAndQuit(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    Program program(arguments.at(2));
    if (program.platform.Terminated()) {
        return 3;
    }
    program.window.show();
    Type(program.Find<QPlainTextEdit>("MemoNotificationText"), arguments.at(3));
    QTest::mouseClick(program.Find<QPushButton>("BtnSendPush"), Qt::LeftButton);
    return 0;
}

} // namespace

class SendPushEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sendPush_data();
    void sendPush();
    void sendTwiceQuickly();
    void credentialsFileInAnsiCodePage();
    void secretOnNoCommandLine();
    void curlRunsBehindTheWindow();
    void largeBody_data();
    void largeBody();
    void noZombiesAfterManySends();
    void pushArrivesAfterProgramEnds();

private:
    // The window with the given credentials in its credentials file, shown.
    std::unique_ptr<Program> Start(const QString& appId = DefaultAppId,
                                   const QString& secret = DefaultSecret);
    // The window with a credentials file of exactly these bytes, shown.
    std::unique_ptr<Program> StartWithFile(const QByteArray& credentialsFile);
    bool WriteCurlHome(const QString& folder, const QByteArray& extraLines = {});
    int RequestCount() const { return server_->RequestCount(); }
    QByteArray Request(int number) const { return server_->Request(number); }

    QTemporaryDir work_;
    QString curlHome_;
    QString programFolder_;
    std::unique_ptr<CaptureSession> server_;
};

void SendPushEndToEndTest::initTestCase()
{
    if (FindCurl(DesktopPlatform()).isEmpty()) { // as the program looks for it
        QSKIP("curl is not installed");
    }
    QVERIFY(work_.isValid());
    curlHome_ = work_.filePath(QStringLiteral("curl-home"));
    programFolder_ = work_.filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(curlHome_));
    QVERIFY(QDir().mkpath(programFolder_));
    // Inherited by every curl the program starts.
    qputenv("CURL_HOME", QFile::encodeName(curlHome_));
    qputenv("HOME", QFile::encodeName(curlHome_));
}

void SendPushEndToEndTest::init()
{
    QString skipReason;
    server_ = CaptureSession::Start(skipReason);
    if (!skipReason.isEmpty()) {
        QSKIP(qPrintable(skipReason));
    }
    QVERIFY2(server_, "the capture server did not start");
    QVERIFY(WriteCurlHome(curlHome_));
}

void SendPushEndToEndTest::cleanup()
{
    if (!server_) {
        return;
    }
    const bool stopped = server_->Stop();
    server_.reset();
    QVERIFY2(stopped, "the capture server did not end cleanly");
}

std::unique_ptr<Program> SendPushEndToEndTest::Start(const QString& appId, const QString& secret)
{
    return StartWithFile(CredentialsFile(appId, secret));
}

std::unique_ptr<Program> SendPushEndToEndTest::StartWithFile(const QByteArray& credentialsFile)
{
    if (!WriteFile(programFolder_ + QLatin1String("/TellwispSender.ini"), credentialsFile)) {
        return nullptr;
    }
    auto program = std::make_unique<Program>(programFolder_);
    if (program->platform.Terminated()) {
        return nullptr;
    }
    program->window.show();
    return QTest::qWaitForWindowExposed(&program->window) ? std::move(program) : nullptr;
}

// curl reads .curlrc from CURL_HOME: send the service's host name to the capture server and trust
// its certificate. In a quoted value a backslash escapes the next character, so a Windows path
// has its backslashes doubled.
bool SendPushEndToEndTest::WriteCurlHome(const QString& folder, const QByteArray& extraLines)
{
    QByteArray cert = server_->CertificatePath().toUtf8();
    cert.replace('\\', "\\\\");
    return WriteFile(
        folder + QLatin1String("/.curlrc"),
        "connect-to = \"api.tellwisp.com:443:127.0.0.1:" + QByteArray::number(server_->Port()) +
            "\"\ncacert = \"" + cert + "\"\n" + testing::CurlSystemOptions() + extraLines);
}

void SendPushEndToEndTest::sendPush_data()
{
    // Options are given by the text typed into their field; a null text leaves one unchecked.
    QTest::addColumn<QString>("appId");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("longText");
    QTest::addColumn<QString>("openUrl");
    QTest::addColumn<QString>("ownIcon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QByteArray>("body");

    const QString none;
    const QString empty = QStringLiteral(""); // checked, nothing typed
    QTest::addRow("plain message")
        << DefaultAppId << DefaultSecret << QStringLiteral("Hello from Tellwisp") << none << none
        << none << none << none
        << QByteArray("{\"platform\":1, \"msg\":\"Hello from Tellwisp\", "
                      "\"payload\":{\"largeIcon\":\"\", "
                      "\"customNotificationTitle\":\"\", "
                      "\"BigPictureStyle\":\"true\", \"imgUrl\":\"\", "
                      "\"BigTextStyle\":\"true\", \"bigText\":\"\", "
                      "\"openURL\":\"\"}}");
    QTest::addRow("quotation marks and backslashes")
        << DefaultAppId << QStringLiteral("se\"cr\\et") << QStringLiteral("She said \"hi\" \\o/")
        << none << QStringLiteral("example.com/a\\b?q=\"x\"") << none
        << QStringLiteral("\"Best\" \\ title") << none
        << Body("She said \\\"hi\\\" \\\\o/", "", "\\\"Best\\\" \\\\ title", "", "",
                "http://example.com/a\\\\b?q=\\\"x\\\"");
    QTest::addRow("line break in message")
        << DefaultAppId << DefaultSecret << QStringLiteral("first line\nsecond line") << none
        << none << none << none << none
        << Body("first line\\u000D\\u000Asecond line", "", "", "", "", "");
    QTest::addRow("accented letters")
        << DefaultAppId << DefaultSecret << QStringLiteral("Crème brûlée à Noël") << none << none
        << none << QStringLiteral("Été") << QStringLiteral("example.com/crème.png")
        << Body("Cr\\u00E8me br\\u00FBl\\u00E9e \\u00E0 No\\u00EBl", "", "\\u00C9t\\u00E9",
                "http://example.com/cr\xC3\xA8"
                "me.png",
                "", "");
    QTest::addRow("character outside the BMP")
        << DefaultAppId << DefaultSecret << QStringLiteral("Party 🎉") << QStringLiteral("🎉 time")
        << none << QStringLiteral("example.com/🎉.png") << none << none
        << Body("Party \\uD83C\\uDF89", "http://example.com/\xF0\x9F\x8E\x89.png", "", "",
                "\\uD83C\\uDF89 time", "");
    QTest::addRow("every option, picture")
        << DefaultAppId << DefaultSecret << QStringLiteral("All options") << none
        << QStringLiteral("example.com/open") << QStringLiteral("http://example.com/icon.png")
        << QStringLiteral("Title") << QStringLiteral("HTTP://example.com/pic.png")
        << Body("All options", "http://example.com/icon.png", "Title",
                "http://HTTP://example.com/pic.png", "", "http://example.com/open");
    QTest::addRow("every option, long text, empty icon field")
        << DefaultAppId << DefaultSecret << QStringLiteral("Long one")
        << QStringLiteral("A long text with \"quotes\" and é")
        << QStringLiteral("https://example.com") << empty << QStringLiteral("T") << none
        << Body("Long one", "http://", "T", "", "A long text with \\\"quotes\\\" and \\u00E9",
                "http://https://example.com");
    // Its header line reaches curl as UTF-8 on every system.
    QTest::addRow("App ID beyond ASCII")
        << QString::fromUtf8("caf\u00E9-\u65E5-\U0001F600") << DefaultSecret << QStringLiteral("Hi")
        << none << none << none << none << none << Body("Hi", "", "", "", "", "");
    QTest::addRow("empty App ID") << empty << DefaultSecret << QStringLiteral("No App ID") << none
                                  << none << none << none << none
                                  << Body("No App ID", "", "", "", "", "");
    QTest::addRow("empty secret") << DefaultAppId << empty << QStringLiteral("No secret") << none
                                  << none << none << none << none
                                  << Body("No secret", "", "", "", "", "");
}

void SendPushEndToEndTest::sendPush()
{
    QFETCH(QString, appId);
    QFETCH(QString, secret);
    QFETCH(QString, message);
    QFETCH(QString, longText);
    QFETCH(QString, openUrl);
    QFETCH(QString, ownIcon);
    QFETCH(QString, title);
    QFETCH(QString, picture);
    QFETCH(QByteArray, body);

    const auto program = Start(appId, secret);
    QVERIFY(program);
    TypeMessage(*program, message);
    FillOption(*program, "CBLongText", "EditLongText", longText);
    FillOption(*program, "CBOpenURL", "EditOpenURL", openUrl);
    FillOption(*program, "CBOwnIcon", "EditOwnIcon", ownIcon);
    FillOption(*program, "CBCustomNotificationTitle", "EditCustomNotificationTitle", title);
    FillOption(*program, "CBPictureInNotification", "EditPictureInNotification", picture);
    if (QTest::currentTestFailed()) {
        return;
    }
    ClickSend(*program);

    QTRY_COMPARE_WITH_TIMEOUT(RequestCount(), 1, Timeout);
    VerifyRequest(Request(1), appId, secret, body);
}

void SendPushEndToEndTest::sendTwiceQuickly()
{
    const auto program = Start();
    QVERIFY(program);
    TypeMessage(*program, QStringLiteral("Twice"));
    ClickSend(*program);
    ClickSend(*program);

    QTRY_COMPARE_WITH_TIMEOUT(RequestCount(), 2, Timeout);
    VerifyRequest(Request(1), DefaultAppId, DefaultSecret, Body("Twice", "", "", "", "", ""));
    QCOMPARE(Request(2), Request(1));
}

// A file saved by an older Windows editor in its ANSI code page (Windows-1252, no byte-order
// mark): its letters reach the service as those letters.
void SendPushEndToEndTest::credentialsFileInAnsiCodePage()
{
    const auto program = StartWithFile("[Tellwisp Keys]\r\nAppID=caf\xE9\r\nSecret=na\xEFve\r\n");
    QVERIFY(program);
    TypeMessage(*program, QStringLiteral("ANSI"));
    ClickSend(*program);

    QTRY_COMPARE_WITH_TIMEOUT(RequestCount(), 1, Timeout);
    VerifyRequest(Request(1), QStringLiteral("caf\u00E9"), QStringLiteral("na\u00EFve"),
                  Body("ANSI", "", "", "", "", ""));
}

void SendPushEndToEndTest::secretOnNoCommandLine()
{
    const QString secret =
        QStringLiteral("tw-secret-%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
    const int sends = 5;
    const auto program = Start(DefaultAppId, secret);
    QVERIFY(program);
    TypeMessage(*program, QStringLiteral("Secret stays inside"));

    // With the server stopped every curl waits in its handshake, so all of them stay there to be
    // looked at; the scans also catch whatever the program runs on the way to starting them.
    if (!testing::CanInspectProcesses()) {
        QSKIP("this system does not let the test read other processes' command lines");
    }
    QVERIFY(server_->Pause());
    for (int i = 0; i < sends; ++i) {
        ClickSend(*program);
    }
    QStringList showing;
    const auto scanAndCountCurls = [&] {
        showing += testing::ProcessesShowing(secret.toUtf8());
        return testing::CountCurls(curlHome_);
    };
    QTRY_VERIFY_WITH_TIMEOUT(scanAndCountCurls() >= sends, Timeout);
    server_->Resume();
    const auto scanAndCountRequests = [&] {
        showing += testing::ProcessesShowing(secret.toUtf8());
        return RequestCount();
    };
    QTRY_COMPARE_WITH_TIMEOUT(scanAndCountRequests(), sends, Timeout);

    showing.removeDuplicates();
    QVERIFY2(showing.isEmpty(), qPrintable(showing.join(u'\n')));
    for (int i = 1; i <= sends; ++i) {
        VerifyRequest(Request(i), DefaultAppId, secret,
                      Body("Secret stays inside", "", "", "", "", ""));
    }
}

// Where the kernel shares the CPU between task groups (one for each session) before it looks at
// nice values, curl's lower priority counts only in the window's own group.
void SendPushEndToEndTest::curlRunsBehindTheWindow()
{
    if (!testing::CanInspectProcesses()) {
        QSKIP("this system does not let the test read other processes");
    }
    if (!testing::HasRoomBehindUs()) {
        QSKIP("the test runs at a lowered priority itself");
    }
    const auto program = Start();
    QVERIFY(program);
    TypeMessage(*program, QStringLiteral("Behind the window"));
    // Held in its handshake while we look.
    QVERIFY(server_->Pause());
    ClickSend(*program);
    QTRY_COMPARE_WITH_TIMEOUT(testing::CountCurls(curlHome_), 1, Timeout);
    const QStringList places = testing::CurlPlacesAgainstOurs(curlHome_);
    server_->Resume();

    QCOMPARE(places, QStringList{QStringLiteral(
                         "nice +10, same task group, same session, own process group")});
    QTRY_COMPARE_WITH_TIMEOUT(RequestCount(), 1, Timeout);
}

void SendPushEndToEndTest::largeBody_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed");
    QTest::addColumn<QByteArray>("sent");

    // Each field gets 32767 code units, the most a line edit takes by default.
    const QString chinese = QStringLiteral("http://") + QString(32760, QChar(0x4E2D));
    QByteArray chineseSent = "http://";
    for (int i = 0; i < 32760; ++i) {
        chineseSent += "\xE4\xB8\xAD";
    }
    QTest::addRow("URLs already complete") << chinese << chinese << chineseSent;
    const QString accented(32767, QChar(0xE9));
    QByteArray accentedSent = "http://";
    for (int i = 0; i < 32767; ++i) {
        accentedSent += "\xC3\xA9";
    }
    QTest::addRow("URLs completed at full length")
        << accented << QStringLiteral("http://") + accented << accentedSent;
}

void SendPushEndToEndTest::largeBody()
{
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    QFETCH(QByteArray, sent);

    const auto program = Start();
    QVERIFY(program);
    TypeMessage(*program, QStringLiteral("Big"));
    const std::pair<const char*, const char*> options[] = {
        {"CBOpenURL", "EditOpenURL"},
        {"CBOwnIcon", "EditOwnIcon"},
        {"CBPictureInNotification", "EditPictureInNotification"}};
    QList<QLineEdit*> fields;
    for (const auto& [box, field] : options) {
        auto* option = program->Find<QCheckBox>(box);
        auto* edit = program->Find<QLineEdit>(field);
        QVERIFY(option && edit);
        ClickCheckBox(option);
        QVERIFY(option->isChecked());
        edit->setText(typed); // typing this much would take minutes
        QCOMPARE(edit->text(), typed);
        fields.append(edit);
    }
    ClickSend(*program);
    for (const QLineEdit* field : fields) {
        QCOMPARE(field->text().size(), completed.size());
        QCOMPARE(field->text(), completed);
    }

    const QByteArray body = Body("Big", sent, "", sent, "", sent);
    QVERIFY(body.size() > 128 * 1024);
    QTRY_COMPARE_WITH_TIMEOUT(RequestCount(), 1, Timeout);
    VerifyRequest(Request(1), DefaultAppId, DefaultSecret, body);
}

void SendPushEndToEndTest::noZombiesAfterManySends()
{
    if (!testing::CanInspectProcesses()) {
        QSKIP("this system has no zombies to look for");
    }
    const int sends = 30;
    const auto program = Start();
    QVERIFY(program);
    TypeMessage(*program, QStringLiteral("Many"));
    for (int i = 0; i < sends; ++i) {
        ClickSend(*program);
    }
    // Once every request is in, every curl has done its work: a child of ours left unreaped
    // would stay a zombie from now on. A curl that ends just then is a zombie for a moment
    // before it is reaped, so the first look that finds none settles it (looking again after
    // the wait could catch such a moment).
    QTRY_COMPARE_WITH_TIMEOUT(RequestCount(), sends, 4 * Timeout);
    QStringList zombies = testing::OurZombies();
    bool noneLeft = zombies.isEmpty();
    const auto lookAgain = [&] {
        if (!noneLeft) {
            zombies = testing::OurZombies();
            noneLeft = zombies.isEmpty();
        }
        return noneLeft;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(lookAgain(), qPrintable(zombies.join(u' ')), Timeout);
}

void SendPushEndToEndTest::pushArrivesAfterProgramEnds()
{
    QVERIFY(WriteCredentials(programFolder_, DefaultAppId, DefaultSecret));
    // curl here writes its own output, so that any of it reaching the program would show.
    const QString curlHome = work_.filePath(QStringLiteral("talkative-curl-home"));
    QVERIFY(QDir().mkpath(curlHome));
    QVERIFY(WriteCurlHome(curlHome, "verbose\nwrite-out = \"status %{http_code}\\n\"\n"));
    const QString output = work_.filePath(QStringLiteral("program-output.txt"));
    const QString errors = work_.filePath(QStringLiteral("program-errors.txt"));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CURL_HOME"), curlHome);
    environment.insert(QStringLiteral("HOME"), curlHome);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // Files rather than pipes: they stay open to whatever inherits them after the program ends.
    child.setStandardOutputFile(output);
    child.setStandardErrorFile(errors);

    // With the server held still, the request can only be received once the program has ended;
    // where it cannot be held, the program still ends at once after pressing Send.
    const bool paused = server_->Pause();
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(SendAndQuitOption), programFolder_, QStringLiteral("Goodbye")});
    QVERIFY(child.waitForFinished(Timeout));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    if (paused) {
        server_->Resume();
    }

    QTRY_COMPARE_WITH_TIMEOUT(RequestCount(), 1, Timeout);
    VerifyRequest(Request(1), DefaultAppId, DefaultSecret, Body("Goodbye", "", "", "", "", ""));
    QTRY_COMPARE_WITH_TIMEOUT(testing::CountCurls(curlHome), 0, Timeout);
    QCOMPARE(WithoutQtNotices(FileContents(output)), QByteArray());
    QCOMPARE(WithoutQtNotices(FileContents(errors)), QByteArray());
}

} // namespace tellwisp

// QTEST_MAIN, after a look for the option that makes this executable act as the program.
int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], tellwisp::SendAndQuitOption) == 0) {
        return tellwisp::SendAndQuit(argc, argv);
    }
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    tellwisp::SendPushEndToEndTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "SendPushEndToEndTest.moc"
