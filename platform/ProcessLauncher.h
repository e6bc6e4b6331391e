#pragma once

// Starting a program that outlives us: no shell, no console window, output discarded, never
// waited for, and no process left behind for us to reap. The checks every start passes are in
// ProcessLauncher.cpp, the per-OS start in ProcessLauncher_unix.cpp and ProcessLauncher_win.cpp;
// what only those files share is in ProcessLauncherPrivate.h.

#include "platform/Platform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace tellwisp {

// The starts still being handed over to their programs: threads of ours start the programs and
// feed their inputs, and those threads end with our process. Destroying this waits until every
// such thread is done (30 seconds at most), so that a push sent just before the window closes
// still goes out whole.
class PendingInputs
{
public:
    struct State;
    class Ticket; // counts one hand-over (see ProcessLauncherPrivate.h)

    PendingInputs();
    ~PendingInputs();
    PendingInputs(const PendingInputs&) = delete;
    PendingInputs& operator=(const PendingInputs&) = delete;

private:
    // Shared with the threads, which may outlive this.
    std::shared_ptr<State> state_;
};

// Starts the executable at `executablePath` with exactly `arguments` (each reaches the program
// as one argument, whatever it holds) at `priority`. `input.standardInput` is written to the
// program's standard input, which then reaches end of file, and `input.extraInput` likewise to
// the file named in the argument at `input.extraInputArgument` (see ProgramInput): on Unix the
// program's descriptor 3, on Windows a named pipe that only this user may open, served to its
// first reader. The caller never blocks on that, however large the data is.
// The program's standard output and error go to the null device. No file descriptor or handle
// of ours is inherited. Returns false when the program could not be asked to start; a NUL in
// the path or an argument, which no system can pass on, or an `extraInputArgument` past the
// last argument refuse the start, and so does an extra input that the program could not open
// (on Unix where /dev/fd is missing). When `pending` is given, the hand-over is counted there (see
// PendingInputs).
bool LaunchDetached(const QString& executablePath, const QStringList& arguments,
                    const ProgramInput& input, ProgramPriority priority,
                    PendingInputs* pending = nullptr);

// The full path of the program `name` on the search path, or empty. On Windows only an
// executable file (.exe) counts: a batch file would run through the command interpreter.
QString FindProgram(const QString& name);

} // namespace tellwisp
