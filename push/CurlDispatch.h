#pragma once

// Hands a push request to the curl tool.
//
// curl is started by name, without a shell, with the request's parts in the order method,
// three header lines, body, URL. The credentials' header lines come on standard input: the
// secret stays off the command line, where other users of the machine could read it, and both
// reach curl as UTF-8 on every system (on Windows a command line reaches a curl that is no
// Unicode build in the ANSI code page). The body, which may be far larger than a command line
// can hold, travels as a stream. curl still reads the user's own .curlrc first, as it would for
// any command line.

#include "platform/Platform.h"
#include "push/PushRequest.h"

#include <QStringList>

namespace tellwisp {

inline constexpr char CurlProgram[] = "curl";

struct CurlCommand
{
    QStringList arguments;
    ProgramInput input;
};

// How curl is asked to send `request`.
CurlCommand CurlCommandFor(const PushRequest& request);

// A header's line as curl must be given it: the name, a colon and the value. curl leaves out a
// custom header whose value is empty or blank ("name:"), taking it as a wish to drop one of its
// own headers; "name;" is its way to send the header with an empty value. A NUL, CR or LF cannot
// travel in a header line and is left out (on standard input a line break would start another
// header).
QString CurlHeaderLine(const HttpHeader& header);

// Starts curl, found by FindCurl (CurlLocation.h), with the request and returns at once;
// nothing is reported if that fails.
void SendPushRequest(const PushRequest& request, Platform& platform);

} // namespace tellwisp
