#pragma once

// Starting the measured programs, and what the kernel tells about them in /proc.

#include <string>
#include <sys/types.h>
#include <vector>

namespace tellwisp::bench {

// In the started program, descriptor `to` becomes a copy of our descriptor `from`.
struct Redirect
{
    int from;
    int to;
};

// Starts argv[0] (a path, or a name looked up on PATH when `searchPath`) with our environment.
// Returns the process id, or -1 with a message on standard error.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<Redirect>& redirects = {},
            bool searchPath = false);

// Waits for our child `pid` to end; returns its wait status, or -1.
int WaitFor(pid_t pid);

// A "Vm...:" line of /proc/<pid>/status in KiB, or -1.
long StatusKiB(pid_t pid, const char* field);

// How many descriptors the process has open, or -1.
int CountOpenDescriptors(pid_t pid);

struct ProcessState
{
    pid_t pid;
    char state; // as /proc shows it: R, S, D, Z, ...
};

// Where a thread's time went, from /proc/<pid>/task/<tid>/schedstat: on a core, and runnable
// but waiting for one.
struct ThreadTimes
{
    double runMs = 0;
    double waitMs = 0;
};
ThreadTimes SchedStat(pid_t pid, pid_t tid);

// CPU time (user and system) of the process, or of its ended children that it has waited for
// (`children`), from /proc/<pid>/stat; -1 when it cannot be read.
double CpuMs(pid_t pid, bool children = false);

// The processes whose parent is `parent`.
std::vector<ProcessState> ChildrenOf(pid_t parent);

// Makes the processes that our descendants leave behind our children, so that we reap them:
// the program under test detaches curl, and not every init reaps what it inherits.
void BecomeSubreaper();

// Reaps every child of ours that has ended, except those in `keep`.
void ReapEndedChildren(const std::vector<pid_t>& keep = {});

} // namespace tellwisp::bench
