/*
 * Stands in for the system in memory: calls that would act on it are logged by name in one ordered
 * list, with their details kept beside it, while the const queries answer from preset containers
 * and leave no trace. A file created here lands in the same map that reads use, so later reads
 * find it and a second creation at its path fails.
 */
#include "support/RecordingPlatform.h"

#include <QWidget>

namespace tellwisp {

void RecordingPlatform::SetApplicationTitle(const QString& title)
{
    calls << QStringLiteral("SetApplicationTitle");
    applicationTitle = title;
}

void RecordingPlatform::Terminate()
{
    calls << QStringLiteral("Terminate");
    terminated = true;
}

int RecordingPlatform::Run(QWidget& mainWindow)
{
    calls << QStringLiteral("Run");
    // A Terminate() before this keeps the window hidden. No event loop runs here, so the caller
    // must process events itself.
    if (!terminated) {
        mainWindow.show();
        mainWindowShown = true;
    }
    return 0;
}

MessageBoxResult RecordingPlatform::ShowMessageBox(QWidget* owner, const QString& text,
                                                   const QString& caption, MessageBoxIcon icon,
                                                   MessageBoxButtons buttons)
{
    calls << QStringLiteral("ShowMessageBox");
    messageBoxes.append({owner, text, caption, icon, buttons});
    // Queued answers are used up in order, one a box; after that the default repeats.
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

bool RecordingPlatform::DirectoryExists(const QString& path) const
{
    return directories.contains(path);
}

QString RecordingPlatform::FindExecutable(const QString& name) const
{
    return executablesOnPath.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
}

bool RecordingPlatform::StartProgram(const QString& name, const QStringList& arguments,
                                     ProgramPriority priority, const ProgramInput& input)
{
    calls << QStringLiteral("StartProgram");
    startedPrograms.append({name, arguments, priority, input});
    // A failed start is recorded too.
    return executablesOnPath.contains(name);
}

bool RecordingPlatform::OpenUrl(const QString& url, ShowCommand show, QWidget* owner)
{
    calls << QStringLiteral("OpenUrl");
    openedUrls.append({url, show, owner});
    return true;
}

std::optional<QByteArray> RecordingPlatform::ReadFile(const QString& path, qint64 maxSize) const
{
    const auto file = files.constFind(path);
    // A file of exactly maxSize bytes is still read: with a limit of 10, 10 bytes pass and 11 give
    // nullopt, just like a missing file.
    if (file == files.constEnd() || file->size() > maxSize) {
        return std::nullopt;
    }
    return *file;
}

bool RecordingPlatform::CreatePrivateFile(const QString& path, const QByteArray& content)
{
    calls << QStringLiteral("CreatePrivateFile");
    // Noted before the checks, so refused attempts are listed here but never reach files.
    createdFiles.append({path, content});
    if (!filesCanBeCreated || files.contains(path)) {
        return false;
    }
    for (const QString& folder : readOnlyFolders) {
        if (path.startsWith(folder)) {
            return false;
        }
    }
    files.insert(path, content);
    return true;
}

} // namespace tellwisp
