#pragma once

// The benchmarks' own connection to the X server: it sees top-level windows being mapped and
// first drawn into (DAMAGE extension) the moment the server reports it, clicks through the XTEST
// extension as a real mouse would, and pings a program's event loop.
//
// The ping asks the owner of the PRIMARY selection (the program, once text is selected in it)
// which formats the selection comes in. Qt answers that on its GUI thread, between the events
// it handles there, so the time to the answer is how long the program kept that thread busy.
// (Qt 6.4 does not answer the window manager's _NET_WM_PING.)

#include <cstdint>
#include <deque>
#include <sys/types.h>
#include <xcb/xcb.h>

namespace tellwisp::bench {

class X11Client
{
public:
    // Connects to $DISPLAY.
    X11Client();
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    // Whether the connection stands and the server has XTEST and DAMAGE.
    bool Ok() const { return ok_; }

    struct Event
    {
        enum Kind
        {
            None,    // nothing within the time asked for
            Mapped,  // a top-level window was mapped
            Painted, // something was first drawn into a top-level window
            Pong,    // the selection's owner answered a ping
        } kind = None;
        xcb_window_t window = 0; // the window mapped or painted
        uint32_t serial = 0;     // the ping answered
        double atMs = 0;         // when it reached us (NowMs)
    };

    // The next event of interest, waiting at most `timeoutMs`.
    Event Next(int timeoutMs);
    // Forgets the events queued so far.
    void Drain();

    // The process that owns a window (its _NET_WM_PID), or -1.
    pid_t WindowPid(xcb_window_t window);
    // Where the window's origin is on the screen.
    bool WindowOrigin(xcb_window_t window, int& x, int& y);
    // Moves a top-level window (there is no window manager to object).
    void MoveWindow(xcb_window_t window, int x, int y);
    // The window's size without border.
    bool WindowSize(xcb_window_t window, int& width, int& height);

    void MovePointer(int x, int y);
    // Presses, releases, or presses and releases the left button where the pointer is.
    void Press();
    void Release();
    void Click();
    // Whether some program owns the PRIMARY selection, so that it can be pinged.
    bool SelectionOwned();
    // Asks the selection's owner to answer; its answer comes as a Pong with this serial.
    void Ping(uint32_t serial);
    void Flush();

private:
    xcb_atom_t Atom(const char* name);
    bool Handle(xcb_generic_event_t* event, Event& out);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t requestor_ = 0; // where the answers to pings go
    xcb_atom_t wmPid_ = 0;
    xcb_atom_t targets_ = 0;
    xcb_atom_t pingProperty_ = 0;
    std::deque<uint32_t> pings_; // sent and not yet answered; the owner answers in order
    uint8_t damageNotify_ = 0;   // the DAMAGE extension's event code
    bool ok_ = false;
};

} // namespace tellwisp::bench
