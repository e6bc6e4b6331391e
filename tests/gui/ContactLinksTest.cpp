// The E-mail button and the web-site link.

#include "contact/ContactLinks.h"

#include "composer/Main.h"
#include "composer/NotificationMemo.h"
#include "contact/LinkLabel.h"
#include "support/ComposerFixture.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace tellwisp;
using namespace tellwisp::testing;

// Drives the composer window through its contact controls and checks what reaches the window's
// recording platform. Each test builds its own ComposerWindow, so the openedUrls counts start
// afresh in each data row. The mail button is exercised with and without typed text, while the
// site link is exercised by mouse, by keyboard and through its accessibility action. Functions
// ending in _data supply rows to the test of the same name, which fetches them by column name.
class ContactLinksTest : public QObject
{
    Q_OBJECT

private slots:
    void emailOpensMessageWithSubject_data();
    void emailOpensMessageWithSubject();
    void linkShowsHandFromFirstEntryAndOpensSite();
    void linkOpensSiteOncePerClick_data();
    void linkOpensSiteOncePerClick();
    void linkOpensSiteFromKeyboard_data();
    void linkOpensSiteFromKeyboard();
    void linkIsALinkWithPressAction();
};

namespace {

// The mouse events a widget receives from Qt, in order: for a double click the second press
// arrives as a double-click event.
enum class Mouse
{
    Press,
    Release,
    ReleaseOutside,
    DoubleClick,
    RightPress,
    RightRelease
};

// Builds one mouse event and delivers it straight to the target, so a row decides exactly which
// sequence the widget sees, including a double-click event in place of a second press. sendEvent
// returns after the event is handled, so callers can check the outcome at once.
void Send(QWidget* target, Mouse what)
{
    const bool outside = what == Mouse::ReleaseOutside;
    // The point is relative to the target, whose top-left corner is (0, 0), so (-5, -5) lies
    // outside at any size.
    const QPointF local = outside ? QPointF(-5, -5) : QPointF(target->rect().center());
    const bool right = what == Mouse::RightPress || what == Mouse::RightRelease;
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    // A double click counts as a press here: it gets its own event type below, but the button is
    // held down just the same.
    const bool press =
        what == Mouse::Press || what == Mouse::DoubleClick || what == Mouse::RightPress;
    const QEvent::Type type = what == Mouse::DoubleClick ? QEvent::MouseButtonDblClick
                              : press                    ? QEvent::MouseButtonPress
                                                         : QEvent::MouseButtonRelease;
    // The fourth argument is the button that caused the event, the fifth the buttons still held
    // after it. RightPress therefore passes RightButton twice, while RightRelease passes
    // RightButton and then NoButton.
    QMouseEvent event(type, local, target->mapToGlobal(local), button,
                      press ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

void ContactLinksTest::emailOpensMessageWithSubject_data()
{
    QTest::addColumn<QString>("message");
    QTest::addRow("nothing composed") << QString();
    QTest::addRow("while composing") << QStringLiteral("half-written");
}

void ContactLinksTest::emailOpensMessageWithSubject()
{
    QFETCH(QString, message);

    ComposerWindow window;
    window.Run();
    TFormMain& form = window.form;
    auto* memo = Control<NotificationMemo>(form, "MemoNotificationText");
    auto* send = Control<QPushButton>(form, "BtnSendPush");
    QTest::keyClicks(memo, message);
    // Taken after typing and before the click, so the later comparison detects a change made by
    // the button whichever state the text produced.
    const bool sendEnabled = send->isEnabled();

    QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);

    // QCOMPARE leaves the function on failure, so at(0) below is not reached with an empty list.
    QCOMPARE(window.platform.openedUrls.size(), 1);
    const RecordedUrl& opened = window.platform.openedUrls.at(0);
    // What the mail program receives once the desktop has encoded the blanks, part by part
    // before the exact text, so that a failure says which part is wrong.
    const QUrl url(opened.url);
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("support@tellwisp.com"));
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("Tellwisp Sender 1.2 Application Comment"));
    QCOMPARE(opened.url, QStringLiteral("mailto:support@tellwisp.com?subject=Tellwisp Sender 1.2 "
                                        "Application Comment"));
    // Shown as the mail program likes it, in front of the window.
    QCOMPARE(opened.show, ShowCommand::Show);
    QCOMPARE(opened.owner, &form);
    // The window is not touched.
    QCOMPARE(memo->Text(), message);
    QCOMPARE(send->isEnabled(), sendEnabled);
    QVERIFY(window.platform.startedPrograms.isEmpty());
}

void ContactLinksTest::linkShowsHandFromFirstEntryAndOpensSite()
{
    ComposerWindow window;
    QVERIFY(window.RunUntilExposed());
    TFormMain& form = window.form;
    auto* link = Control<LinkLabel>(form, "Label11");
    QCOMPARE(link->text(), QStringLiteral("www.tellwisp.com"));
    QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseMove(link);
    // The move reaches the label through event processing, so the check is retried until the
    // cursor changes or the wait runs out.
    QTRY_COMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&form, QPoint(300, 150));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor); // never set back

    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(window.platform.openedUrls.size(), 1);
    QCOMPARE(window.platform.openedUrls.at(0).url, QStringLiteral("http://www.tellwisp.com"));
    QCOMPARE(window.platform.openedUrls.at(0).show, ShowCommand::Maximized);
    // Unlike the mail message, which is opened with the form as owner, the site is opened with
    // none.
    QCOMPARE(window.platform.openedUrls.at(0).owner, nullptr);

    // A press that ends outside the label is no click.
    QTest::mousePress(link, Qt::LeftButton);
    // The count stays at 1 from the earlier full click; a second entry would mean that the press
    // or the outside release had opened the site.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(window.platform.openedUrls.size(), 1);
}

void ContactLinksTest::linkOpensSiteOncePerClick_data()
{
    QTest::addColumn<QList<Mouse>>("events");
    QTest::addColumn<int>("opened");
    QTest::addRow("click") << QList<Mouse>{Mouse::Press, Mouse::Release} << 1;
    QTest::addRow("double click is one click")
        << QList<Mouse>{Mouse::Press, Mouse::Release, Mouse::DoubleClick, Mouse::Release} << 1;
    // The first press and release give 1, the double-click event and its release add nothing, and
    // the last press and release give 2.
    QTest::addRow("triple click is two clicks")
        << QList<Mouse>{Mouse::Press,   Mouse::Release, Mouse::DoubleClick,
                        Mouse::Release, Mouse::Press,   Mouse::Release}
        << 2;
    QTest::addRow("two clicks") << QList<Mouse>{Mouse::Press, Mouse::Release, Mouse::Press,
                                                Mouse::Release}
                                << 2;
    QTest::addRow("press ends outside") << QList<Mouse>{Mouse::Press, Mouse::ReleaseOutside} << 0;
    QTest::addRow("right button") << QList<Mouse>{Mouse::RightPress, Mouse::RightRelease} << 0;
}

void ContactLinksTest::linkOpensSiteOncePerClick()
{
    QFETCH(QList<Mouse>, events);
    QFETCH(int, opened);

    ComposerWindow window;
    QVERIFY(window.RunUntilExposed());
    TFormMain& form = window.form;
    auto* link = Control<LinkLabel>(form, "Label11");

    for (Mouse event : events) {
        Send(link, event);
    }

    // The count is compared first because the loop below checks nothing when the list is empty, as
    // in the rows expecting 0.
    QCOMPARE(window.platform.openedUrls.size(), opened);
    for (const RecordedUrl& url : window.platform.openedUrls) {
        QCOMPARE(url.url, QStringLiteral("http://www.tellwisp.com"));
    }
}

void ContactLinksTest::linkOpensSiteFromKeyboard_data()
{
    // The key is stored as an int and cast back to Qt::Key when it is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("opened");
    QTest::addRow("Return") << int(Qt::Key_Return) << 1;
    QTest::addRow("Enter") << int(Qt::Key_Enter) << 1;
    QTest::addRow("Space") << int(Qt::Key_Space) << 1;
    QTest::addRow("a letter") << int(Qt::Key_A) << 0;
}

void ContactLinksTest::linkOpensSiteFromKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, opened);

    ComposerWindow window;
    // Keyboard focus needs an active window; without one, focusWidget() could not be relied on
    // below.
    QVERIFY(window.RunUntilActive());
    TFormMain& form = window.form;
    auto* link = Control<LinkLabel>(form, "Label11");
    // Grabbed before focus is moved to the link, as the baseline for the picture taken once it has
    // focus.
    const QImage unfocused = link->grab().toImage();

    // The link follows the E-mail button, the last stop of the design's tab order.
    Control<QPushButton>(form, "Button1")->setFocus();
    // Tab goes to whichever widget holds focus, so this step also depends on Button1 having
    // accepted it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), link);
    QVERIFY2(link->grab().toImage() != unfocused, "the link does not show its focus");

    QTest::keyClick(link, Qt::Key(key));

    QCOMPARE(window.platform.openedUrls.size(), opened);
    // The letter row expects no opening, so there is no first entry to read.
    if (opened > 0) {
        QCOMPARE(window.platform.openedUrls.at(0).url, QStringLiteral("http://www.tellwisp.com"));
        QCOMPARE(window.platform.openedUrls.at(0).show, ShowCommand::Maximized);
    }
}

void ContactLinksTest::linkIsALinkWithPressAction()
{
    ComposerWindow window;
    QVERIFY(window.RunUntilExposed());
    TFormMain& form = window.form;

    // Qt keeps ownership of the returned interface, so the test does not delete it. The result is
    // null when no interface is available, hence the check before its first use.
    QAccessibleInterface* link =
        QAccessible::queryAccessibleInterface(Control<LinkLabel>(form, "Label11"));
    QVERIFY(link);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QStringLiteral("www.tellwisp.com"));
    QVERIFY(link->state().focusable);
    QAccessibleActionInterface* actions = link->actionInterface();
    // A widget without actions may return null here, which must be ruled out before asking for the
    // action names.
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // Triggers the link as assistive technology would, with no mouse or key event. The count is
    // read directly afterwards, so the action has to open the site before doAction returns.
    actions->doAction(QAccessibleActionInterface::pressAction());

    QCOMPARE(window.platform.openedUrls.size(), 1);
    QCOMPARE(window.platform.openedUrls.at(0).url, QStringLiteral("http://www.tellwisp.com"));
}

// Supplies main() with a QApplication, which widgets require. The moc output is included after it
// because the Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(ContactLinksTest)
#include "ContactLinksTest.moc"
