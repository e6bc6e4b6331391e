#pragma once

// What the launcher's own files share, and nothing else needs: the per-OS start behind
// LaunchDetached, and the threads that hand a start over to its program.

#include "platform/ProcessLauncher.h"

#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace tellwisp {

// Counts one hand-over in a PendingInputs from its creation until it is destroyed or released.
class PendingInputs::Ticket
{
public:
    explicit Ticket(PendingInputs* pending);
    Ticket(Ticket&& other) noexcept = default;
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    Ticket& operator=(Ticket&&) = delete;
    ~Ticket();

    // Ends the count before the ticket is destroyed: the hand-over is done, though the thread
    // that holds the ticket goes on.
    void Release();

private:
    std::shared_ptr<State> state_;
};

// The per-OS part of LaunchDetached, for arguments it has checked.
bool LaunchCheckedProgram(const QString& executablePath, const QStringList& arguments,
                          const ProgramInput& input, ProgramPriority priority,
                          PendingInputs* pending);

// Runs `work(ticket)` on a thread of its own, which nobody waits for, and returns at once. The
// thread counts as a hand-over in `pending` (when given) until `work` returns or releases the
// ticket. False when the system has no thread to spare; `work` is then destroyed unrun, and so
// are the handles or descriptors it owns.
template <typename Work> bool RunOnDetachedThread(PendingInputs* pending, Work work)
{
    try {
        std::thread([work = std::move(work), ticket = PendingInputs::Ticket(pending)]() mutable {
            work(ticket);
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace tellwisp
