// The start-up sequence: which boxes appear, in which order, what is started, and whether the
// window ever opens.

#include "app/TextEditor.h"
#include "composer/Main.h"
#include "support/ComposerFixture.h"
#include "support/ThisSystem.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {
// Message texts are compared whole, so the "\r" between their lines is part of what is checked.
const QString CurlMissingText =
    QStringLiteral("cURL is not installed properly.\rReinstall this application and try it again.");
const QString NotSetText = QStringLiteral("AppID and Secret values has default values.\r"
                                          "Do you want to edit INI file to enter correct values?");
// Eight bullets whatever the secret's length, so the label does not give the length away: the rows
// below expect the same for "xyz" and for "0".
const QString Mask(8, QChar(0x2022));
// What the program writes when the user agrees to edit a credentials file that does not exist.
const QByteArray UnsetFile("[Tellwisp Keys]\r\nAppID=0\r\nSecret=0\r\n");
} // namespace

// Each test sets up its own recording platform before it makes the form, because the form's
// constructor already runs the start-up checks: tests that never call Run still find the boxes and
// calls recorded.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void curlMissingShowsOnlyTheErrorBoxAndEnds();
    void credentialsNotSetAsksAndEnds_data();
    void credentialsNotSetAsksAndEnds();
    void yesOpensTheFirstEditorFound_data();
    void yesOpensTheFirstEditorFound();
    void yesCreatesAMissingFileFirst_data();
    void yesCreatesAMissingFileFirst();
    void noFileMadeIsReported();
    void credentialValues_data();
    void credentialValues();
    void readsTheFileInTheUserFolder();
    void startsReadyToType();
};

void StartupTest::curlMissingShowsOnlyTheErrorBoxAndEnds()
{
    RecordingPlatform platform; // no curl, and no credentials file either
    TFormMain form(platform);
    platform.Run(form);

    // The list is compared whole and in order, so a second box, a created file or a started
    // program would fail here. "Run" comes last: the program still reaches it after Terminate, and
    // the window must stay closed then.
    QCOMPARE(platform.calls, (QStringList{"ShowMessageBox", "Terminate", "Run"}));
    const RecordedMessageBox& box = platform.messageBoxes.at(0);
    QCOMPARE(box.text, CurlMissingText);
    QCOMPARE(box.caption, QStringLiteral("cURL not installed"));
    QCOMPARE(box.icon, MessageBoxIcon::Error);
    QCOMPARE(box.buttons, MessageBoxButtons::Ok);
    // The form owns the box although it is never shown itself.
    QCOMPARE(box.owner, &form);
    QVERIFY(!platform.mainWindowShown);
    QVERIFY(!form.isVisible());
    // The credentials were never read.
    QVERIFY(Control<QLabel>(form, "Label9")->text().isEmpty());
}

// Each row must bring the question. "Not set" covers more than a file with two zeros: a missing
// file, key or section reads as 0 too.
void StartupTest::credentialsNotSetAsksAndEnds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<MessageBoxResult>("answer");

    QTest::addRow("no file, answered No") << QByteArray() << false << MessageBoxResult::No;
    QTest::addRow("both values 0, answered No")
        << QByteArray("[Tellwisp Keys]\r\nAppID=0\r\nSecret=0\r\n") << true << MessageBoxResult::No;
    // Spaces and tabs around a value do not count, so " 0 " and "\t0" are both 0.
    QTest::addRow("values 0 with blanks around")
        << QByteArray("[Tellwisp Keys]\nAppID = 0 \nSecret=\t0\n") << true << MessageBoxResult::No;
    QTest::addRow("keys missing from the section")
        << QByteArray("[Tellwisp Keys]\nOther=1\n") << true << MessageBoxResult::No;
    // The 1 and 2 here belong to another section. If they were read, no question would come and
    // the label would show "1".
    QTest::addRow("values in another section")
        << QByteArray("[Keys]\nAppID=1\nSecret=2\n") << true << MessageBoxResult::No;
    QTest::addRow("no file, answered Yes") << QByteArray() << false << MessageBoxResult::Yes;
}

void StartupTest::credentialsNotSetAsksAndEnds()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, fileExists);
    QFETCH(MessageBoxResult, answer);

    RecordingPlatform platform;
    MarkCurlInstalled(platform);
    // The first case must be one that names an editor to start, since the Yes row expects
    // StartProgram and not OpenUrl.
    const EditorCase preferred = EditorCases().first();
    for (const QString& editor : preferred.installed) {
        platform.executablesOnPath.insert(editor);
    }
    if (fileExists) {
        platform.files.insert(CredentialsPath, file);
    }
    // The answer the recording platform gives to the question; it has to be set before the form is
    // made.
    platform.answers = {answer};
    TFormMain form(platform);
    platform.Run(form);

    QCOMPARE(platform.messageBoxes.size(), 1);
    const RecordedMessageBox& box = platform.messageBoxes.at(0);
    QCOMPARE(box.text, NotSetText);
    QCOMPARE(box.caption, QStringLiteral("Values not set"));
    QCOMPARE(box.icon, MessageBoxIcon::Question);
    QCOMPARE(box.buttons, MessageBoxButtons::YesNo);
    if (answer == MessageBoxResult::Yes) {
        // On Yes the file is created before the editor starts, and the program ends all the same:
        // the new values are for its next start.
        QCOMPARE(platform.calls, (QStringList{"ShowMessageBox", "CreatePrivateFile", "StartProgram",
                                              "Terminate", "Run"}));
        QCOMPARE(platform.startedPrograms.at(0).arguments,
                 QStringList{fileExists ? CredentialsPath : NewCredentialsPath()});
    } else {
        // On No nothing is created or started.
        QCOMPARE(platform.calls, (QStringList{"ShowMessageBox", "Terminate", "Run"}));
    }
    QVERIFY(!platform.mainWindowShown);
    // The values were read before the question: the window holds them.
    QCOMPARE(Control<QLabel>(form, "Label9")->text(), QStringLiteral("0"));
}

void StartupTest::yesOpensTheFirstEditorFound_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expectedProgram");

    for (const EditorCase& editors : EditorCases()) {
        // The name goes through "%s" because addRow takes a format string; a percent sign in a
        // name would otherwise be read as a format.
        QTest::addRow("%s", editors.name) << editors.installed << editors.expected;
    }
}

void StartupTest::yesOpensTheFirstEditorFound()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, expectedProgram);

    RecordingPlatform platform;
    MarkCurlInstalled(platform);
    for (const QString& editor : installed) {
        platform.executablesOnPath.insert(editor);
    }
    platform.answers = {MessageBoxResult::Yes};
    // Run is not called in this test, so the list of calls below ends with "Terminate" and has no
    // "Run".
    TFormMain form(platform);

    // An empty program stands for a case where no editor is found and the desktop's opener is
    // asked instead.
    if (expectedProgram.isEmpty()) {
        // The desktop's opener refuses a missing file: the file is created before it is asked.
        QCOMPARE(platform.calls,
                 (QStringList{"ShowMessageBox", "CreatePrivateFile", "OpenUrl", "Terminate"}));
        QCOMPARE(platform.createdFiles.size(), 1);
        QCOMPARE(platform.createdFiles.at(0).path, NewCredentialsPath());
        QCOMPARE(platform.createdFiles.at(0).content, UnsetFile);
        // The file is there with the same content that was asked for, so the opener has something
        // to open.
        QCOMPARE(platform.files.value(NewCredentialsPath()), UnsetFile);
        QVERIFY(platform.startedPrograms.isEmpty());
        QCOMPARE(platform.openedUrls.size(), 1);
        QCOMPARE(platform.openedUrls.at(0).url, NewCredentialsUrl());
        QCOMPARE(platform.openedUrls.at(0).show, ShowCommand::Normal);
        QCOMPARE(platform.openedUrls.at(0).owner, &form);
    } else {
        QCOMPARE(platform.startedPrograms.size(), 1);
        QCOMPARE(platform.startedPrograms.at(0).name, expectedProgram);
        // What the user asked to see runs at the program's own priority, not behind it.
        QCOMPARE(platform.startedPrograms.at(0).priority, ProgramPriority::Ours);
        // The path is the one argument, as its own list entry, so blanks in it need no quoting.
        QCOMPARE(platform.startedPrograms.at(0).arguments, QStringList{NewCredentialsPath()});
        QVERIFY(platform.startedPrograms.at(0).input.standardInput.isEmpty());
    }
    // Both ways end the program, whether an editor or the opener got the file.
    QVERIFY(platform.terminated);
}

// The creation is asked for in every row, and the rows differ in what it finds: a missing file
// gets the unset content, an existing one keeps its bytes, comment and LF line ends included.
void StartupTest::yesCreatesAMissingFileFirst_data()
{
    QTest::addColumn<QString>("existingFile");
    QTest::addColumn<QString>("path"); // of the file created and edited
    QTest::addColumn<QByteArray>("fileAfter");

    // A file holding both values 0 as the user wrote them, with LF line ends and a comment.
    const QByteArray userFile("; keys\n[Tellwisp Keys]\nAppID=0\nSecret=0\n");
    QTest::addRow("missing: created where the program keeps it")
        << QString() << NewCredentialsPath() << UnsetFile;
    // An existing file beside the executable is edited where it is; no second one appears in the
    // user's folder.
    QTest::addRow("beside the executable: left as it is")
        << CredentialsPath << CredentialsPath << userFile;
    // Without such a folder the credentials file has no second place to be, so the row is left
    // out.
    if (HasUserCredentialsFolder()) {
        QTest::addRow("in the user's folder: left as it is")
            << NewCredentialsPath() << NewCredentialsPath() << userFile;
    }
}

// The editor is started on the file after the attempt to create it.
void StartupTest::yesCreatesAMissingFileFirst()
{
    QFETCH(QString, existingFile);
    QFETCH(QString, path);
    QFETCH(QByteArray, fileAfter);

    RecordingPlatform platform;
    MarkCurlInstalled(platform);
    // With a known editor on the search path the file goes to StartProgram, not to the opener.
    platform.executablesOnPath.insert(KnownEditor());
    // The same bytes as in the data function, which expects them back in `fileAfter`: change both
    // together.
    const QByteArray userFile("; keys\n[Tellwisp Keys]\nAppID=0\nSecret=0\n");
    if (!existingFile.isEmpty()) {
        platform.files.insert(existingFile, userFile);
    }
    platform.answers = {MessageBoxResult::Yes};
    TFormMain form(platform);

    QCOMPARE(platform.calls,
             (QStringList{"ShowMessageBox", "CreatePrivateFile", "StartProgram", "Terminate"}));
    // The attempt is recorded for an existing file as well, and must name that file's own path.
    QCOMPARE(platform.createdFiles.at(0).path, path);
    QCOMPARE(platform.files.value(path), fileAfter);
    QCOMPARE(platform.startedPrograms.at(0).name, KnownEditor());
    QCOMPARE(platform.startedPrograms.at(0).arguments, QStringList{path});
}

// An editor on a file that could not be made could not save it either: the user is told where
// it was tried, and no editor starts.
void StartupTest::noFileMadeIsReported()
{
    RecordingPlatform platform;
    MarkCurlInstalled(platform);
    platform.executablesOnPath.insert(KnownEditor());
    // The attempt is still made and recorded, but it fails.
    platform.filesCanBeCreated = false;
    platform.answers = {MessageBoxResult::Yes};
    TFormMain form(platform);
    platform.Run(form);

    // The second box comes after the failed attempt and before the program ends.
    QCOMPARE(platform.calls, (QStringList{"ShowMessageBox", "CreatePrivateFile", "ShowMessageBox",
                                          "Terminate", "Run"}));
    // Box 0 is the question answered Yes; box 1 is the report.
    const RecordedMessageBox& box = platform.messageBoxes.at(1);
    QCOMPARE(box.text, "INI file could not be created:\r" + NewCredentialsPath() +
                           "\rCreate it with correct AppID and Secret values and try it again.");
    QCOMPARE(box.caption, QStringLiteral("INI file not created"));
    QCOMPARE(box.icon, MessageBoxIcon::Error);
    QCOMPARE(box.buttons, MessageBoxButtons::Ok);
    QCOMPARE(box.owner, &form);
    QVERIFY(platform.startedPrograms.isEmpty());
    // The opener is not tried in the editor's place either.
    QVERIFY(platform.openedUrls.isEmpty());
    QVERIFY(!platform.mainWindowShown);
}

// Rows where start-up must go through without a question. That takes one value other than 0, in
// either key.
void StartupTest::credentialValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("appId");
    QTest::addColumn<QString>("secretLabel");

    QTest::addRow("both set") << QByteArray("[Tellwisp Keys]\nAppID=abc\nSecret=xyz\n") << "abc"
                              << Mask;
    QTest::addRow("App ID 0 with another secret")
        << QByteArray("[Tellwisp Keys]\nAppID=0\nSecret=xyz\n") << "0" << Mask;
    QTest::addRow("secret 0 with another App ID")
        << QByteArray("[Tellwisp Keys]\nAppID=abc\nSecret=0\n") << "abc" << Mask;
    // Values are compared as text. Read as numbers, 00 and 0 would both be the default and the
    // question would appear.
    QTest::addRow("App ID 00 is not the default")
        << QByteArray("[Tellwisp Keys]\nAppID=00\nSecret=0\n") << "00" << Mask;
    // Section and key names match in any letter case.
    QTest::addRow("other letter cases")
        << QByteArray("[TELLWISP keys]\nappid=abc\nSECRET=xyz\n") << "abc" << Mask;
    // An empty secret is not the value 0, so the window opens; the label stays empty because there
    // is nothing to mask.
    QTest::addRow("empty secret shows no mask")
        << QByteArray("[Tellwisp Keys]\nAppID=abc\nSecret=\n") << "abc" << QString();
}

void StartupTest::credentialValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, appId);
    QFETCH(QString, secretLabel);

    // The fixture takes the file's content and holds both the platform and the form, so it must
    // outlive the reference taken below.
    ComposerWindow window(file);
    window.Run();
    TFormMain& form = window.form;

    QVERIFY(window.platform.messageBoxes.isEmpty());
    QVERIFY(window.platform.mainWindowShown);
    QCOMPARE(Control<QLabel>(form, "Label9")->text(), appId);
    QCOMPARE(Control<QLabel>(form, "Label10")->text(), secretLabel);
}

void StartupTest::readsTheFileInTheUserFolder()
{
    if (!HasUserCredentialsFolder()) {
        QSKIP("the credentials file is only ever beside the executable here");
    }
    RecordingPlatform platform;
    MarkCurlInstalled(platform);
    // Nothing lies beside the executable in this test, so "abc" in the label can only come from
    // the user's folder.
    platform.files.insert(NewCredentialsPath(), "[Tellwisp Keys]\nAppID=abc\nSecret=xyz\n");
    TFormMain form(platform);
    platform.Run(form);

    QVERIFY(platform.messageBoxes.isEmpty());
    QVERIFY(platform.mainWindowShown);
    QCOMPARE(Control<QLabel>(form, "Label9")->text(), QStringLiteral("abc"));
}

void StartupTest::startsReadyToType()
{
    ComposerWindow window;
    // QApplication::focusWidget() gives null while no window of the program is active, so the
    // focus check below has to wait for this.
    QVERIFY(window.RunUntilActive());
    TFormMain& form = window.form;

    QCOMPARE(form.windowTitle(), QStringLiteral("Tellwisp Sender 1.2"));
    QCOMPARE(QApplication::focusWidget(), Control<QPlainTextEdit>(form, "MemoNotificationText"));
    // The memo is still empty, and there is nothing to send.
    QVERIFY(!Control<QPushButton>(form, "BtnSendPush")->isEnabled());
    // The room left in the empty memo, which is its whole limit.
    QCOMPARE(Control<QLabel>(form, "Label2")->text(), QStringLiteral("107"));
    QCOMPARE(Control<QLabel>(form, "Label4")->text(), QStringLiteral("555"));
    // isHidden tells that the label itself is hidden, even though its text is already set;
    // isVisible would also be false because of a hidden parent.
    QVERIFY(Control<QLabel>(form, "Label4")->isHidden());
    QVERIFY(Control<QLabel>(form, "Label5")->isHidden());
}

// Makes the QApplication that the form's widgets need, then runs the private slots in the order
// they are declared.
QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
