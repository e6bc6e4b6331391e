// Where today's Windows has curl: in System32 (on every user's search path) since Windows 10
// 1803, or in the folder of curl's own installer. The start-up check and Send look curl up the
// same way: a window that opens can send, and the box comes only where Send would find nothing.
// (scripts/test-windows.sh does the same under Wine with curl.exe really in those places.)

#include "composer/Main.h"
#include "support/ComposerFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {
const QString InstallerFolder = QStringLiteral("C:\\Program Files (x86)\\cURL");
} // namespace

class CurlLookupTest : public QObject
{
    Q_OBJECT

private slots:
    void startupAndSendAgree_data();
    void startupAndSendAgree();
};

void CurlLookupTest::startupAndSendAgree_data()
{
    QTest::addColumn<bool>("onSearchPath");
    QTest::addColumn<bool>("installerFolder");
    QTest::addColumn<QString>("started"); // empty: the box, and no window

    QTest::addRow("only on the search path, as System32's") << true << false << "curl";
    QTest::addRow("only the installer's folder")
        << false << true << "C:\\Program Files (x86)\\cURL\\curl.exe";
    QTest::addRow("both: the search path's") << true << true << "curl";
    QTest::addRow("neither") << false << false << QString();
}

void CurlLookupTest::startupAndSendAgree()
{
    QFETCH(bool, onSearchPath);
    QFETCH(bool, installerFolder);
    QFETCH(QString, started);

    RecordingPlatform platform;
    platform.files.insert(CredentialsPath, WorkingCredentials);
    if (onSearchPath) {
        platform.executablesOnPath.insert(QStringLiteral("curl"));
    }
    if (installerFolder) {
        platform.directories.insert(InstallerFolder);
    }
    TFormMain form(platform);
    platform.Run(form);

    if (started.isEmpty()) {
        QCOMPARE(platform.calls, (QStringList{"ShowMessageBox", "Terminate", "Run"}));
        QCOMPARE(platform.messageBoxes.at(0).caption, QStringLiteral("cURL not installed"));
        return;
    }
    QVERIFY(platform.messageBoxes.isEmpty());
    QVERIFY(platform.mainWindowShown);
    auto* memo = Control<QPlainTextEdit>(form, "MemoNotificationText");
    memo->setPlainText(QStringLiteral("Hello"));
    Control<QPushButton>(form, "BtnSendPush")->click();
    QCOMPARE(platform.startedPrograms.size(), 1);
    QCOMPARE(platform.startedPrograms.at(0).name, started);
}

QTEST_MAIN(CurlLookupTest)
#include "CurlLookupTest_win.moc"
