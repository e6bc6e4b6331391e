#pragma once

// How the program starts curl for one push, written out literally, so that tests compare what
// was started with the command meant rather than with the code that builds it; and the
// comparison, which names the field that differs.
//
// The same on every system: the App ID's and the secret's header lines on standard input, as
// UTF-8 (--header @-), and the body as the extra input, whose file name the launch appends to
// the "@" after --data-binary.

#include "platform/Platform.h"
#include "push/CurlDispatch.h"
#include "support/RecordingPlatform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

namespace tellwisp::testing {

struct ExpectedCurlStart
{
    QString program = QStringLiteral("curl");
    QStringList arguments;
    QByteArray standardInput;
    QByteArray extraInput;
    qsizetype extraInputArgument = -1;
};

// The header lines as curl must get them ("name;" for an empty value) and the body's bytes.
inline ExpectedCurlStart ExpectedCurlStartFor(const QString& appIdHeader,
                                              const QString& secretHeader, const QByteArray& body)
{
    const QStringList arguments = {QStringLiteral("--request"),
                                   QStringLiteral("POST"),
                                   QStringLiteral("--header"),
                                   QStringLiteral("@-"),
                                   QStringLiteral("--header"),
                                   QStringLiteral("Content-Type: application/json"),
                                   QStringLiteral("--data-binary"),
                                   QStringLiteral("@"),
                                   QStringLiteral("https://api.tellwisp.com/push/all")};
    return {QStringLiteral("curl"), arguments,
            appIdHeader.toUtf8() + '\n' + secretHeader.toUtf8() + '\n', body,
            arguments.indexOf(QStringLiteral("@"))};
}

// Where two byte strings part, short enough for a test log even for a body of many kilobytes
// (QCOMPARE shows only their starts).
inline QString BytesDifference(const QByteArray& actual, const QByteArray& expected)
{
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    const auto around = [at](const QByteArray& bytes) {
        return QString::fromLatin1(
            bytes.mid(qMax<qsizetype>(0, at - 20), 60).toPercentEncoding(" \"{}:,;@/-_."));
    };
    return QStringLiteral("%1 bytes where %2 were expected, first different at byte %3:\n"
                          "   Actual: ...%4...\n   Expected: ...%5...")
        .arg(actual.size())
        .arg(expected.size())
        .arg(at)
        .arg(around(actual), around(expected));
}

// Compares a start with the expected one field by field, so that a failure names the field.
// The caller returns when the test has failed (TELLWISP_COMPARE_CURL_START).
inline void CompareCurlStart(const QString& program, const QStringList& arguments,
                             const ProgramInput& input, const ExpectedCurlStart& expected)
{
    QCOMPARE(program, expected.program);
    QCOMPARE(arguments, expected.arguments);
    if (input.standardInput != expected.standardInput) {
        QFAIL(qPrintable(QStringLiteral("standard input: ") +
                         BytesDifference(input.standardInput, expected.standardInput)));
    }
    if (input.extraInput != expected.extraInput) {
        QFAIL(qPrintable(QStringLiteral("extra input: ") +
                         BytesDifference(input.extraInput, expected.extraInput)));
    }
    QCOMPARE(input.extraInputArgument, expected.extraInputArgument);
}

inline void CompareCurlStart(const RecordedStart& started, const ExpectedCurlStart& expected)
{
    CompareCurlStart(started.name, started.arguments, started.input, expected);
}

// A command is started as the program CurlProgram.
inline void CompareCurlStart(const CurlCommand& command, const ExpectedCurlStart& expected)
{
    CompareCurlStart(QLatin1String(CurlProgram), command.arguments, command.input, expected);
}

} // namespace tellwisp::testing

// Fails the test, naming the field, unless `started` (a RecordedStart or a CurlCommand) is the
// expected start.
#define TELLWISP_COMPARE_CURL_START(started, expected)                                             \
    do {                                                                                           \
        tellwisp::testing::CompareCurlStart(started, expected);                                    \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
