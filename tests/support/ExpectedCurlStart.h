#pragma once

// How the program starts curl for one push, written out literally, so that tests compare what
// was started with the command meant rather than with the code that builds it.
//
// The same on every system: the App ID's header line on the command line, the secret's header
// line on standard input (--header @-) and the body as the extra input, whose file name the
// launch appends to the "@" after --data-binary (argument 9).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tellwisp::testing {

struct ExpectedCurlStart
{
    QStringList arguments;
    QByteArray standardInput;
    QByteArray extraInput;
    qsizetype extraInputArgument = -1;
};

// The header lines as curl must get them ("name;" for an empty value) and the body's bytes.
inline ExpectedCurlStart ExpectedCurlStartFor(const QString& appIdHeader,
                                              const QString& secretHeader, const QByteArray& body)
{
    return {{QStringLiteral("--request"), QStringLiteral("POST"), QStringLiteral("--header"),
             appIdHeader, QStringLiteral("--header"), QStringLiteral("@-"),
             QStringLiteral("--header"), QStringLiteral("Content-Type: application/json"),
             QStringLiteral("--data-binary"), QStringLiteral("@"),
             QStringLiteral("https://api.tellwisp.com/push/all")},
            secretHeader.toUtf8() + '\n',
            body,
            9};
}

} // namespace tellwisp::testing
