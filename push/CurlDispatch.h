#pragma once

// Hands a push request to the curl tool.
//
// curl is started by name, without a shell, with the request's parts in the order method,
// three header lines, body, URL. How each part reaches curl differs by system (see
// CurlCommand_unix.cpp and CurlCommand_win.cpp); on every system the secret stays off the
// command line, where other users of the machine could read it. curl still reads the user's
// own .curlrc first, as it would for any command line.

#include "platform/Platform.h"
#include "push/PushRequest.h"

#include <QByteArray>
#include <QStringList>

namespace tellwisp {

inline constexpr char CurlProgram[] = "curl";

struct CurlCommand
{
    QStringList arguments;
    ProgramInput input;
};

// How curl is asked to send `request` on this system.
CurlCommand CurlCommandFor(const PushRequest& request);

// A header line as curl must be given it. curl leaves out a custom header whose value is empty
// or blank ("name:"), taking it as a wish to drop one of its own headers; "name;" is its way to
// send the header with an empty value. A NUL cannot travel in a header and is left out.
QString CurlHeader(const QString& header);

// curl reading its whole command from a config file on standard input.
QStringList CurlConfigArguments();

// The config text for `request`: one option a line, each value quoted and escaped so that curl
// reads back exactly the request's text, encoded as UTF-8. curl 7.88 takes config lines of at
// most 100 KiB, which bounds the body sent this way.
QByteArray CurlConfig(const PushRequest& request);

// Starts curl with the request and returns at once; nothing is reported if that fails.
void SendPushRequest(const PushRequest& request, Platform& platform);

} // namespace tellwisp
