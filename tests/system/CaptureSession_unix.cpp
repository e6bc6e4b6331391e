/*
 * Runs a capture server as a child process for each session, and searches other processes through
 * /proc. Start has to succeed first: it launches the server and takes the port from the first line
 * the server prints. From then on the two share a temporary folder, whose request files are
 * counted and read afresh on each call. The process searches list the pids and then open their
 * files one by one, so a process can end in between.
 */
#include "support/FileContents.h"
#include "system/CaptureSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <errno.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tellwisp::testing {

namespace {

constexpr int Timeout = 15000;

// A server of our own for each session, writing into a fresh folder.
class OwnServer : public CaptureSession
{
public:
    bool Start()
    {
        if (!requests_.isValid()) {
            return false;
        }
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QStringLiteral(CAPTURE_SERVER),
                      {QStringLiteral("--cert"), QStringLiteral(CAPTURE_SERVER_CERT),
                       QStringLiteral("--key"), QStringLiteral(CAPTURE_SERVER_KEY),
                       QStringLiteral("--out"), requests_.path()});
        if (!server_.waitForStarted(Timeout)) {
            return false;
        }
        // Any new bytes end a wait, even part of a line, so the loop runs until a line end has
        // arrived. It also ends when a wait fails, and an empty read then fails the conversion
        // below.
        while (!server_.canReadLine() && server_.waitForReadyRead(Timeout)) {
        }
        bool ok = false;
        port_ = server_.readLine().trimmed().toUShort(&ok);
        return ok && port_ != 0;
    }

    quint16 Port() const override { return port_; }
    QString CertificatePath() const override { return QStringLiteral(CAPTURE_SERVER_CERT); }
    int RequestCount() const override
    {
        return QDir(requests_.path())
            .entryList({QStringLiteral("request-*.bin")}, QDir::Files)
            .size();
    }
    QByteArray Request(int number) const override
    {
        return FileContents(requests_.filePath(QStringLiteral("request-%1.bin").arg(number)),
                            QByteArray());
    }
    // SIGSTOP cannot be caught or ignored, so this needs nothing from the server. The server has
    // to be running: processId() is 0 otherwise, and a pid of 0 signals the caller's whole process
    // group.
    bool Pause() override { return kill(pid_t(server_.processId()), SIGSTOP) == 0; }
    void Resume() override { kill(pid_t(server_.processId()), SIGCONT); }
    bool Stop() override
    {
        Resume(); // a stopped process would not act on the termination
        server_.terminate();
        // Ending by the signal itself counts as a crash exit, so a true result needs a server that
        // handles the termination and exits with 0. The exit status means something only after the
        // wait has succeeded.
        return server_.waitForFinished(Timeout) && server_.exitStatus() == QProcess::NormalExit &&
               server_.exitCode() == 0;
    }

private:
    // Declared before the process so that it is destroyed after it: QProcess kills a server still
    // running before the folder it writes to is removed.
    QTemporaryDir requests_;
    QProcess server_;
    quint16 port_ = 0;
};

// What /proc tells about the running processes.
QStringList ProcessIds()
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    return QDir(QStringLiteral("/proc")).entryList(QDir::Dirs).filter(number);
}

QByteArray ProcFile(const QString& pid, const char* name)
{
    return FileContents(QStringLiteral("/proc/%1/%2").arg(pid, QLatin1String(name)), QByteArray());
}

} // namespace

std::unique_ptr<CaptureSession> CaptureSession::Start(QString& /*skipReason*/)
{
    auto server = std::make_unique<OwnServer>();
    if (!server->Start()) {
        return nullptr;
    }
    return server;
}

QByteArray CurlSystemOptions()
{
    return {};
}

bool CanInspectProcesses()
{
    return true;
}

bool HasRoomBehindUs()
{
    // -1 is a valid nice value as well as the error result, so only errno tells them apart, and it
    // has to be cleared first.
    errno = 0;
    const int ours = getpriority(PRIO_PROCESS, 0);
    // Nice values end at 19: from 9 a child can go to 19, while from 10 it would stop there, nine
    // steps behind.
    return errno == 0 && ours <= 19 - 10;
}

namespace {

// The pids of the curls with `curlHome` in their environment.
QStringList Curls(const QString& curlHome)
{
    const QByteArray home = "CURL_HOME=" + QFile::encodeName(curlHome);
    QStringList curls;
    for (const QString& pid : ProcessIds()) {
        const QByteArray program = ProcFile(pid, "cmdline").split('\0').first();
        if ((program == "curl" || program.endsWith("/curl")) &&
            ProcFile(pid, "environ").split('\0').contains(home)) {
            curls.append(pid);
        }
    }
    return curls;
}

// The fields of /proc/<pid>/stat after "pid (name) ", which may hold blanks and parentheses.
QByteArrayList StatFields(const QString& pid)
{
    // For "42 (a) b) S 7 42 40 ..." the fields start with S, 7, 42 and 40.
    const QByteArray stat = ProcFile(pid, "stat");
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

} // namespace

int CountCurls(const QString& curlHome)
{
    return int(Curls(curlHome).size());
}

QStringList CurlPlacesAgainstOurs(const QString& curlHome)
{
    // Counted from the state field: process group 2, session 3, nice 16.
    const QString self = QString::number(qint64(getpid()));
    const QByteArrayList ours = StatFields(self);
    const QByteArray ourGroup = ProcFile(self, "autogroup");
    QStringList places;
    for (const QString& pid : Curls(curlHome)) {
        const QByteArrayList fields = StatFields(pid);
        if (fields.size() <= 16 || ours.size() <= 16) {
            continue;
        }
        // A negative difference brings its own sign: 10 against our 0 gives "+10", -5 gives "-5".
        places.append(QStringLiteral("nice %1%2, %3 task group, %4 session, %5 process group")
                          .arg(fields[16].toInt() >= ours[16].toInt() ? "+" : "")
                          .arg(fields[16].toInt() - ours[16].toInt())
                          .arg(ProcFile(pid, "autogroup") == ourGroup ? "same" : "other")
                          .arg(fields[3] == ours[3] ? "same" : "other")
                          .arg(fields[2] == pid.toLatin1() ? "own"
                               : fields[2] == ours[2]      ? "our"
                                                           : "other"));
    }
    return places;
}

QStringList ProcessesShowing(const QByteArray& secret)
{
    QStringList found;
    for (const QString& pid : ProcessIds()) {
        const QByteArray commandLine = ProcFile(pid, "cmdline");
        if (commandLine.contains(secret) || ProcFile(pid, "environ").contains(secret)) {
            found.append(pid + u' ' + QString::fromLocal8Bit(commandLine).replace(u'\0', u' '));
        }
    }
    return found;
}

QStringList OurZombies()
{
    const QByteArray self = QByteArray::number(qint64(getpid()));
    QStringList zombies;
    for (const QString& pid : ProcessIds()) {
        // A zombie has no command line or environment left, but its stat entry stays until the
        // parent reaps it.
        const QByteArray stat = ProcFile(pid, "stat");
        // After "pid (name) " come the state and the parent's pid; the name may hold anything.
        const QByteArrayList fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] == "Z" && fields[1] == self) {
            zombies.append(pid);
        }
    }
    return zombies;
}

} // namespace tellwisp::testing
