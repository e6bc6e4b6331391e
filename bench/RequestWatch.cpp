/*
 * Turns rename events from inotify into a queue of arrival times. ReadEvents stamps and queues
 * them, WaitForNext hands them out oldest first, and Drain empties the queue before a new
 * measurement. Count ignores the events and lists the folder, so it also includes requests from
 * before the watch began.
 */
#include "RequestWatch.h"

#include "Timing.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace tellwisp::bench {

namespace {
constexpr char RequestPrefix[] = "request-";
}

RequestWatch::RequestWatch(std::string folder) : folder_(std::move(folder))
{
    // Non-blocking reads let Drain stop once no events are left, instead of hanging.
    descriptor_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor_ >= 0 && inotify_add_watch(descriptor_, folder_.c_str(), IN_MOVED_TO) < 0) {
        std::perror(folder_.c_str());
        close(descriptor_);
        descriptor_ = -1;
    }
}

RequestWatch::~RequestWatch()
{
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

bool RequestWatch::ReadEvents()
{
    alignas(inotify_event) char buffer[64 * 1024];
    const ssize_t size = read(descriptor_, buffer, sizeof buffer);
    // One stamp serves the whole batch, so requests read together get equal times.
    const double now = NowMs();
    bool arrived = false;
    // A failed or empty read gives -1, which skips the loop and returns false.
    for (ssize_t offset = 0; offset < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        if (event->len > 0 &&
            std::strncmp(event->name, RequestPrefix, sizeof RequestPrefix - 1) == 0) {
            arrivals_.push_back(now);
            arrived = true;
        }
        // Records vary in size: `len` counts the name with its padding.
        offset += ssize_t(sizeof(inotify_event) + event->len);
    }
    return arrived;
}

void RequestWatch::Drain()
{
    while (ReadEvents()) {
    }
    arrivals_.clear();
}

double RequestWatch::WaitForNext(int timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    // Other files' renames also wake poll, so the loop checks again against a fixed deadline.
    while (arrivals_.empty()) {
        const double left = deadline - NowMs();
        if (left <= 0) {
            return -1;
        }
        pollfd watched{descriptor_, POLLIN, 0};
        // Rounding up avoids spinning: 0.4 ms left would otherwise become a timeout of 0.
        if (poll(&watched, 1, int(left) + 1) > 0) {
            ReadEvents();
        }
    }
    const double arrived = arrivals_.front();
    arrivals_.pop_front();
    return arrived;
}

int RequestWatch::Count() const
{
    DIR* folder = opendir(folder_.c_str());
    if (!folder) {
        return -1;
    }
    int count = 0;
    while (const dirent* entry = readdir(folder)) {
        if (std::strncmp(entry->d_name, RequestPrefix, sizeof RequestPrefix - 1) == 0) {
            ++count;
        }
    }
    closedir(folder);
    return count;
}

} // namespace tellwisp::bench
