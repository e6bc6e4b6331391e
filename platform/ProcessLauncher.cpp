/*
 * Counts hand-overs still running on detached threads, and checks each launch request before the
 * per-OS code gets it. Tickets raise and lower a shared count, on which the destructor of
 * PendingInputs waits.
 */
#include "platform/ProcessLauncher.h"

#include "platform/ProcessLauncherPrivate.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tellwisp {

struct PendingInputs::State
{
    std::mutex mutex;
    std::condition_variable changed;
    int pending = 0;
};

PendingInputs::PendingInputs() : state_(std::make_shared<State>()) {}

PendingInputs::~PendingInputs()
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    // Returns at once when the count is already zero. After a timeout, the remaining tickets keep
    // the state alive.
    state_->changed.wait_for(lock, std::chrono::seconds(30),
                             [this] { return state_->pending == 0; });
}

PendingInputs::Ticket::Ticket(PendingInputs* pending) : state_(pending ? pending->state_ : nullptr)
{
    if (state_) {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        ++state_->pending;
    }
}

PendingInputs::Ticket::~Ticket()
{
    Release();
}

void PendingInputs::Ticket::Release()
{
    if (state_) {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        --state_->pending;
        state_->changed.notify_all();
    }
    // Done after the lock is gone, since this may free the mutex. A second call, such as the
    // destructor's, then finds null and counts nothing down twice.
    state_.reset();
}

bool LaunchDetached(const QString& executablePath, const QStringList& arguments,
                    const ProgramInput& input, ProgramPriority priority, PendingInputs* pending)
{
    // A NUL cannot travel in an argument; refuse rather than cut the argument short.
    const QChar nul(u'\0');
    if (executablePath.isEmpty() || executablePath.contains(nul) ||
        std::any_of(arguments.begin(), arguments.end(),
                    [&](const QString& argument) { return argument.contains(nul); }))
        return false;
    // A negative index names no argument and passes here; with two arguments, 1 passes and 2 is
    // refused.
    if (input.extraInputArgument >= arguments.size())
        return false;
    return LaunchCheckedProgram(executablePath, arguments, input, priority, pending);
}

} // namespace tellwisp
