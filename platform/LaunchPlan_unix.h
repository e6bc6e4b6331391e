#pragma once

// A Unix start as ProcessLauncher_unix.cpp prepares it, and the two ways it is carried out:
// SpawnOnFilledPipes_unix.cpp for input that fits into the pipes (nearly always), and
// LaunchThroughMiddleProcess_unix.cpp for input too large for them.

#include "platform/ProcessLauncher.h"

#include <QByteArray>

#include <cstddef>
#include <memory>
#include <unistd.h>
#include <vector>

namespace tellwisp::launch {

// The descriptor at which the program finds its extra input.
inline constexpr int ExtraInputDescriptor = 3;

// One input of the program: the data and the pipe it travels through.
struct InputPipe
{
    const char* data = nullptr;
    size_t size = 0;
    int readEnd = -1;
    int writeEnd = -1;
};

inline void ClosePipe(InputPipe& pipe)
{
    if (pipe.readEnd >= 0)
        close(pipe.readEnd);
    if (pipe.writeEnd >= 0)
        close(pipe.writeEnd);
    pipe.readEnd = pipe.writeEnd = -1;
}

// Everything the children need, prepared before the fork or the spawn. Owns the pipes.
struct LaunchPlan
{
    LaunchPlan() = default;
    LaunchPlan(const LaunchPlan&) = delete;
    LaunchPlan& operator=(const LaunchPlan&) = delete;
    ~LaunchPlan()
    {
        ClosePipe(standardInput);
        ClosePipe(extraInput);
    }

    std::vector<QByteArray> encoded; // the path, then the arguments
    std::vector<char*> argv;         // points into `encoded`
    const char* path = nullptr;
    InputPipe standardInput;
    InputPipe extraInput; // ExtraInputDescriptor; readEnd stays -1 when there is none
    bool lowered = false; // runs at `niceness` instead of ours
    int niceness = 0;
};

// Puts all of the input into the plan's pipes now, growing them as needed, and closes their
// write ends. False when a pipe cannot hold its input; part of it may then sit in the pipe.
bool FillPipes(LaunchPlan& plan);

// Starts the program on the filled pipes from a thread of ours, counted in `pending`, and
// returns at once. False when there is no thread to spare.
bool SpawnOnFilledPipes(std::unique_ptr<LaunchPlan> plan, PendingInputs* pending);

// Starts the program with writers of ours feeding its empty pipes, through a middle process that
// we wait for. False when the program could not be forked. Closes the plan's pipes.
bool LaunchThroughMiddleProcess(LaunchPlan& plan);

} // namespace tellwisp::launch
