#include "platform/DesktopPlatform.h"

#include "platform/HomeFolder.h"
#include "platform/PrivateFile.h"
#include "platform/ProcessLauncher.h"
#include "platform/RegularFile.h"
#include "platform/UrlOpener.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace tellwisp {

void DesktopPlatform::SetApplicationTitle(const QString& title)
{
    // Not the display name: Qt would append that to every window's title.
    QCoreApplication::setApplicationName(title);
}

void DesktopPlatform::Terminate()
{
    terminated_ = true;
    QCoreApplication::quit(); // in case the event loop already runs
}

int DesktopPlatform::Run(QWidget& mainWindow)
{
    if (terminated_) {
        return 0;
    }
    mainWindow.show();
    return QApplication::exec();
}

MessageBoxResult DesktopPlatform::ShowMessageBox(QWidget* owner, const QString& text,
                                                 const QString& caption, MessageBoxIcon icon,
                                                 MessageBoxButtons buttons)
{
    QString shownText = text;
    shownText.replace(u'\r', u'\n'); // a lone carriage return would not break the line here
    QMessageBox box(icon == MessageBoxIcon::Error ? QMessageBox::Critical : QMessageBox::Question,
                    caption, shownText, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    if (buttons == MessageBoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageBoxResult::Yes;
    case QMessageBox::No:
        return MessageBoxResult::No;
    default:
        return buttons == MessageBoxButtons::YesNo ? MessageBoxResult::No : MessageBoxResult::Ok;
    }
}

bool DesktopPlatform::DirectoryExists(const QString& path) const
{
    return QFileInfo(path).isDir(); // follows links to their target
}

bool DesktopPlatform::FileExists(const QString& path) const
{
    return QFileInfo(path).isFile(); // follows links to their target
}

QString DesktopPlatform::ExecutableFolder() const
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/');
}

QString DesktopPlatform::FindExecutable(const QString& name) const
{
    return FindProgram(name);
}

bool DesktopPlatform::StartProgram(const QString& name, const QStringList& arguments,
                                   ProgramPriority priority, const ProgramInput& input)
{
    const QString path = FindExecutable(name);
    if (path.isEmpty()) {
        return false;
    }
    return LaunchDetached(path, arguments, input, priority, &pendingInputs_);
}

bool DesktopPlatform::OpenUrl(const QString& url, ShowCommand show, QWidget* owner)
{
    return OpenUrlOnDesktop(url, show, owner);
}

QString DesktopPlatform::EnvironmentVariable(const QString& name) const
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString DesktopPlatform::HomeFolder() const
{
    return UserHomeFolder();
}

std::optional<QByteArray> DesktopPlatform::ReadFile(const QString& path, qint64 maxSize) const
{
    // Only a regular file is read: a folder, a pipe or a device at the path counts as no file.
    QFile file;
    if (maxSize < 0 || !OpenRegularFile(path, file) || file.size() > maxSize) {
        return std::nullopt;
    }
    // One byte more than allowed tells a file that grew since its size was taken.
    QByteArray contents = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError || contents.size() > maxSize) {
        return std::nullopt;
    }
    return contents;
}

bool DesktopPlatform::CreatePrivateFile(const QString& path, const QByteArray& content)
{
    return tellwisp::CreatePrivateFile(path, content);
}

} // namespace tellwisp
