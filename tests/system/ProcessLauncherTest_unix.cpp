// Starts real programs through LaunchDetached. The launched program is /bin/sh running a small
// script that reports what it received into files of a temporary folder, since its own output
// goes to the null device.

#include "platform/ProcessLauncher.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/socket.h>
#include <unistd.h>

Q_DECLARE_METATYPE(tellwisp::ProgramPriority)
Q_DECLARE_METATYPE(tellwisp::ProgramInput)

namespace tellwisp {

using testing::FileContents;

namespace {

// An upper bound only: on a machine busy with other work a start can take many seconds.
constexpr int Timeout = 60000;
const QString Shell = QStringLiteral("/bin/sh");

bool Launch(const QString& path, const QStringList& arguments, const ProgramInput& input,
            ProgramPriority priority = ProgramPriority::Ours, PendingInputs* pending = nullptr)
{
    return LaunchDetached(path, arguments, input, priority, pending);
}

// Arguments that make /bin/sh run `script` with $1, $2, ... = `parameters`.
QStringList ShellScript(const QString& script, const QStringList& parameters = {})
{
    return QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + parameters;
}

// Fields of /proc/<pid>/stat, counted from the one after the name.
constexpr int ParentField = 1;
constexpr int GroupField = 2;
constexpr int SessionField = 3;
constexpr int NiceField = 16;
constexpr int PolicyField = 38;

// The fields of /proc/<pid>/stat after "pid (name) ", which may hold blanks and parentheses.
QList<QByteArray> StatFields(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// Processes whose stat `field` equals `value`. Zombies count only when asked for: those of
// processes we no longer parent are for init to reap, whenever it gets to it.
int CountProcesses(int field, qint64 value, bool zombiesToo)
{
    int count = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        if (!entry.front().isDigit()) // "self", "net", ...
            continue;
        const QList<QByteArray> fields = StatFields(entry);
        if (fields.size() > field && fields[field].toLongLong() == value &&
            (zombiesToo || fields[0] != "Z"))
            ++count;
    }
    return count;
}

// Our children of any state: a zombie among them is ours to reap.
int OurChildren()
{
    return CountProcesses(ParentField, ::getpid(), true);
}

// Processes still running in process group `group`.
int RunningInGroup(qint64 group)
{
    return CountProcesses(GroupField, group, false);
}

// The automatic task group the kernel put a process in, as /proc/<pid>/autogroup names it
// ("/autogroup-42 nice 0"); empty where the kernel has none.
QByteArray Autogroup(const QString& pid)
{
    QFile file(QStringLiteral("/proc/%1/autogroup").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Reports its pid into $1, then waits for $2 to exist (or 10 s) without reading its input.
const QString WaitingScript =
    "echo $$ > \"$1.part\" && mv \"$1.part\" \"$1\"; i=0; while [ ! -e \"$2\" ] && [ $i -lt "
    "200 ]; do sleep 0.05; i=$((i+1)); done";

bool Touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// Every byte value in every position modulo 256, and no repeating 256-byte run; 1 MiB unless
// asked for more.
QByteArray EveryByteValue(int size = 1 << 20)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i + i / 256) & 0xff);
    return bytes;
}

} // namespace

class ProcessLauncherTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;

    QString Path(const QString& name) const { return dir_->filePath(name); }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void argumentsArriveExactly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("none") << QStringList{};
        QTest::addRow("plain") << QStringList{"POST", "https://example.com/push"};
        QTest::addRow("blanks") << QStringList{"two words", " lead", "trail ", "tab\there"};
        QTest::addRow("quotes") << QStringList{"'single'", "\"double\"", "it's", "\"", "'"};
        QTest::addRow("shell syntax") << QStringList{
            "$(id)", "`id`", "a; exit 3", "a | b", "a && b", "$HOME", "*", "> x", "#"};
        QTest::addRow("backslashes") << QStringList{"\\", "a\\\"b", "C:\\dir\\", "\\\\"};
        QTest::addRow("leading dash") << QStringList{"-", "-c", "--data", "-H"};
        QTest::addRow("non-ASCII") << QStringList{"é", "日本語", "😀 emoji"};
        QTest::addRow("empty") << QStringList{"", "x", ""};
        QTest::addRow("line breaks") << QStringList{"one\ntwo", "\r\n"};
    }

    void argumentsArriveExactly()
    {
        QFETCH(QStringList, arguments);
        const QString out = Path("arguments");
        const QString script =
            "out=$1; shift; printf '%s\\0' \"$#\" \"$@\" > \"$out.part\" && mv \"$out.part\" "
            "\"$out\"";

        QVERIFY(Launch(Shell, ShellScript(script, QStringList{out} + arguments), {}));

        QByteArray expected = QByteArray::number(arguments.size()) + '\0';
        for (const QString& argument : arguments)
            expected += argument.toUtf8() + '\0';
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        QCOMPARE(FileContents(out), expected);
    }

    void argumentWithNulIsRefused()
    {
        const QString withNul = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
        QVERIFY(!Launch(Shell, ShellScript("exit 0", {withNul}), {}));
        QVERIFY(!Launch(Shell + QChar(0), ShellScript("exit 0"), {}));
    }

    void standardInputArrivesWhole_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("small") << QByteArray("{\"msg\":\"hello\"}\n");
        QTest::addRow("1 MiB of every byte value") << EveryByteValue();
        // More than a pipe may be grown to hold: fed by a writer process instead.
        QTest::addRow("5 MiB of every byte value") << EveryByteValue(5 << 20);
    }

    void standardInputArrivesWhole()
    {
        QFETCH(QByteArray, input);
        const QString out = Path("input");
        // cat ends only at end of file, so the finished file also shows the input was closed.
        const QString script = "cat > \"$1.part\" && mv \"$1.part\" \"$1\"";

        QVERIFY(Launch(Shell, ShellScript(script, {out}), {input, {}}));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        QCOMPARE(FileContents(out), input);
    }

    void returnsBeforeInputIsRead()
    {
        const QString out = Path("input");
        const QString go = Path("go");
        // Reads nothing until we create `go`; a launcher that waited for the reader would only
        // return after the script gave up, leaving "gave up" instead of the input.
        const QString script =
            "i=0; while [ ! -e \"$2\" ]; do i=$((i+1)); if [ $i -gt 200 ]; then echo gave up > "
            "\"$1.part\"; mv \"$1.part\" \"$1\"; exit; fi; sleep 0.05; done; cat > \"$1.part\" && "
            "mv \"$1.part\" \"$1\"";
        const QByteArray input = EveryByteValue();

        QVERIFY(Launch(Shell, ShellScript(script, {out, go}), {input, {}}));

        QVERIFY(!QFile::exists(out));
        QVERIFY(Touch(go));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        QCOMPARE(FileContents(out), input);
    }

    void extraInputArrivesOnDescriptor3_data()
    {
        QTest::addColumn<QByteArray>("standardInput");
        QTest::addColumn<QByteArray>("extraInput");
        QTest::addRow("extra only") << QByteArray() << QByteArray("{\"msg\":\"hello\"}");
        // Read in the other order than a single writer would feed them: both must flow at once.
        QByteArray reversed = EveryByteValue();
        std::reverse(reversed.begin(), reversed.end());
        QTest::addRow("both 1 MiB, extra read first") << EveryByteValue() << reversed;
        std::reverse(reversed.begin(), reversed.end());
        QTest::addRow("small beside 5 MiB")
            << QByteArray("x-tellwisp-secret:s\n") << EveryByteValue(5 << 20);
    }

    void extraInputArrivesOnDescriptor3()
    {
        QFETCH(QByteArray, standardInput);
        QFETCH(QByteArray, extraInput);
        const QString out = Path("done");
        const QString script = "cat /dev/fd/3 > \"$1.3\" && cat > \"$1.0\" && touch \"$1\"";

        QVERIFY(Launch(Shell, ShellScript(script, {out}), ProgramInput{standardInput, extraInput}));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        QCOMPARE(FileContents(out + ".3"), extraInput);
        QCOMPARE(FileContents(out + ".0"), standardInput);
    }

    void extraInputNamedInAnArgument_data()
    {
        QTest::addColumn<QByteArray>("extraInput");
        QTest::addRow("a body") << QByteArray("{\"msg\":\"hello\"}");
        // Named, so there must be something to open, even with nothing in it.
        QTest::addRow("empty") << QByteArray();
    }

    // The launch appends the stream's file name to the argument that names it.
    void extraInputNamedInAnArgument()
    {
        QFETCH(QByteArray, extraInput);
        const QString out = Path("done");
        const QString script =
            "printf %s \"$2\" > \"$1.arg\" && cat \"${2#@}\" > \"$1.3\" && touch \"$1\"";
        ProgramInput input{{}, extraInput};
        input.extraInputArgument = 4;

        QVERIFY(Launch(Shell, ShellScript(script, {out, QStringLiteral("@")}), input));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        QCOMPARE(FileContents(out + ".arg"), QByteArray("@/dev/fd/3"));
        QCOMPARE(FileContents(out + ".3"), extraInput);
    }

    void extraInputNeedsDevFd_data()
    {
        QTest::addColumn<ProgramInput>("input");
        QTest::addColumn<bool>("started");
        ProgramInput named{{}, "{\"msg\":\"hello\"}"};
        named.extraInputArgument = 4;
        QTest::addRow("body named in an argument") << named << false;
        ProgramInput emptyNamed;
        emptyNamed.extraInputArgument = 4;
        QTest::addRow("empty body named in an argument") << emptyNamed << false;
        QTest::addRow("body on descriptor 3 alone") << ProgramInput{{}, "body"} << false;
        // More than a pipe may hold: the way through a middle process.
        QTest::addRow("5 MiB body") << ProgramInput{{}, EveryByteValue(5 << 20)} << false;
        QTest::addRow("no body") << ProgramInput{"x-tellwisp-secret:s\n", {}} << true;
    }

    // Where /dev/fd cannot be opened (a container or chroot without /proc) curl would send its
    // request with an empty body: a program that needs its extra input is never started there.
    // Needs such a system: ctest runs this in a mount namespace of its own whose /dev lacks fd
    // (ProcessLauncherTest.without_dev_fd).
    void extraInputNeedsDevFd()
    {
        QFETCH(ProgramInput, input);
        QFETCH(bool, started);
        if (QFileInfo::exists(QStringLiteral("/dev/fd")))
            QSKIP("/dev/fd is there: see ProcessLauncherTest.without_dev_fd");
        const QString out = Path("ran");

        QCOMPARE(Launch(Shell, ShellScript("touch \"$1\"", {out, QStringLiteral("@")}), input),
                 started);

        if (started) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        } else {
            QTest::qWait(500);
            QVERIFY(!QFile::exists(out));
            QTRY_COMPARE_WITH_TIMEOUT(OurChildren(), 0, Timeout);
        }
    }

    void extraInputArgumentOutOfRangeIsRefused()
    {
        ProgramInput input{{}, "data"};
        input.extraInputArgument = 3;
        QVERIFY(!Launch(Shell, ShellScript("true"), input));
    }

    void outputDoesNotReachOurs()
    {
        const QString marker = Path("done");
        const QByteArray capture = QFile::encodeName(Path("our output"));
        const int captureFd = ::open(capture.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(captureFd >= 0);
        fflush(stdout);
        fflush(stderr);
        const int savedOut = ::dup(1);
        const int savedErr = ::dup(2);
        ::dup2(captureFd, 1);
        ::dup2(captureFd, 2);

        const bool launched = Launch(
            Shell, ShellScript("echo out; echo err >&2; touch \"$1\"", {marker}), {"input\n", {}});

        ::dup2(savedOut, 1);
        ::dup2(savedErr, 2);
        ::close(savedOut);
        ::close(savedErr);
        ::close(captureFd);
        QVERIFY(launched);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), Timeout);
        QCOMPARE(FileContents(QFile::decodeName(capture)), QByteArray());
    }

    void programStartsClean_data()
    {
        QTest::addColumn<QByteArray>("extraInput");
        QTest::addColumn<QStringList>("descriptors");
        QTest::addRow("standard input only") << QByteArray() << QStringList{"0", "1", "2"};
        QTest::addRow("with extra input")
            << QByteArray("unread") << QStringList{"0", "1", "2", "3"};
    }

    void programStartsClean()
    {
        QFETCH(QByteArray, extraInput);
        QFETCH(QStringList, descriptors);
        // Descriptors of ours that an exec would keep: no close-on-exec flag.
        int pipeEnds[2];
        int socketEnds[2];
        QVERIFY(::pipe(pipeEnds) == 0);
        QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, socketEnds) == 0);
        const int file = ::open("/dev/null", O_RDONLY);
        QVERIFY(file >= 0);
        const auto closeOurs = qScopeGuard([&] {
            for (int fd : {pipeEnds[0], pipeEnds[1], socketEnds[0], socketEnds[1], file})
                ::close(fd);
        });
        const QString pidFile = Path("pid");
        const QString go = Path("go");
        const auto release = qScopeGuard([&] { Touch(go); }); // also when a check fails

        QVERIFY(Launch(Shell, ShellScript(WaitingScript, {pidFile, go}),
                       ProgramInput{"unread", extraInput}));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), Timeout);
        const QString pid = QString::fromLatin1(FileContents(pidFile).trimmed());
        const QString fdDir = QStringLiteral("/proc/%1/fd/").arg(pid);
        const QStringList open =
            QDir(fdDir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(QSet<QString>(open.begin(), open.end()),
                 QSet<QString>(descriptors.begin(), descriptors.end()));
        for (const QString input : {"0", "3"}) {
            const QString target = QFile::symLinkTarget(fdDir + input);
            QVERIFY2(!descriptors.contains(input) || target.contains("pipe:"), qPrintable(target));
        }
        QCOMPARE(QFile::symLinkTarget(fdDir + "1"), QStringLiteral("/dev/null"));
        QCOMPARE(QFile::symLinkTarget(fdDir + "2"), QStringLiteral("/dev/null"));
        // Our session, but a process group of its own: the terminal's signals for our job do
        // not reach it.
        const QList<QByteArray> stat = StatFields(pid);
        QVERIFY(stat.size() > SessionField);
        QCOMPARE(stat[SessionField].toLongLong(), qint64(::getsid(0)));
        const qint64 group = stat[GroupField].toLongLong();
        QCOMPARE(group, pid.toLongLong());
        QVERIFY(group != qint64(::getpgrp()));
        QVERIFY(Touch(go));
        QTRY_COMPARE_WITH_TIMEOUT(RunningInGroup(group), 0, Timeout);
    }

    void programStartsWithDefaultSignals()
    {
        // What a GUI program may have set up: SIGPIPE ignored, signals blocked in this thread.
        struct sigaction ignore = {};
        struct sigaction previousAction = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &previousAction);
        sigset_t blocked;
        sigset_t previousMask;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        sigaddset(&blocked, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
        const QString out = Path("status");

        const bool launched =
            Launch(Shell, ShellScript("exec cat /proc/self/status > \"$1\"", {out}), {});

        pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
        sigaction(SIGPIPE, &previousAction, nullptr);
        QVERIFY(launched);
        // The last line shows that cat has written all of it.
        QTRY_VERIFY_WITH_TIMEOUT(FileContents(out).contains("nonvoluntary_ctxt_switches"), Timeout);
        qulonglong blockedMask = ~0ULL;
        qulonglong ignoredMask = ~0ULL;
        for (const QByteArray& line : FileContents(out).split('\n')) {
            if (line.startsWith("SigBlk:"))
                blockedMask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            if (line.startsWith("SigIgn:"))
                ignoredMask = line.mid(7).trimmed().toULongLong(nullptr, 16);
        }
        QCOMPARE(blockedMask, 0ULL);
        QCOMPARE(ignoredMask & (1ULL << (SIGPIPE - 1)), 0ULL);
    }

    void programRunsAtItsPriority_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<ProgramPriority>("priority");
        QTest::addColumn<QByteArray>("nice");
        const QByteArray small("{\"msg\":\"hello\"}\n");
        // More than a pipe may be grown to hold: started by a middle process instead.
        const QByteArray large = EveryByteValue(5 << 20);
        QTest::addRow("background, input in the pipes")
            << small << ProgramPriority::Background << QByteArray("10");
        QTest::addRow("background, input fed by a writer")
            << large << ProgramPriority::Background << QByteArray("10");
        QTest::addRow("ours, input in the pipes")
            << small << ProgramPriority::Ours << QByteArray("0");
        QTest::addRow("ours, input fed by a writer")
            << large << ProgramPriority::Ours << QByteArray("0");
    }

    // Where the kernel shares the CPU between task groups first, a program in a group of its
    // own would get as much as all of ours, whatever its nice value: it must share ours.
    void programRunsAtItsPriority()
    {
        QFETCH(QByteArray, input);
        QFETCH(ProgramPriority, priority);
        QFETCH(QByteArray, nice);
        const QString self = QString::number(::getpid());
        const QList<QByteArray> ours = StatFields(self);
        QVERIFY(ours.size() > PolicyField);
        if (ours[NiceField] != "0" || ours[PolicyField] != "0")
            QSKIP("the test runs at a lowered priority itself");
        const QString pidFile = Path("pid");
        const QString go = Path("go");
        const auto release = qScopeGuard([&] { Touch(go); }); // also when a check fails

        QVERIFY(Launch(Shell, ShellScript(WaitingScript, {pidFile, go}), {input, {}}, priority));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), Timeout);
        const QString pid = QString::fromLatin1(FileContents(pidFile).trimmed());
        // Given before the exec: the script already runs with it.
        const QList<QByteArray> stat = StatFields(pid);
        QVERIFY(stat.size() > PolicyField);
        QCOMPARE(stat[NiceField], nice);
        QCOMPARE(stat[PolicyField], QByteArray("0")); // SCHED_OTHER, as ours
        QCOMPARE(stat[SessionField].toLongLong(), qint64(::getsid(0)));
        QCOMPARE(Autogroup(pid), Autogroup(self));
        // Only the program: we keep our own.
        const QList<QByteArray> oursAfter = StatFields(self);
        QVERIFY(oursAfter.size() > PolicyField);
        QCOMPARE(oursAfter[NiceField], QByteArray("0"));
        QCOMPARE(oursAfter[PolicyField], QByteArray("0"));
    }

    void unreadInputLeavesNothingRunning()
    {
        const QString pidFile = Path("pid");
        const QString go = Path("go");
        const auto release = qScopeGuard([&] { Touch(go); }); // also when a check fails

        // Far more than a pipe holds, and the program ends without reading any of it.
        QVERIFY(Launch(Shell, ShellScript(WaitingScript, {pidFile, go}),
                       ProgramInput{EveryByteValue(), EveryByteValue()}));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), Timeout);
        const QList<QByteArray> stat =
            StatFields(QString::fromLatin1(FileContents(pidFile).trimmed()));
        QVERIFY(stat.size() > GroupField);
        const qint64 group = stat[GroupField].toLongLong();
        QVERIFY(group != ::getpgrp());
        QVERIFY(Touch(go));
        // The group holds the program and whatever feeds its input; all of it must end.
        QTRY_COMPARE_WITH_TIMEOUT(RunningInGroup(group), 0, Timeout);
    }

    void noChildIsLeftForUs()
    {
        {
            // Its end waits until every start is handed over: before that, a child may be
            // still to come, and a count of none would prove nothing.
            PendingInputs pending;
            for (int i = 0; i < 50; ++i) {
                const QByteArray input = i % 2 == 0 ? QByteArray() : QByteArray("some input");
                QVERIFY(Launch(Shell, ShellScript("cat > /dev/null"), {input, {}},
                               ProgramPriority::Ours, &pending));
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(OurChildren(), 0, Timeout);
    }

    void programThatCannotStart_data()
    {
        // What to put at the path: nothing, a folder, or a file with this content.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addRow("missing") << "nothing" << QByteArray();
        QTest::addRow("folder") << "folder" << QByteArray();
        QTest::addRow("not executable") << "file" << QByteArray("#!/bin/sh\n");
        QTest::addRow("not a program") << "executable" << QByteArray("\x7f\x01 garbage");
    }

    void programThatCannotStart()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        const QString path = Path("program");
        if (kind == "folder")
            QVERIFY(QDir(dir_->path()).mkdir("program"));
        if (kind == "file" || kind == "executable") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            if (kind == "executable")
                QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
        }

        // The exec failure happens in a process we do not wait for, so the result is not
        // asserted; what matters is that nothing breaks and nothing is left behind, once the
        // start is handed over (the end of `pending` waits for that).
        {
            PendingInputs pending;
            Launch(path, {"an argument"}, ProgramInput{"some input", "extra input"},
                   ProgramPriority::Ours, &pending);
        }

        QTRY_COMPARE_WITH_TIMEOUT(OurChildren(), 0, Timeout);
    }
};

} // namespace tellwisp

QTEST_GUILESS_MAIN(tellwisp::ProcessLauncherTest)
#include "ProcessLauncherTest_unix.moc"
