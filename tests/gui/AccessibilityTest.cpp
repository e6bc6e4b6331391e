// What assistive technologies learn of the window, read in process through Qt's accessibility
// interfaces (the screen-reader test reads the same over AT-SPI).

#include "composer/Main.h"
#include "composer/NotificationMemo.h"
#include "support/ComposerFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {

QAccessibleInterface* Accessible(const TFormMain& form, const QString& name)
{
    QObject* object =
        name == form.objectName() ? const_cast<TFormMain*>(&form) : form.findChild<QObject*>(name);
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsSayWhatTheyHold_data();
    void controlsSayWhatTheyHold();
    void countersFollowTheirNumber();
};

void AccessibilityTest::controlsSayWhatTheyHold_data()
{
    QTest::addColumn<QByteArray>("credentials");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const QByteArray both = "[Tellwisp Keys]\nAppID=app-1234\nSecret=top-secret\n";
    const QByteArray noSecret = "[Tellwisp Keys]\nAppID=app-1234\nSecret=\n";
    const QByteArray noAppId = "[Tellwisp Keys]\nAppID=\nSecret=top-secret\n";
    QTest::addRow("window") << both << "FormMain" << QAccessible::Window << "Tellwisp Sender 1.2"
                            << "";
    QTest::addRow("message counter") << both << "Label2" << QAccessible::StaticText
                                     << "107 characters left in the notification text"
                                     << "";
    QTest::addRow("long-text counter")
        << both << "Label4" << QAccessible::StaticText << "555 characters left in the long text"
        << "";
    QTest::addRow("message") << both << "MemoNotificationText" << QAccessible::EditableText
                             << "Notification text"
                             << "Enter notification text";
    QTest::addRow("option field") << both << "EditOwnIcon" << QAccessible::EditableText
                                  << "Own Icon"
                                  << "Enter your own icon URL";
    QTest::addRow("limited option field")
        << both << "EditCustomNotificationTitle" << QAccessible::EditableText
        << "Custom Notification Title"
        << "Enter your own notification title";
    QTest::addRow("App ID") << both << "Label9" << QAccessible::StaticText << "App ID app-1234"
                            << "";
    QTest::addRow("App ID not set")
        << noAppId << "Label9" << QAccessible::StaticText << "App ID not set"
        << "";
    QTest::addRow("secret: only that it is set")
        << both << "Label10" << QAccessible::StaticText << "Secret set"
        << "";
    QTest::addRow("secret not set")
        << noSecret << "Label10" << QAccessible::StaticText << "Secret not set"
        << "";
    QTest::addRow("link") << both << "Label11" << QAccessible::Link << "www.tellwisp.com"
                          << "Opens the web site http://www.tellwisp.com";
}

void AccessibilityTest::controlsSayWhatTheyHold()
{
    QFETCH(QByteArray, credentials);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    RecordingPlatform platform;
    SetUpWorkingPlatform(platform, credentials);
    TFormMain form(platform);
    platform.Run(form);
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QAccessibleInterface* accessible = Accessible(form, control);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    QVERIFY(!accessible->text(QAccessible::Name).contains(QStringLiteral("top-secret")));
}

void AccessibilityTest::countersFollowTheirNumber()
{
    RecordingPlatform platform;
    SetUpWorkingPlatform(platform);
    TFormMain form(platform);
    platform.Run(form);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAccessibleInterface* message = Accessible(form, QStringLiteral("Label2"));
    QAccessibleInterface* longText = Accessible(form, QStringLiteral("Label4"));

    QTest::keyClicks(Control<NotificationMemo>(form, "MemoNotificationText"), QStringLiteral("Hi"));
    Control<QCheckBox>(form, "CBLongText")->setChecked(true);
    QTest::keyClicks(Control<QLineEdit>(form, "EditLongText"), QStringLiteral("x"));

    // Without a platform bridge Qt sends no events here; the screen-reader test hears them.
    QCOMPARE(message->text(QAccessible::Name),
             QStringLiteral("105 characters left in the notification text"));
    QCOMPARE(longText->text(QAccessible::Name),
             QStringLiteral("554 characters left in the long text"));
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
