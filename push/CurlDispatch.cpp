#include "push/CurlDispatch.h"

#include "platform/Platform.h"

namespace tellwisp {

namespace {

// A quoted value in curl's config syntax. Inside quotes curl turns \t \n \r \v into their
// control characters and takes any other character after a backslash as itself, so these
// escapes are enough for curl to read back every byte but NUL. No config line can hold a NUL
// (curl would end the value there and run the next line into it), so a NUL is left out.
void AppendQuoted(QByteArray& out, const QByteArray& value)
{
    out += '"';
    for (const char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\v':
            out += "\\v";
            break;
        case '\0':
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

void AppendOption(QByteArray& out, const char* name, const QString& value)
{
    out += name;
    out += " = ";
    AppendQuoted(out, value.toUtf8());
    out += '\n';
}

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

QStringList CurlConfigArguments()
{
    return {QStringLiteral("--config"), QStringLiteral("-")};
}

QByteArray CurlConfig(const PushRequest& request)
{
    QByteArray config;
    config.reserve(request.body.size() + request.url.size() + 256);
    AppendOption(config, "request", request.method);
    for (const QString& header : request.headers) {
        AppendOption(config, "header", CurlHeader(header));
    }
    AppendOption(config, "data-raw", request.body);
    AppendOption(config, "url", request.url);
    return config;
}

void SendPushRequest(const PushRequest& request, Platform& platform)
{
    const CurlCommand command = CurlCommandFor(request);
    platform.StartProgram(QLatin1String(CurlProgram), command.arguments, command.input);
}

} // namespace tellwisp
