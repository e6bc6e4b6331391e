#pragma once

// A Platform for tests: it answers from what the test set up and records every request in
// order, without showing, starting or opening anything.

#include "platform/Platform.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace tellwisp {

struct RecordedMessageBox
{
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    MessageBoxIcon icon = MessageBoxIcon::Error;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
};

struct RecordedStart
{
    QString name;
    QStringList arguments;
    ProgramPriority priority = ProgramPriority::Ours;
    ProgramInput input;
};

struct RecordedFile
{
    QString path;
    QByteArray content;
};

struct RecordedUrl
{
    QString url;
    ShowCommand show = ShowCommand::Normal;
    QWidget* owner = nullptr;
};

class RecordingPlatform : public Platform
{
public:
    // What the test sets up.
    QString executableFolder = QStringLiteral("/opt/tellwisp/");
    QSet<QString> executablesOnPath;     // found as "/usr/bin/" + name
    QSet<QString> directories;           // folders that exist
    QHash<QString, QByteArray> files;    // path -> contents of the files that exist
    QHash<QString, QString> environment; // the variables that are set
    QString homeFolder = QStringLiteral("/home/user");
    QList<MessageBoxResult> answers; // answers to message boxes, in order
    MessageBoxResult defaultAnswer = MessageBoxResult::Ok;
    bool filesCanBeCreated = true; // false: CreatePrivateFile fails, as on a read-only folder
    QStringList readOnlyFolders;   // CreatePrivateFile fails for a file in one of these

    // What the program asked for, in order: one entry a call, such as "ShowMessageBox",
    // "StartProgram", "Terminate" or "Run".
    QStringList calls;
    QString applicationTitle;
    QList<RecordedMessageBox> messageBoxes;
    QList<RecordedStart> startedPrograms;
    QList<RecordedUrl> openedUrls;
    QList<RecordedFile> createdFiles; // every CreatePrivateFile call, created or not
    bool terminated = false;          // Terminate() was called
    bool mainWindowShown = false;

    void SetApplicationTitle(const QString& title) override;
    void Terminate() override;
    int Run(QWidget& mainWindow) override;

    MessageBoxResult ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                    MessageBoxIcon icon, MessageBoxButtons buttons) override;

    bool DirectoryExists(const QString& path) const override;
    bool FileExists(const QString& path) const override { return files.contains(path); }
    QString ExecutableFolder() const override { return executableFolder; }
    QString FindExecutable(const QString& name) const override;

    bool StartProgram(const QString& name, const QStringList& arguments, ProgramPriority priority,
                      const ProgramInput& input) override;
    bool OpenUrl(const QString& url, ShowCommand show, QWidget* owner) override;

    QString EnvironmentVariable(const QString& name) const override
    {
        return environment.value(name);
    }
    QString HomeFolder() const override { return homeFolder; }

    // The contents in `files`; nothing for a path that is not there or contents over maxSize.
    std::optional<QByteArray> ReadFile(const QString& path, qint64 maxSize) const override;
    // Adds the file to `files` unless it is there already or files cannot be created.
    bool CreatePrivateFile(const QString& path, const QByteArray& content) override;
};

} // namespace tellwisp
