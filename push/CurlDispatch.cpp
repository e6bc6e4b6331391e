#include "push/CurlDispatch.h"

#include "platform/Platform.h"
#include "push/CurlLocation.h"

namespace tellwisp {

namespace {

// The white space curl skips after a header's colon.
bool IsCurlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

} // namespace

QString CurlHeader(const QString& header)
{
    QString line = header;
    line.remove(QChar(0));
    line.remove(u'\r');
    line.remove(u'\n');
    const qsizetype colon = line.indexOf(u':');
    if (colon <= 0) {
        return line;
    }
    for (qsizetype i = colon + 1; i < line.size(); ++i) {
        if (!IsCurlSpace(line[i])) {
            return line;
        }
    }
    return line.left(colon) + u';';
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
                         QStringLiteral("--header"),     CurlHeader(request.contentTypeHeader),
                         QStringLiteral("--data-binary")};
    // The "@" that comes next, to which the launch appends the body's file name.
    command.input.extraInputArgument = command.arguments.size();
    command.arguments += {QStringLiteral("@"), request.url};
    command.input.standardInput = CurlHeader(request.appIdHeader).toUtf8() + '\n' +
                                  CurlHeader(request.secretHeader).toUtf8() + '\n';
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
