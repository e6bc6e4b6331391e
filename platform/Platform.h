#pragma once

// The program's only way out to its surroundings: the application object, message boxes,
// starting programs, opening URLs, finding executables, the user's environment and home
// folder, reading a file and creating a private file.
//
// The window and the start-up code receive a Platform& and never call Qt's application-wide
// services or the operating system for these things directly, so that tests can hand them a
// RecordingPlatform and see exactly what the program asked for.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tellwisp {

enum class MessageBoxIcon
{
    Error,
    Question,
};

enum class MessageBoxButtons
{
    Ok,
    YesNo, // Yes is the default button, so Return answers Yes.
};

enum class MessageBoxResult
{
    Ok,
    Yes,
    No,
};

// How the window that an opened URL brings up should appear, where the desktop lets us choose.
enum class ShowCommand
{
    Show,   // shown at its current size and place
    Normal, // shown at its normal size and place, restored if it was minimized or maximized
    Maximized,
};

// The CPU priority a started program runs at.
enum class ProgramPriority
{
    // The program's own: for what the user asked for, such as the text editor.
    Ours,
    // Behind the window: the program's own work in the background (curl), which then never
    // keeps the window waiting for a core.
    Background,
};

// What a started program reads. `standardInput` is its standard input, which reaches end of
// file after the data. `extraInput` is a second stream, which the program opens as a file whose
// name only the launch knows (/dev/fd/3 on Unix, a named pipe made for this start on Windows):
// the launch appends that name to the argument at index `extraInputArgument`. On Unix the
// stream may also go without such an argument, for a program that opens /dev/fd/3 by itself.
struct ProgramInput
{
    QByteArray standardInput;
    QByteArray extraInput;
    qsizetype extraInputArgument = -1;
};

class Platform
{
public:
    virtual ~Platform() = default;

    // Application object.
    virtual void SetApplicationTitle(const QString& title) = 0;
    // Ends the program as soon as the event loop would start; Run() then returns at once and
    // never shows the main window.
    virtual void Terminate() = 0;
    // Shows mainWindow and runs the event loop until it closes; returns the exit code.
    virtual int Run(QWidget& mainWindow) = 0;

    // A modal box. Line breaks in text are carriage returns, as the program writes them.
    virtual MessageBoxResult ShowMessageBox(QWidget* owner, const QString& text,
                                            const QString& caption, MessageBoxIcon icon,
                                            MessageBoxButtons buttons) = 0;

    virtual bool DirectoryExists(const QString& path) const = 0;
    // Whether a regular file is at `path` (following links to their target).
    virtual bool FileExists(const QString& path) const = 0;
    // The folder of the running executable, ending in the path separator.
    virtual QString ExecutableFolder() const = 0;
    // Full path of the executable `name` found on the search path, or empty.
    virtual QString FindExecutable(const QString& name) const = 0;

    // Starts the program `name`, found on the search path, with exactly these arguments: no
    // shell in between, no console window, output discarded, never waited for, however large
    // its input, at `priority`. Returns whether the start was requested; the program ignores it.
    virtual bool StartProgram(const QString& name, const QStringList& arguments,
                              ProgramPriority priority, const ProgramInput& input = {}) = 0;

    // Hands a URL to the desktop (mail program, web browser), with `owner` as the owner of what
    // it shows, where the desktop has such a thing. Returns whether it was accepted.
    virtual bool OpenUrl(const QString& url, ShowCommand show, QWidget* owner) = 0;

    // The value of an environment variable; empty when it is not set.
    virtual QString EnvironmentVariable(const QString& name) const = 0;
    // The user's home folder, without a trailing separator; empty when there is none.
    virtual QString HomeFolder() const = 0;

    // The bytes of the regular file at `path`; nothing when there is none (missing, or a
    // directory or a pipe there), it cannot be read, or it holds more than `maxSize` bytes (of
    // which no more than that are read).
    virtual std::optional<QByteArray> ReadFile(const QString& path, qint64 maxSize) const = 0;

    // Creates the file at `path` holding exactly `content`, readable and writable by the user
    // alone from the moment it exists, with any missing parent folders likewise open to the
    // user alone. Never touches anything that exists at `path`: the test and the creation are
    // one step. Returns whether the file was created.
    virtual bool CreatePrivateFile(const QString& path, const QByteArray& content) = 0;
};

} // namespace tellwisp
