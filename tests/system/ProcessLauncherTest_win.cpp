// Starts a real program through LaunchDetached: tellwisp-input-recorder, which writes the
// arguments and the inputs it received into files of a temporary folder, since its own output
// goes to the null device.

#include "platform/DesktopPlatform.h"
#include "platform/ProcessLauncher.h"
#include "platform/WindowsApi.h"
#include "support/FileContents.h"
#include "support/ThisSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstring>
#include <memory>

Q_DECLARE_METATYPE(tellwisp::ProgramPriority)

namespace tellwisp {

using testing::FileContents;

namespace {

constexpr int Timeout = 20000;
// Makes the test executable start the recorder and end at once (see main below).
constexpr char LaunchAndExitOption[] = "--launch-and-exit";

// Every byte value, repeated up to `size` bytes.
QByteArray EveryByteValue(qsizetype size)
{
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(i % 251);
    return data;
}

QString Recorder()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/tellwisp-input-recorder.exe");
}

bool Touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// What curl is given: the secret header on standard input, the body through the named pipe
// that the launch appends to the "@" argument.
ProgramInput CurlLikeInput()
{
    ProgramInput input{"x-tellwisp-secret:s\n", "{\"msg\":\"hello\"}"};
    input.extraInputArgument = 1;
    return input;
}

// Starts the recorder as curl is started, with its files at `out`.
bool LaunchRecorder(const QString& out)
{
    return LaunchDetached(Recorder(), {out, QStringLiteral("@")}, CurlLikeInput(),
                          ProgramPriority::Background);
}

// A handle to wait for the recorder whose files are at `out` to end, once it has started; null
// when it has ended already.
HANDLE RecorderProcess(const QString& out)
{
    const DWORD pid = FileContents(out + QLatin1String(".pid")).toULong();
    return pid ? OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr;
}

bool HasEnded(HANDLE process)
{
    return !process || WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

} // namespace

class ProcessLauncherTest : public QObject
{
    Q_OBJECT

private slots:
    // A fresh folder for every row: each looks for files of the same names.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void inputsArriveWhole_data()
    {
        QTest::addColumn<QByteArray>("standardInput");
        QTest::addColumn<QByteArray>("extraInput");
        QTest::addRow("small") << QByteArray("x-tellwisp-secret:s\n") << QByteArray("{}");
        QTest::addRow("300 KB body")
            << QByteArray("x-tellwisp-secret:s\n") << EveryByteValue(300 * 1000);
        QTest::addRow("both 5 MiB") << EveryByteValue(5 << 20) << EveryByteValue((5 << 20) + 7);
        // Named, so there must be something to open, even with nothing in it.
        QTest::addRow("empty body") << QByteArray("line\n") << QByteArray();
    }

    // The extra input comes through a named pipe whose name the launch appends to the argument.
    void inputsArriveWhole()
    {
        QFETCH(QByteArray, standardInput);
        QFETCH(QByteArray, extraInput);
        const QString out = folder_->filePath(QStringLiteral("done"));
        ProgramInput input{standardInput, extraInput};
        input.extraInputArgument = 1;

        QVERIFY(
            LaunchDetached(Recorder(), {out, QStringLiteral("@")}, input, ProgramPriority::Ours));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        const QByteArray argument = FileContents(out + ".args");
        QVERIFY2(argument.startsWith("@\\\\.\\pipe\\tellwisp-"), argument.constData());
        QCOMPARE(FileContents(out + ".3").size(), extraInput.size());
        QCOMPARE(FileContents(out + ".3"), extraInput);
        QCOMPARE(FileContents(out + ".0"), standardInput);
    }

    void everyStartHasItsOwnPipe()
    {
        QStringList names;
        for (const char* data : {"first", "second"}) {
            const QString out = folder_->filePath(QLatin1String(data));
            ProgramInput input{{}, data};
            input.extraInputArgument = 1;
            QVERIFY(LaunchDetached(Recorder(), {out, QStringLiteral("@")}, input,
                                   ProgramPriority::Ours));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
            QCOMPARE(FileContents(out + ".3"), QByteArray(data));
            names << QString::fromUtf8(FileContents(out + ".args"));
        }
        QVERIFY(names[0] != names[1]);
    }

    void argumentsArriveUnchanged_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("blanks and quotes")
            << QStringList{"two words", "say \"hi\"", "\"", "tab\there"};
        QTest::addRow("backslashes") << QStringList{"C:\\dir\\", "a\\\\\"b", "\\\\", "end\\"};
        QTest::addRow("empty") << QStringList{"", "x", ""};
        QTest::addRow("beyond ASCII") << QStringList{"caf\u00E9", "\u4E2D\u6587", "\U0001F389"};
    }

    void argumentsArriveUnchanged()
    {
        QFETCH(QStringList, arguments);
        const QString out = folder_->filePath(QStringLiteral("done"));

        QVERIFY(
            LaunchDetached(Recorder(), QStringList{out} + arguments, {}, ProgramPriority::Ours));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        QByteArray expected;
        for (const QString& argument : arguments)
            expected += argument.toUtf8() + '\n';
        QCOMPARE(FileContents(out + ".args"), expected);
    }

    // The class is given at creation, so the program never runs a moment at ours first.
    void programRunsAtItsPriority_data()
    {
        QTest::addColumn<ProgramPriority>("priority");
        QTest::addColumn<QByteArray>("priorityClass");
        QTest::addRow("curl, below ours") << ProgramPriority::Background << QByteArray("4000");
        QTest::addRow("what the user asked to see, at ours")
            << ProgramPriority::Ours << QByteArray("20");
    }

    void programRunsAtItsPriority()
    {
        QFETCH(ProgramPriority, priority);
        QFETCH(QByteArray, priorityClass);
        if (GetPriorityClass(GetCurrentProcess()) != NORMAL_PRIORITY_CLASS)
            QSKIP("the test does not run at the normal priority class itself");
        const QString out = folder_->filePath(QStringLiteral("done"));

        QVERIFY(LaunchDetached(Recorder(), {out}, {}, priority));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        QCOMPARE(FileContents(out + QLatin1String(".priority")), priorityClass);
    }

    void extraInputWithoutItsArgumentIsRefused_data()
    {
        QTest::addColumn<qsizetype>("argument");
        QTest::addRow("no argument names it") << qsizetype(-1);
        QTest::addRow("past the last argument") << qsizetype(1);
    }

    void extraInputWithoutItsArgumentIsRefused()
    {
        QFETCH(qsizetype, argument);
        const QString out = folder_->filePath(QStringLiteral("done"));
        ProgramInput input{{}, "unreachable"};
        input.extraInputArgument = argument;

        QVERIFY(!LaunchDetached(Recorder(), {out}, input, ProgramPriority::Ours));
    }

    // Package managers put a shim curl.exe on the path that starts the real one and waits: the
    // program the shim starts is served the input, as the program itself would be.
    void programStartedByTheProgramGetsTheInput()
    {
        const QString out = folder_->filePath(QStringLiteral("done"));
        const QString shim = testing::MakeShim(folder_->path(), QStringLiteral("curl"), Recorder());
        QVERIFY(!shim.isEmpty());

        QVERIFY(LaunchDetached(shim, {out, QStringLiteral("@")}, CurlLikeInput(),
                               ProgramPriority::Background));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        QCOMPARE(FileContents(out + QLatin1String(".3")), CurlLikeInput().extraInput);
        QCOMPARE(FileContents(out + QLatin1String(".0")), CurlLikeInput().standardInput);
    }

    // Another program of this user that opens the pipe before the program does gets nothing,
    // and the program, which would find the pipe taken and go on without its input (curl would
    // send an empty request), is ended first.
    void otherClientFirstEndsTheProgram()
    {
        const QString out = folder_->filePath(QStringLiteral("done"));
        const QString hold = out + QLatin1String(".hold");
        QVERIFY(Touch(hold));
        const auto release = qScopeGuard([&] { QFile::remove(hold); });

        QVERIFY(LaunchRecorder(out));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out + QLatin1String(".pid")), Timeout);
        const HANDLE program = RecorderProcess(out);
        const auto closeProgram = qScopeGuard([&] {
            if (program)
                CloseHandle(program);
        });
        const QString argument = QString::fromUtf8(FileContents(out + QLatin1String(".args")));
        QVERIFY2(argument.startsWith(QLatin1String("@\\\\.\\pipe\\")), qPrintable(argument));
        const std::wstring pipeName = argument.section(u'\n', 0, 0).mid(1).toStdWString();
        const HANDLE other =
            CreateFileW(pipeName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(other != INVALID_HANDLE_VALUE);
        QByteArray received;
        char buffer[256];
        DWORD read = 0;
        while (::ReadFile(other, buffer, sizeof(buffer), &read, nullptr) && read > 0)
            received.append(buffer, read);
        CloseHandle(other);
        QCOMPARE(received, QByteArray());
        QTRY_VERIFY_WITH_TIMEOUT(HasEnded(program), Timeout);
        QVERIFY(QFile::remove(hold));
        QVERIFY(!QFile::exists(out));
    }

    // A program that has not taken its input when we end is ended with us: nobody is left to
    // serve the pipe, and it would go on without its input.
    void programWithoutItsInputEndsWithUs()
    {
        const QString out = folder_->filePath(QStringLiteral("done"));
        const QString hold = out + QLatin1String(".hold");
        QVERIFY(Touch(hold));
        const auto release = qScopeGuard([&] { QFile::remove(hold); });

        QProcess launcher;
        launcher.start(QCoreApplication::applicationFilePath(),
                       {QLatin1String(LaunchAndExitOption), out});
        QVERIFY(launcher.waitForFinished(Timeout));
        QCOMPARE(launcher.exitCode(), 0);

        const HANDLE program = RecorderProcess(out);
        const auto closeProgram = qScopeGuard([&] {
            if (program)
                CloseHandle(program);
        });
        QTRY_VERIFY_WITH_TIMEOUT(HasEnded(program), Timeout);
        QVERIFY(QFile::remove(hold));
        QVERIFY(!QFile::exists(out));
    }

    // Through PATHEXT "curl" also names curl.bat and curl.cmd, which would run through cmd.exe,
    // where & | ^ % in an argument are interpreted: only curl.exe is looked up and started.
    void batchFileIsNeverStarted()
    {
        QDir folder(folder_->path());
        QVERIFY(folder.mkdir(QStringLiteral("decoy")) && folder.mkdir(QStringLiteral("real")));
        const QString marker = folder.filePath(QStringLiteral("batch file ran"));
        const QString decoy = folder.filePath(QStringLiteral("decoy/curl.cmd"));
        const QString real = folder.filePath(QStringLiteral("real/curl.exe"));
        QFile batch(decoy);
        QVERIFY(batch.open(QIODevice::WriteOnly));
        batch.write("@echo ran> \"" + QDir::toNativeSeparators(marker).toLocal8Bit() + "\"\r\n");
        batch.close();
        QVERIFY(QFile::copy(Recorder(), real));
        const QByteArray path = qgetenv("PATH");
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
        qputenv(
            "PATH",
            QDir::toNativeSeparators(folder.filePath(QStringLiteral("decoy"))).toLocal8Bit() + ';' +
                QDir::toNativeSeparators(folder.filePath(QStringLiteral("real"))).toLocal8Bit() +
                ';' + path);
        const QString out = folder.filePath(QStringLiteral("done"));

        QCOMPARE(QFileInfo(FindProgram(QStringLiteral("curl"))).canonicalFilePath(),
                 QFileInfo(real).canonicalFilePath());
        QVERIFY(!LaunchDetached(decoy, {out}, {}, ProgramPriority::Background));
        DesktopPlatform platform;
        QVERIFY(platform.StartProgram(QStringLiteral("curl"), {out, QStringLiteral("@")},
                                      ProgramPriority::Background, CurlLikeInput()));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        QCOMPARE(FileContents(out + QLatin1String(".3")), CurlLikeInput().extraInput);
        QVERIFY(!QFile::exists(marker));
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

// Starts the recorder with its files at `out` and ends without waiting for anything.
int LaunchAndExit(const QString& out)
{
    if (!LaunchRecorder(out))
        return 1;
    // Once the recorder runs: it holds before it opens its input.
    for (int i = 0; i < 1000 && !QFile::exists(out + QLatin1String(".pid")); ++i)
        QThread::msleep(20);
    return 0;
}

} // namespace tellwisp

// QTEST_GUILESS_MAIN, after a look for the option that makes this executable start the
// recorder and end.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], tellwisp::LaunchAndExitOption) == 0)
        return tellwisp::LaunchAndExit(QString::fromLocal8Bit(argv[2]));
    tellwisp::ProcessLauncherTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "ProcessLauncherTest_win.moc"
