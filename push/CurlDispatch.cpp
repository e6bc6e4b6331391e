#include "push/CurlDispatch.h"

#include "platform/Platform.h"
#include "push/CurlLocation.h"

#include <algorithm>

namespace tellwisp {

namespace {

// The white space curl skips after a header's colon.
bool IsCurlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

} // namespace

QString CurlHeaderLine(const HttpHeader& header)
{
    QString value = header.value;
    value.remove(QChar(0));
    value.remove(u'\r');
    value.remove(u'\n');
    if (std::all_of(value.cbegin(), value.cend(), IsCurlSpace)) {
        return header.name + u';';
    }
    return header.name + u':' + value;
}

// The App ID's and the secret's header lines come on standard input, in that order ("--header
// @-" reads header lines from there, and curl sends them in the order read, before the content
// type). The body comes as the program's extra input, a stream that curl opens as a file
// ("--data-binary @" and the file name the launch appends), sending its bytes unchanged.
CurlCommand CurlCommandFor(const PushRequest& request)
{
    CurlCommand command;
    command.arguments = {QStringLiteral("--request"),    request.method,
                         QStringLiteral("--header"),     QStringLiteral("@-"),
                         QStringLiteral("--header"),     CurlHeaderLine(request.contentType),
                         QStringLiteral("--data-binary")};
    // The "@" that comes next, to which the launch appends the body's file name.
    command.input.extraInputArgument = command.arguments.size();
    command.arguments += {QStringLiteral("@"), request.url};
    command.input.standardInput = CurlHeaderLine(request.appId).toUtf8() + '\n' +
                                  CurlHeaderLine(request.secret).toUtf8() + '\n';
    command.input.extraInput = request.body.toUtf8();
    return command;
}

void SendPushRequest(const PushRequest& request, Platform& platform)
{
    // Found as the start-up check found it; gone since then, nothing is started.
    const QString curl = FindCurl(platform);
    if (curl.isEmpty()) {
        return;
    }
    const CurlCommand command = CurlCommandFor(request);
    // curl is the program's own work in the background: it never comes before the window.
    platform.StartProgram(curl, command.arguments, ProgramPriority::Background, command.input);
}

} // namespace tellwisp
