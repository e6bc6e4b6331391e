// Starts a real program through LaunchDetached: tellwisp-input-recorder, which writes the
// arguments and the inputs it received into files of a temporary folder, since its own output
// goes to the null device.

#include "platform/ProcessLauncher.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tellwisp {

namespace {

constexpr int Timeout = 20000;

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every byte value, repeated up to `size` bytes.
QByteArray EveryByteValue(qsizetype size)
{
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(i % 251);
    return data;
}

QString Recorder()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/tellwisp-input-recorder.exe");
}

} // namespace

class ProcessLauncherTest : public QObject
{
    Q_OBJECT

private slots:
    // A fresh folder for every row: each looks for files of the same names.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void inputsArriveWhole_data()
    {
        QTest::addColumn<QByteArray>("standardInput");
        QTest::addColumn<QByteArray>("extraInput");
        QTest::addRow("small") << QByteArray("x-tellwisp-secret:s\n") << QByteArray("{}");
        QTest::addRow("300 KB body")
            << QByteArray("x-tellwisp-secret:s\n") << EveryByteValue(300 * 1000);
        QTest::addRow("both 5 MiB") << EveryByteValue(5 << 20) << EveryByteValue((5 << 20) + 7);
        // Named, so there must be something to open, even with nothing in it.
        QTest::addRow("empty body") << QByteArray("line\n") << QByteArray();
    }

    // The extra input comes through a named pipe whose name the launch appends to the argument.
    void inputsArriveWhole()
    {
        QFETCH(QByteArray, standardInput);
        QFETCH(QByteArray, extraInput);
        const QString out = folder_->filePath(QStringLiteral("done"));
        ProgramInput input{standardInput, extraInput};
        input.extraInputArgument = 1;

        QVERIFY(LaunchDetached(Recorder(), {out, QStringLiteral("@")}, input));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        const QByteArray argument = ReadFile(out + ".args");
        QVERIFY2(argument.startsWith("@\\\\.\\pipe\\tellwisp-"), argument.constData());
        QCOMPARE(ReadFile(out + ".3").size(), extraInput.size());
        QCOMPARE(ReadFile(out + ".3"), extraInput);
        QCOMPARE(ReadFile(out + ".0"), standardInput);
    }

    void everyStartHasItsOwnPipe()
    {
        QStringList names;
        for (const char* data : {"first", "second"}) {
            const QString out = folder_->filePath(QLatin1String(data));
            ProgramInput input{{}, data};
            input.extraInputArgument = 1;
            QVERIFY(LaunchDetached(Recorder(), {out, QStringLiteral("@")}, input));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
            QCOMPARE(ReadFile(out + ".3"), QByteArray(data));
            names << QString::fromUtf8(ReadFile(out + ".args"));
        }
        QVERIFY(names[0] != names[1]);
    }

    void argumentsArriveUnchanged_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("blanks and quotes")
            << QStringList{"two words", "say \"hi\"", "\"", "tab\there"};
        QTest::addRow("backslashes") << QStringList{"C:\\dir\\", "a\\\\\"b", "\\\\", "end\\"};
        QTest::addRow("empty") << QStringList{"", "x", ""};
        QTest::addRow("beyond ASCII") << QStringList{"caf\u00E9", "\u4E2D\u6587", "\U0001F389"};
    }

    void argumentsArriveUnchanged()
    {
        QFETCH(QStringList, arguments);
        const QString out = folder_->filePath(QStringLiteral("done"));

        QVERIFY(LaunchDetached(Recorder(), QStringList{out} + arguments, {}));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Timeout);
        QByteArray expected;
        for (const QString& argument : arguments)
            expected += argument.toUtf8() + '\n';
        QCOMPARE(ReadFile(out + ".args"), expected);
    }

    void extraInputWithoutItsArgumentIsRefused_data()
    {
        QTest::addColumn<qsizetype>("argument");
        QTest::addRow("no argument names it") << qsizetype(-1);
        QTest::addRow("past the last argument") << qsizetype(1);
    }

    void extraInputWithoutItsArgumentIsRefused()
    {
        QFETCH(qsizetype, argument);
        const QString out = folder_->filePath(QStringLiteral("done"));
        ProgramInput input{{}, "unreachable"};
        input.extraInputArgument = argument;

        QVERIFY(!LaunchDetached(Recorder(), {out}, input));
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

} // namespace tellwisp

QTEST_GUILESS_MAIN(tellwisp::ProcessLauncherTest)
#include "ProcessLauncherTest_win.moc"
