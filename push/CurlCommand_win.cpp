#include "push/CurlDispatch.h"

namespace tellwisp {

// Windows has no file name for an inherited pipe that curl could open, so the whole request
// travels as a config file on standard input: nothing of it appears on the command line.
CurlCommand CurlCommandFor(const PushRequest& request)
{
    CurlCommand command;
    command.arguments = CurlConfigArguments();
    command.input.standardInput = CurlConfig(request);
    return command;
}

} // namespace tellwisp
