// The toolkit's floor for "Send Push": the minimal window (MinimalControls.h) whose button
// starts the program's curl command as cheaply as it can be started from a Qt program, with
// nothing else in between. Its request is the program's, byte for byte: the credentials come
// from TellwispSender.ini beside the executable and the request from the program's own
// functions.
//
// The start is posix_spawn, which does not copy the process (glibc uses vfork semantics), in a
// new session, with both inputs written into their pipes beforehand (they fit: the message is
// short) and the kernel reaping curl (SIGCHLD ignored).

#include "MinimalControls.h"
#include "credentials/CredentialsFile.h"
#include "credentials/ProfileFile.h"
#include "push/CurlDispatch.h"
#include "push/PushRequest.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tellwisp::bench {

namespace {

Credentials ReadBenchCredentials()
{
    const QString path =
        QCoreApplication::applicationDirPath() + u'/' + QLatin1String(CredentialsFileName);
    QFile file(path);
    const ProfileFile profile(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    const QString section = QLatin1String(CredentialsSection);
    return {profile.String(section, QLatin1String(AppIdKey), QString()),
            profile.String(section, QLatin1String(SecretKey), QString())};
}

// A pipe whose read end the child gets; the data is in it already.
int FilledPipe(const QByteArray& data)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return -1;
    }
    const bool written = write(ends[1], data.constData(), size_t(data.size())) == data.size();
    close(ends[1]);
    if (!written) {
        close(ends[0]);
        return -1;
    }
    return ends[0];
}

void StartCurl(const CurlCommand& command)
{
    std::vector<QByteArray> encoded{
        QFile::encodeName(QStandardPaths::findExecutable(QLatin1String(CurlProgram)))};
    for (qsizetype i = 0; i < command.arguments.size(); ++i) {
        const QString suffix =
            i == command.input.extraInputArgument ? QStringLiteral("/dev/fd/3") : QString();
        encoded.push_back((command.arguments[i] + suffix).toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& bytes : encoded) {
        argv.push_back(bytes.data());
    }
    argv.push_back(nullptr);

    const int input = FilledPipe(command.input.standardInput);
    const int extra = FilledPipe(command.input.extraInput);
    const int nullDevice = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (input >= 0 && extra >= 0 && nullDevice >= 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input, 0);
        posix_spawn_file_actions_adddup2(&actions, nullDevice, 1);
        posix_spawn_file_actions_adddup2(&actions, nullDevice, 2);
        posix_spawn_file_actions_adddup2(&actions, extra, 3);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                  POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    for (const int descriptor : {input, extra, nullDevice}) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
}

} // namespace

} // namespace tellwisp::bench

int main(int argc, char* argv[])
{
    using namespace tellwisp;
    std::signal(SIGCHLD, SIG_IGN);
    QApplication application(argc, argv);
    const Credentials credentials = bench::ReadBenchCredentials();
    QWidget window;
    const bench::MinimalControls controls =
        bench::CreateMinimalControls(window, QStringLiteral("Minimal Send"));
    controls.sendPush->setEnabled(true);
    QObject::connect(controls.sendPush, &QPushButton::clicked, [&] {
        NotificationTexts texts;
        texts.message = controls.message->toPlainText();
        bench::StartCurl(CurlCommandFor(MakePushRequest(credentials, texts)));
    });
    window.show();
    return QApplication::exec();
}
