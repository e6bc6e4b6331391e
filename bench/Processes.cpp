/*
 * Starts child programs through posix_spawn and reads process facts from /proc as text. Spawn
 * hands out a pid that WaitFor later collects, while the readers between them take snapshots of a
 * process that may end at any moment. A process that is gone therefore yields -1, an empty list
 * or, from SchedStat, zeros. ReapEndedChildren builds on ChildrenOf, and it sees orphaned
 * descendants only once BecomeSubreaper has made this process their new parent.
 */
#include "Processes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tellwisp::bench {

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<Redirect>& redirects,
            bool searchPath)
{
    // The pointers borrow the strings in `argv`, which outlive the call; the cast only satisfies
    // posix_spawn's signature.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child applies these in order, so a later `from` sees what an earlier `to` replaced. dup2
    // drops close-on-exec from the copy, so a pipe opened with O_CLOEXEC reaches the child only as
    // `to`.
    for (const Redirect& redirect : redirects) {
        posix_spawn_file_actions_adddup2(&actions, redirect.from, redirect.to);
    }
    pid_t pid = -1;
    // Both calls return the error number themselves, hence strerror(error) and not errno.
    const int error = searchPath
                          ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ)
                          : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(error));
        return -1;
    }
    return pid;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // This is the raw wait status: exit code 1 arrives as 256, and 0 means a normal exit with code
    // 0.
    return waited == pid ? status : -1;
}

ThreadTimes SchedStat(pid_t pid, pid_t tid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) +
                       "/schedstat");
    double runNs = 0;
    double waitNs = 0;
    // Both figures are nanoseconds since the thread began, so callers subtract two readings:
    // 2500000 becomes 2.5 ms.
    stat >> runNs >> waitNs;
    return {runNs / 1e6, waitNs / 1e6};
}

double CpuMs(pid_t pid, bool children)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
        return -1;
    }
    // After "pid (name) ": state is field 3; utime, stime are 14, 15; cutime, cstime 16, 17.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::vector<std::string> values;
    std::string value;
    // values[0] is field 3, so field n sits at index n - 3: utime (14) at 11, cutime (16) at 13.
    // Fifteen values reach just far enough for cstime at 14.
    while (fields >> value && values.size() < 15) {
        values.push_back(value);
    }
    if (values.size() < 15) {
        return -1;
    }
    const std::size_t first = children ? 13 : 11;
    const double ticks = std::stod(values[first]) + std::stod(values[first + 1]);
    // At 100 ticks a second, 7 ticks give 70 ms, so shorter spans are lost in the rounding.
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

long StatusKiB(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // The colon keeps a field from matching a longer name that starts the same way.
    const std::string prefix = std::string(field) + ':';
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
        }
    }
    return -1;
}

int CountOpenDescriptors(pid_t pid)
{
    DIR* folder = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (!folder) {
        return -1;
    }
    int count = 0;
    while (const dirent* entry = readdir(folder)) {
        // Skips "." and "..". For our own pid, the descriptor opendir holds would be counted too.
        if (entry->d_name[0] != '.') {
            ++count;
        }
    }
    closedir(folder);
    return count;
}

std::vector<ProcessState> ChildrenOf(pid_t parent)
{
    std::vector<ProcessState> children;
    DIR* proc = opendir("/proc");
    if (!proc) {
        return children;
    }
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = pid_t(std::strtol(entry->d_name, nullptr, 10));
        // Names that are not numbers parse as 0 and drop out here.
        if (pid <= 0) {
            continue;
        }
        std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
        std::string stat;
        std::getline(file, stat);
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const std::size_t nameEnd = stat.rfind(')');
        // A process that ended since readdir leaves `stat` empty, so no parenthesis is found and
        // it is skipped.
        if (nameEnd == std::string::npos || nameEnd + 4 > stat.size()) {
            continue;
        }
        char state = 0;
        long ppid = 0;
        if (std::sscanf(stat.c_str() + nameEnd + 1, " %c %ld", &state, &ppid) == 2 &&
            ppid == parent) {
            children.push_back({pid, state});
        }
    }
    closedir(proc);
    return children;
}

void BecomeSubreaper()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void ReapEndedChildren(const std::vector<pid_t>& keep)
{
    for (const ProcessState& child : ChildrenOf(getpid())) {
        // Reaping discards the exit status, so a pid that someone will still pass to WaitFor
        // belongs in `keep`; otherwise that wait would return -1.
        if (child.state == 'Z' && std::find(keep.begin(), keep.end(), child.pid) == keep.end()) {
            waitpid(child.pid, nullptr, WNOHANG);
        }
    }
}

} // namespace tellwisp::bench
