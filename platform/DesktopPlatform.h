#pragma once

#include "platform/Platform.h"
#include "platform/ProcessLauncher.h"

namespace tellwisp {

// The real platform: Qt's application object, message boxes and desktop services, and the
// operating system's process start (ProcessLauncher) and file creation (PrivateFile).
class DesktopPlatform : public Platform
{
public:
    void SetApplicationTitle(const QString& title) override;
    void Terminate() override;
    // Whether Terminate() was called, for those who drive the window without Run().
    bool Terminated() const { return terminated_; }
    int Run(QWidget& mainWindow) override;

    MessageBoxResult ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                    MessageBoxIcon icon, MessageBoxButtons buttons) override;

    bool DirectoryExists(const QString& path) const override;
    bool FileExists(const QString& path) const override;
    QString ExecutableFolder() const override;
    QString FindExecutable(const QString& name) const override;

    bool StartProgram(const QString& name, const QStringList& arguments, ProgramPriority priority,
                      const ProgramInput& input) override;
    bool OpenUrl(const QString& url, ShowCommand show, QWidget* owner) override;

    QString EnvironmentVariable(const QString& name) const override;
    QString HomeFolder() const override;

    std::optional<QByteArray> ReadFile(const QString& path, qint64 maxSize) const override;
    bool CreatePrivateFile(const QString& path, const QByteArray& content) override;

private:
    bool terminated_ = false;
    // Destroyed after the window: the last sends are handed over before the program ends.
    PendingInputs pendingInputs_;
};

} // namespace tellwisp
