// The counts as Qt 6.8 and later hand them to a platform's accessibility bridge: announcements
// from the focused field, which the Windows bridge raises as UI Automation notifications and the
// Linux one as AT-SPI announcements. Read here through Qt's update handler, which takes every
// event in the bridge's place, so the same check runs on every platform, Wine's included.

#include "composer/Main.h"
#include "composer/NotificationMemo.h"
#include "support/ComposerFixture.h"
#include "support/UserInput.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {

struct Announcement
{
    QString message;
    bool fromFocusedField = false;
};

QList<Announcement> announced;

void RecordAnnouncement(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Announcement) {
        const auto* announcement = static_cast<QAccessibleAnnouncementEvent*>(event);
        const QWidget* focused = QApplication::focusWidget();
        announced.append({announcement->message(), focused && event->object() == focused});
    }
}

NotificationMemo* Memo(TFormMain& form)
{
    return Control<NotificationMemo>(form, "MemoNotificationText");
}

using UserSteps = std::function<void(TFormMain&)>;

} // namespace

Q_DECLARE_METATYPE(UserSteps)

class CountAnnouncementTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As when a screen reader listens.
        QAccessible::setActive(true);
        previous_ = QAccessible::installUpdateHandler(RecordAnnouncement);
    }

    void cleanupTestCase() { QAccessible::installUpdateHandler(previous_); }

    void countIsAnnouncedFromTheFocusedField_data()
    {
        QTest::addColumn<UserSteps>("steps");
        QTest::addColumn<QStringList>("expected");

        const auto message = [](int left) {
            return QStringLiteral("Notification text: %1 characters left").arg(left);
        };
        QTest::addRow("typing the memo full, and keys refused there")
            << UserSteps(
                   [](TFormMain& form) { TypeWaitingForEachKey(Memo(form), QString(109, u'a')); })
            << QStringList{message(20), message(10), message(0), message(0), message(0)};
        QTest::addRow("nothing while far from the limit") << UserSteps([](TFormMain& form) {
            TypeWaitingForEachKey(Memo(form), QString(86, u'a'));
        }) << QStringList{};
        QTest::addRow("reset") << UserSteps([](TFormMain& form) {
            TypeWaitingForEachKey(Memo(form), QStringLiteral("Hi"));
            Control<QPushButton>(form, "BtnResetFields")->click();
            QCoreApplication::sendPostedEvents();
        }) << QStringList{message(107)};
    }

    void countIsAnnouncedFromTheFocusedField()
    {
        QFETCH(UserSteps, steps);
        QFETCH(QStringList, expected);
        ComposerWindow window;
        QVERIFY(window.RunUntilActive());
        QCoreApplication::sendPostedEvents();
        announced.clear();

        steps(window.form);

        QStringList messages;
        for (const Announcement& announcement : announced) {
            messages.append(announcement.message);
            QVERIFY2(announcement.fromFocusedField, qPrintable(announcement.message));
        }
        QCOMPARE(messages, expected);
    }

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

QTEST_MAIN(CountAnnouncementTest)
#include "CountAnnouncementTest.moc"
