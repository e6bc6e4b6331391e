#pragma once

// Starting a program that outlives us: no shell, no console window, output discarded, never
// waited for, and no process left behind for us to reap. The per-OS implementations are in
// ProcessLauncher_unix.cpp and ProcessLauncher_win.cpp.

#include "platform/Platform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace tellwisp {

// The inputs of started programs still being handed over. On Windows threads of ours feed
// them, and those end with our process: destroying this waits until every program has taken
// its input or ended (30 seconds at most), so that a push sent just before the window closes
// still arrives whole. On Unix the inputs never depend on us once the program has started,
// and there is nothing to wait for.
class PendingInputs
{
public:
    struct State;

    PendingInputs();
    ~PendingInputs();
    PendingInputs(const PendingInputs&) = delete;
    PendingInputs& operator=(const PendingInputs&) = delete;

    // Shared with the threads that feed the inputs, which may outlive this.
    const std::shared_ptr<State>& Shared() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

// Starts the executable at `executablePath` with exactly `arguments` (each reaches the program
// as one argument, whatever it holds). `input.standardInput` is written to the program's
// standard input, which then reaches end of file, and `input.extraInput` likewise to the file
// named in the argument at `input.extraInputArgument` (see ProgramInput): on Unix the program's
// descriptor 3, on Windows a named pipe that only this user may open, served to its first
// reader. The caller never blocks on that, however large the data is.
// The program's standard output and error go to the null device. No file descriptor or handle
// of ours is inherited. Returns false when the program could not be asked to start. When
// `pending` is given, the handing over of the inputs is counted there (see PendingInputs).
bool LaunchDetached(const QString& executablePath, const QStringList& arguments,
                    const ProgramInput& input, PendingInputs* pending = nullptr);

} // namespace tellwisp
