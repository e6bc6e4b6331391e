#include "push/CurlDispatch.h"

namespace tellwisp {

// Everything but the secret and the body goes on the command line, in the order of the request.
// The secret's header line comes on standard input ("--header @-" reads header lines from
// there), so no other user can see it in the process list. The body comes through a pipe that
// curl reads as the file /dev/fd/3: it may be far larger than the 128 KiB a single argument can
// hold, and --data-binary sends a file's bytes unchanged.
CurlCommand CurlCommandFor(const PushRequest& request)
{
    CurlCommand command;
    command.arguments = {QStringLiteral("--request"),
                         request.method,
                         QStringLiteral("--header"),
                         CurlHeader(request.headers.value(0)),
                         QStringLiteral("--header"),
                         QStringLiteral("@-"),
                         QStringLiteral("--header"),
                         CurlHeader(request.headers.value(2)),
                         QStringLiteral("--data-binary"),
                         QStringLiteral("@/dev/fd/3"),
                         request.url};
    command.input.standardInput = CurlHeader(request.headers.value(1)).toUtf8() + '\n';
    command.input.extraInput = request.body.toUtf8();
    return command;
}

} // namespace tellwisp
