// Where the program keeps the credentials file on Windows: beside the executable first; where
// that folder cannot take a new file (a portable folder under Program Files), in the user's own
// folder, %APPDATA%\Tellwisp Sender, which later starts then read.

#include "composer/Main.h"
#include "credentials/CredentialsFile.h"
#include "support/ComposerFixture.h"

#include <QLabel>
#include <QTest>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {
// Ends with a separator, so Beside can be made by plain joining. It must stay above Beside, as
// constants in one file are initialised in order.
const QString ProgramFolder = QStringLiteral("C:\\Program Files\\Tellwisp Sender\\");
const QString Beside = ProgramFolder + QLatin1String("TellwispSender.ini");
const QString AppData = QStringLiteral("C:\\Users\\ann\\AppData\\Roaming");
// Written out in full instead of being built from AppData, so a change to that folder has to be
// made here too.
const QString InAppData =
    QStringLiteral("C:\\Users\\ann\\AppData\\Roaming\\Tellwisp Sender\\TellwispSender.ini");
// What a newly made file must hold. It is compared byte for byte, so the \r\n line ends count.
const QByteArray UnsetFile("[Tellwisp Keys]\r\nAppID=0\r\nSecret=0\r\n");
const QByteArray FilledIn("[Tellwisp Keys]\r\nAppID=app-1\r\nSecret=s3cr3t\r\n");
} // namespace

// The first test checks only which path is chosen for a given set of existing files and APPDATA.
// The other two build the main form on a recording platform that answers Yes, then check which
// files were tried, what was opened and what the user was told. The last one carries one platform
// through two starts, so the file made in the first is the one read in the second.
class CredentialsFilePathTest : public QObject
{
    Q_OBJECT

private slots:
    void chosenPath_data();
    void chosenPath();
    void yesMakesAFileWhereItCan_data();
    void yesMakesAFileWhereItCan();
    void laterStartsReadTheUsersFile();
};

void CredentialsFilePathTest::chosenPath_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("appData");
    QTest::addColumn<QString>("expected");

    QTest::addRow("none: beside the executable") << QStringList() << AppData << Beside;
    QTest::addRow("beside it") << QStringList{Beside} << AppData << Beside;
    QTest::addRow("in the user's folder") << QStringList{InAppData} << AppData << InAppData;
    QTest::addRow("both: the one beside it") << QStringList{Beside, InAppData} << AppData << Beside;
    // The value now ends in a backslash, yet the expected path has a single one before "Tellwisp
    // Sender".
    QTest::addRow("APPDATA with a trailing separator")
        << QStringList{InAppData} << AppData + u'\\' << InAppData;
    // The result must come back with backslashes throughout, whatever separators APPDATA used.
    QTest::addRow("APPDATA with forward slashes")
        << QStringList{InAppData} << QStringLiteral("C:/Users/ann/AppData/Roaming") << InAppData;
    // A null string leaves the variable out of the environment. The file in the user's folder
    // exists but can no longer be located, so the choice falls back to the executable's folder.
    QTest::addRow("APPDATA unset") << QStringList{InAppData} << QString() << Beside;
    // A file does exist at the relative path, so this row fails if the relative value is used at
    // all, not just when a file is missing.
    QTest::addRow("APPDATA relative is ignored")
        << QStringList{QStringLiteral("Roaming\\Tellwisp Sender\\TellwispSender.ini")}
        << QStringLiteral("Roaming") << Beside;
}

void CredentialsFilePathTest::chosenPath()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, appData);
    QFETCH(QString, expected);

    RecordingPlatform platform;
    platform.executableFolder = ProgramFolder;
    // Tests for null, not empty, so that a row could still set APPDATA to an empty value.
    if (!appData.isNull()) {
        platform.environment.insert(QStringLiteral("APPDATA"), appData);
    }
    for (const QString& path : existing) {
        platform.files.insert(path, FilledIn);
    }
    QCOMPARE(CredentialsFilePath(platform), expected);
}

void CredentialsFilePathTest::yesMakesAFileWhereItCan_data()
{
    QTest::addColumn<QStringList>("readOnly");
    QTest::addColumn<QString>("appData");
    QTest::addColumn<QString>("opened"); // empty: none made, the user is told
    QTest::addColumn<QStringList>("tried");

    QTest::addRow("the program's folder writable: beside it")
        << QStringList() << AppData << Beside << QStringList{Beside};
    // The order in the last column matters: beside the executable is tried first and fails, then
    // the user's folder.
    QTest::addRow("the program's folder read-only: the user's folder")
        << QStringList{ProgramFolder} << AppData << InAppData << (QStringList{Beside, InAppData});
    QTest::addRow("both read-only: none") << (QStringList{ProgramFolder, AppData}) << AppData
                                          << QString() << (QStringList{Beside, InAppData});
    // Without APPDATA there is no second place to go, so a single path is tried.
    QTest::addRow("read-only and no APPDATA: none")
        << QStringList{ProgramFolder} << QString() << QString() << QStringList{Beside};
}

void CredentialsFilePathTest::yesMakesAFileWhereItCan()
{
    QFETCH(QStringList, readOnly);
    QFETCH(QString, appData);
    QFETCH(QString, opened);
    QFETCH(QStringList, tried);

    RecordingPlatform platform;
    MarkCurlInstalled(platform);
    platform.executablesOnPath.insert(QStringLiteral("notepad.exe"));
    platform.executableFolder = ProgramFolder;
    platform.readOnlyFolders = readOnly;
    if (!appData.isNull()) {
        platform.environment.insert(QStringLiteral("APPDATA"), appData);
    }
    // Has to be set before the form is built, because the constructor alone can already ask and
    // make the file, as laterStartsReadTheUsersFile shows.
    platform.answers = {MessageBoxResult::Yes};
    TFormMain form(platform);
    platform.Run(form);

    QStringList triedPaths;
    // Failed attempts are recorded too: with both folders read-only two paths are listed though no
    // file was made. Each attempt must carry the same unset content.
    for (const RecordedFile& file : platform.createdFiles) {
        triedPaths << file.path;
        QCOMPARE(file.content, UnsetFile);
    }
    QCOMPARE(triedPaths, tried);
    // Holds for every row: whether or not a file could be made, this start ends without the main
    // window.
    QVERIFY(!platform.mainWindowShown);
    if (opened.isEmpty()) {
        QVERIFY(platform.startedPrograms.isEmpty());
        // The first box is the question answered with Yes, the second reports the failure. The
        // size check returns from the test on a mismatch, which keeps at(1) within range.
        QCOMPARE(platform.messageBoxes.size(), 2);
        QCOMPARE(platform.messageBoxes.at(1).caption, QStringLiteral("INI file not created"));
        for (const QString& path : tried) {
            // The carriage returns on both sides require each tried path to stand on a line of its
            // own; on failure the whole text is printed.
            QVERIFY2(platform.messageBoxes.at(1).text.contains(u'\r' + path + u'\r'),
                     qPrintable(platform.messageBoxes.at(1).text));
        }
        return;
    }
    QCOMPARE(platform.files.value(opened), UnsetFile);
    QCOMPARE(platform.startedPrograms.size(), 1);
    // The path is passed as one argument, so the spaces in "Program Files" and "Tellwisp Sender"
    // do not split it.
    QCOMPARE(platform.startedPrograms.at(0).arguments, QStringList{opened});
}

// The user fills in the file made in their folder; the next start reads it there and opens the
// window, and never makes another beside the executable.
void CredentialsFilePathTest::laterStartsReadTheUsersFile()
{
    RecordingPlatform platform;
    MarkCurlInstalled(platform);
    platform.executablesOnPath.insert(QStringLiteral("notepad.exe"));
    platform.executableFolder = ProgramFolder;
    platform.readOnlyFolders = {ProgramFolder};
    platform.environment.insert(QStringLiteral("APPDATA"), AppData);
    platform.answers = {MessageBoxResult::Yes};
    {
        // Building the form is enough to make the file; Run is not called. The inner block
        // destroys this form before the second start begins.
        TFormMain first(platform);
    }
    QCOMPARE(platform.files.value(InAppData), UnsetFile);

    platform.files.insert(InAppData, FilledIn);
    // The platform is reused, with its files, read-only folder and APPDATA kept as they would be
    // between starts. The records of the first start are cleared so the checks below see only the
    // second, and the terminated flag is reset for the new run.
    platform.createdFiles.clear();
    platform.messageBoxes.clear();
    platform.terminated = false;
    TFormMain form(platform);
    platform.Run(form);

    QVERIFY(platform.messageBoxes.isEmpty());
    QVERIFY(platform.createdFiles.isEmpty());
    QVERIFY(platform.mainWindowShown);
    // The label shows the AppID from FilledIn, which exists only in the user's folder, so this
    // proves that file was read.
    QCOMPARE(Control<QLabel>(form, "Label9")->text(), QStringLiteral("app-1"));
}

// The forms contain widgets such as QLabel, which need the QApplication this macro creates.
QTEST_MAIN(CredentialsFilePathTest)
#include "CredentialsFilePathTest_win.moc"
