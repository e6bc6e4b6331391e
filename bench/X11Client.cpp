/*
 * Keeps one xcb connection through which the benchmarks watch top-level windows, fake mouse input
 * and time answers. The constructor subscribes to the root window and sets ok_ last, so a failure
 * on the way leaves it false. Next() and Drain() both pass events to Handle(), which stamps,
 * filters and frees them. Handle() also starts the DAMAGE watch on new windows and takes serials
 * off pings_, which Ping() fills, so both depend on events being pulled.
 */
#include "X11Client.h"

#include "Timing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xtest.h>

namespace tellwisp::bench {

X11Client::X11Client()
{
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) {
        std::fprintf(stderr, "cannot connect to the X server at DISPLAY=%s\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    // Every top-level window is a child of the root window (there is no window manager), so
    // this brings its CreateNotify and MapNotify.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        connection_,
        xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        std::fprintf(stderr, "cannot watch the root window (X error %d)\n", error->error_code);
        std::free(error);
        return;
    }
    wmPid_ = Atom("_NET_WM_PID");
    targets_ = Atom("TARGETS");
    pingProperty_ = Atom("TELLWISP_BENCH_PING");
    requestor_ = xcb_generate_id(connection_);
    // Never mapped: it is only an address for selection answers. An input-only window must have
    // depth 0 and no border.
    xcb_create_window(connection_, 0, requestor_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, 0, nullptr);
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &xcb_test_id);
    if (!xtest || !xtest->present) {
        std::fprintf(stderr, "the X server has no XTEST extension\n");
        return;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return;
    }
    // The server refuses other DAMAGE requests until the client has negotiated a version, so the
    // exchange matters though its reply is dropped.
    std::free(xcb_damage_query_version_reply(connection_,
                                             xcb_damage_query_version(connection_, 1, 1), nullptr));
    // Extension event codes are assigned by the server at run time: a first_event of 91 gives 91 +
    // 0 = 91.
    damageNotify_ = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
    ok_ = true;
}

X11Client::~X11Client()
{
    // xcb_connect() never returns null, so this also holds after a failed connection. Closing it
    // makes the server drop requestor_ and the damage watches.
    xcb_disconnect(connection_);
}

xcb_atom_t X11Client::Atom(const char* name)
{
    // The 0 makes the server create the atom if no client has yet.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool X11Client::Handle(xcb_generic_event_t* event, Event& out)
{
    // Taken first, so that the handling below does not count in the time.
    const double now = NowMs();
    bool wanted = false;
    // The top bit marks events sent by another client, as selection answers are: 159 & 127 gives
    // 31, XCB_SELECTION_NOTIFY.
    const uint8_t type = event->response_type & 0x7f;
    // Errors of unchecked requests arrive here with type 0, which must not match a code not yet
    // set. The code is no constant, so it cannot be a case below.
    if (damageNotify_ != 0 && type == damageNotify_) {
        // Reported once a window: the damage is never repaired.
        const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        out = {Event::Painted, damage->drawable, 0, now};
        std::free(event);
        return true;
    }
    switch (type) {
    case XCB_CREATE_NOTIFY: {
        // Watched from its creation, so that no drawing comes before the watch. The server
        // drops the watch with the window.
        const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
        if (created->parent == root_ && !created->override_redirect &&
            created->window != requestor_) {
            xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            // Next() may go on to sleep in poll(), and a request still in the buffer would start
            // the watch too late.
            xcb_flush(connection_);
        }
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (map->event == root_ && !map->override_redirect) {
            out = {Event::Mapped, map->window, 0, now};
            wanted = true;
        }
        break;
    }
    case XCB_SELECTION_NOTIFY: {
        const auto* answer = reinterpret_cast<xcb_selection_notify_event_t*>(event);
        // The answer carries no serial, so the oldest ping is matched: after pings 7 and 8, the
        // first answer gives 7. A refusal counts as an answer too.
        if (answer->requestor == requestor_ && !pings_.empty()) {
            out = {Event::Pong, 0, pings_.front(), now};
            pings_.pop_front();
            wanted = true;
        }
        break;
    }
    default:
        break;
    }
    std::free(event);
    return wanted;
}

X11Client::Event X11Client::Next(int timeoutMs)
{
    Event out;
    // Fixed once, so that unwanted events do not prolong the wait.
    const double deadline = NowMs() + timeoutMs;
    for (;;) {
        // Events read along with an earlier reply already sit in xcb's queue, where poll() on the
        // socket would not see them. A timeout of 0 still returns a queued event.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if (Handle(event, out)) {
                return out;
            }
        }
        // A null event means either an empty queue or a broken connection.
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "the connection to the X server broke\n");
            std::exit(1);
        }
        const double left = deadline - NowMs();
        if (left <= 0) {
            return out;
        }
        pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // Rounded up: with 0.4 ms left, a timeout of 0 would spin. The result is not needed, since
        // the loop checks queue and clock again.
        poll(&watched, 1, int(left) + 1);
    }
}

void X11Client::Drain()
{
    // Dropped events still go through Handle(), so new windows get their watch and answered pings
    // leave pings_. Pings not yet answered stay and come later as Pong.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        Event ignored;
        Handle(event, ignored);
    }
}

pid_t X11Client::WindowPid(xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, wmPid_, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    pid_t pid = -1;
    // A missing property comes back with format 0, which leaves -1.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4) {
        pid = pid_t(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
    }
    std::free(reply);
    return pid;
}

bool X11Client::WindowOrigin(xcb_window_t window, int& x, int& y)
{
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
    // No reply means an error, such as a window already gone; x and y stay untouched.
    if (!reply) {
        return false;
    }
    x = reply->dst_x;
    y = reply->dst_y;
    std::free(reply);
    return true;
}

void X11Client::MoveWindow(xcb_window_t window, int x, int y)
{
    // The values must follow the order of the mask bits, x before y.
    const uint32_t position[] = {uint32_t(x), uint32_t(y)};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    Flush();
}

bool X11Client::WindowSize(xcb_window_t window, int& width, int& height)
{
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (!reply) {
        return false;
    }
    width = reply->width;
    height = reply->height;
    std::free(reply);
    return true;
}

void X11Client::MovePointer(int x, int y)
{
    // Detail 0 makes the coordinates absolute on the root window, not relative to the pointer.
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, int16_t(x),
                        int16_t(y), 0);
    Flush();
}

void X11Client::Press()
{
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Flush();
}

void X11Client::Release()
{
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Flush();
}

void X11Client::Click()
{
    // Both go out in one flush, so no round trip separates press from release.
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Flush();
}

bool X11Client::SelectionOwned()
{
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, XCB_ATOM_PRIMARY), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

void X11Client::Ping(uint32_t serial)
{
    // Queued in sending order, which Handle() relies on. Without an owner the server itself
    // answers, and that would pass for a Pong, so check SelectionOwned() first.
    pings_.push_back(serial);
    xcb_convert_selection(connection_, requestor_, XCB_ATOM_PRIMARY, targets_, pingProperty_,
                          XCB_CURRENT_TIME);
    Flush();
}

void X11Client::Flush()
{
    xcb_flush(connection_);
}

} // namespace tellwisp::bench
