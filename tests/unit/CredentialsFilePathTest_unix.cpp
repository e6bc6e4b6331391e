// Where the program looks for the credentials file on Linux: beside the executable when a file
// is there, else in the user's own configuration folder.

#include "credentials/CredentialsFile.h"
#include "support/RecordingPlatform.h"

#include <QTest>

using namespace tellwisp;

using Environment = QHash<QString, QString>;

class CredentialsFilePathTest : public QObject
{
    Q_OBJECT

private slots:
    void chosenPath_data();
    void chosenPath();
};

void CredentialsFilePathTest::chosenPath_data()
{
    QTest::addColumn<bool>("fileBesideExecutable");
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");

    const QString beside = QStringLiteral("/opt/tellwisp/TellwispSender.ini");
    const QString inHome = QStringLiteral("/home/ann/.config/tellwisp-sender/TellwispSender.ini");

    QTest::addRow("file beside the executable wins over the configuration folder")
        << true << Environment{{"XDG_CONFIG_HOME", "/home/ann/cfg"}} << "/home/ann" << beside;
    QTest::addRow("no file beside it, XDG_CONFIG_HOME unset")
        << false << Environment{} << "/home/ann" << inHome;
    QTest::addRow("XDG_CONFIG_HOME set")
        << false << Environment{{"XDG_CONFIG_HOME", "/home/ann/cfg"}} << "/home/ann"
        << "/home/ann/cfg/tellwisp-sender/TellwispSender.ini";
    // The joined path must hold one slash, not "/srv/cfg//tellwisp-sender".
    QTest::addRow("XDG_CONFIG_HOME with a trailing slash")
        << false << Environment{{"XDG_CONFIG_HOME", "/srv/cfg/"}} << "/home/ann"
        << "/srv/cfg/tellwisp-sender/TellwispSender.ini";
    QTest::addRow("XDG_CONFIG_HOME empty counts as unset")
        << false << Environment{{"XDG_CONFIG_HOME", ""}} << "/home/ann" << inHome;
    // A relative value falls through to the home folder, just as an empty one does.
    QTest::addRow("XDG_CONFIG_HOME relative is ignored")
        << false << Environment{{"XDG_CONFIG_HOME", "cfg"}} << "/home/ann" << inHome;
    QTest::addRow("home with a trailing slash") << false << Environment{} << "/home/ann/" << inHome;
    // Here the home folder is itself the separator: "/" must give "/.config", not "//.config".
    QTest::addRow("the root folder as home") << false << Environment{} << "/"
                                             << "/.config/tellwisp-sender/TellwispSender.ini";
    // With no absolute folder to build on, the path beside the executable is the last resort,
    // although no file is there.
    QTest::addRow("no home and no XDG_CONFIG_HOME: beside the executable")
        << false << Environment{} << "" << beside;
    QTest::addRow("relative home and no XDG_CONFIG_HOME: beside the executable")
        << false << Environment{} << "ann" << beside;
    // An absolute XDG_CONFIG_HOME is enough by itself; the missing home folder must not push the
    // choice back to the executable.
    QTest::addRow("no home but XDG_CONFIG_HOME set")
        << false << Environment{{"XDG_CONFIG_HOME", "/srv/cfg"}} << ""
        << "/srv/cfg/tellwisp-sender/TellwispSender.ini";
}

void CredentialsFilePathTest::chosenPath()
{
    QFETCH(bool, fileBesideExecutable);
    // The alias is needed here: the comma in QHash<QString, QString> would split the macro's
    // argument.
    QFETCH(Environment, environment);
    QFETCH(QString, home);
    QFETCH(QString, expected);

    RecordingPlatform platform;
    platform.executableFolder = QStringLiteral("/opt/tellwisp/");
    if (fileBesideExecutable) {
        // The content is empty because the choice depends on the file being there, not on what it
        // holds.
        platform.files.insert(QStringLiteral("/opt/tellwisp/TellwispSender.ini"), "");
    }
    platform.environment = environment;
    platform.homeFolder = home;

    QCOMPARE(CredentialsFilePath(platform), expected);
}

QTEST_GUILESS_MAIN(CredentialsFilePathTest)
#include "CredentialsFilePathTest_unix.moc"
