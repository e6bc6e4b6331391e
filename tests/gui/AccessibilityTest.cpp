// What assistive technologies learn of the window, read in process through Qt's accessibility
// interfaces (the screen-reader test reads the same over AT-SPI).

#include "composer/Main.h"
#include "composer/NotificationMemo.h"
#include "support/ComposerFixture.h"
#include "support/HeardMessages.h"
#include "support/SharedWindow.h"
#include "support/UserInput.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {

// Finds a widget by its object name and asks Qt for its accessibility interface. findChild()
// searches descendants only, so the form's own name has to be compared first; without that the
// "window" row would get null. An unknown name gives null too, which controlsSayWhatTheyHold()
// checks before going on. Qt keeps the interface in its own cache, so callers must not delete it.
// The const_cast is needed because queryAccessibleInterface() takes a non-const object.
QAccessibleInterface* Accessible(const TFormMain& form, const QString& name)
{
    QObject* object =
        name == form.objectName() ? const_cast<TFormMain*>(&form) : form.findChild<QObject*>(name);
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

using UserSteps = std::function<void(TFormMain&)>;

} // namespace

// Lets a row carry a function as its data: QTest stores and fetches column values by their
// metatype. It has to stand at global scope, after the alias and ahead of the first
// addColumn<UserSteps>().
Q_DECLARE_METATYPE(UserSteps)

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls a slot ending in _data once to build the table, then runs the slot of the same
    // name for each row, with init() and cleanup() around every run.
    void controlsSayWhatTheyHold_data();
    void controlsSayWhatTheyHold();
    void countersFollowTheirNumber();
    void countIsToldWhenItMatters_data();
    void countIsToldWhenItMatters();
    void captionsAreLeftToTheControls_data();
    void captionsAreLeftToTheControls();
    void memoCarriesItsCurrentCount();
    void memoIsBoldOnlyOnTheScreen();
    void init();
    void cleanup();
    void cleanupTestCase();

private:
    // Used by the two tables that read the window without typing into it. The tests that change
    // the text, or that compare everything heard since the start, make a ComposerWindow of their
    // own, so nothing carries over between them.
    SharedWindow<> window_;
};

// Prepares the shared holder only. The rows ask for the window themselves through ForThisRow(),
// since they differ in the credentials it is to start with.
void AccessibilityTest::init()
{
    window_.Init();
}

void AccessibilityTest::cleanup()
{
    window_.Cleanup();
}

// Runs once, after the last row of the last test, so a window kept from row to row is closed here
// and not in cleanup().
void AccessibilityTest::cleanupTestCase()
{
    window_.Close();
}

// Each row names a control and the role, name and description it has to give. The counts are those
// of empty fields, 107 for the message and 555 for the long text, and the App ID and secret rows
// follow from the credentials file in the first column.
void AccessibilityTest::controlsSayWhatTheyHold_data()
{
    QTest::addColumn<QByteArray>("credentials");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // Three files: complete, without a secret, and without an App ID. Each of the last two lacks
    // one value only, so a "not set" name can be traced to that value.
    const QByteArray both = "[Tellwisp Keys]\nAppID=app-1234\nSecret=top-secret\n";
    const QByteArray noSecret = "[Tellwisp Keys]\nAppID=app-1234\nSecret=\n";
    const QByteArray noAppId = "[Tellwisp Keys]\nAppID=\nSecret=top-secret\n";
    // The rows of one file stand together: they share a window.
    QTest::addRow("window") << both << "FormMain" << QAccessible::Window << "Tellwisp Sender 1.2"
                            << "";
    QTest::addRow("message counter")
        << both << "Label2" << QAccessible::StaticText << "Notification text: 107 characters left"
        << "";
    QTest::addRow("long-text counter")
        << both << "Label4" << QAccessible::StaticText << "Long text: 555 characters left"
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
    // The name may say that a secret exists but not what it is. The test function looks for the
    // very value written in this file, "top-secret", so changing it here means changing it there
    // as well.
    QTest::addRow("secret: only that it is set")
        << both << "Label10" << QAccessible::StaticText << "Secret set"
        << "";
    QTest::addRow("link") << both << "Label11" << QAccessible::Link << "www.tellwisp.com"
                          << "Opens the web site http://www.tellwisp.com";
    QTest::addRow("App ID not set")
        << noAppId << "Label9" << QAccessible::StaticText << "App ID not set"
        << "";
    QTest::addRow("secret not set")
        << noSecret << "Label10" << QAccessible::StaticText << "Secret not set"
        << "";
}

void AccessibilityTest::controlsSayWhatTheyHold()
{
    QFETCH(QByteArray, credentials);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    // Gives the window that belongs to these credentials, or null when it could not be brought up.
    // The row then has to stop, because everything below reads from the form.
    const ResettableWindow* shown = window_.ForThisRow(credentials);
    if (!shown) {
        return; // ForThisRow() has told why
    }
    const TFormMain& form = shown->form;

    QAccessibleInterface* accessible = Accessible(form, control);
    QVERIFY(accessible);
    // No text a screen reader can ask for gives the secret away; checked before the exact texts
    // so that a leak is named as such.
    for (const QAccessible::Text text :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
        QVERIFY2(!accessible->text(text).contains(QStringLiteral("top-secret")),
                 qPrintable(accessible->text(text)));
    }
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

// Checks that a counter's accessible name is made from the number now shown, with the singular for
// one. It uses its own window because it leaves text in both fields.
void AccessibilityTest::countersFollowTheirNumber()
{
    ComposerWindow window;
    QVERIFY(window.RunUntilExposed());
    TFormMain& form = window.form;
    // Both interfaces are taken before any typing and read again afterwards, so a name fixed at
    // the moment the interface was made would fail.
    QAccessibleInterface* message = Accessible(form, QStringLiteral("Label2"));
    QAccessibleInterface* longText = Accessible(form, QStringLiteral("Label4"));

    QTest::keyClicks(Control<NotificationMemo>(form, "MemoNotificationText"), QStringLiteral("Hi"));
    // The option comes first, since the long-text field is hidden until its box is ticked.
    Control<QCheckBox>(form, "CBLongText")->setChecked(true);
    QTest::keyClicks(Control<QLineEdit>(form, "EditLongText"), QStringLiteral("x"));

    // Without a platform bridge Qt sends no events here; the screen-reader test hears them.
    QCOMPARE(message->text(QAccessible::Name),
             QStringLiteral("Notification text: 105 characters left"));
    QCOMPARE(longText->text(QAccessible::Name), QStringLiteral("Long text: 554 characters left"));

    // Selecting all makes the typing replace the "x". The 554 letters then leave 555 - 554 = 1,
    // which needs the singular "character"; had the "x" stayed, the field would be full and the
    // count 0.
    QTest::keyClick(Control<QLineEdit>(form, "EditLongText"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Control<QLineEdit>(form, "EditLongText"), QString(554, u'y'));
    QCOMPARE(longText->text(QAccessible::Name), QStringLiteral("Long text: 1 character left"));
}

// Each row pairs a user's steps with the complete list of messages they have to cause, in order.
// Taken together the rows describe the rule: typing towards the limit tells at 20, 10 and 0 left,
// input that is refused or cut tells the count again, and a reset tells the full count.
void AccessibilityTest::countIsToldWhenItMatters_data()
{
    QTest::addColumn<UserSteps>("steps");
    QTest::addColumn<QStringList>("expected");

    const auto memo = [](TFormMain& form) {
        return Control<NotificationMemo>(form, "MemoNotificationText");
    };
    // Writes the plural form only, so the row that ends with one character left spells its message
    // out.
    const auto message = [](int left) {
        return QStringLiteral("Notification text: %1 characters left").arg(left);
    };
    // 107 letters fit: the 87th leaves 20, the 97th leaves 10 and the 107th leaves 0. The 108th
    // and 109th are refused and each tells 0 once more, which makes three zeros.
    QTest::addRow("typing the memo full and on") << UserSteps([=](TFormMain& form) {
        TypeWaitingForEachKey(memo(form), QString(109, u'a'));
    }) << QStringList{message(20), message(10), message(0), message(0), message(0)};
    // 86 letters leave 21, one short of the first count that is told.
    QTest::addRow("nothing while far from the limit")
        << UserSteps([=](TFormMain& form) { TypeWaitingForEachKey(memo(form), QString(86, u'a')); })
        << QStringList{};
    // A line break takes two units, as it is read as CR LF. After 106 letters one unit is left, so
    // Return changes nothing and the unchanged count is told.
    QTest::addRow("a line break that does not fit")
        << UserSteps([=](TFormMain& form) {
               TypeWaitingForEachKey(memo(form), QString(106, u'a'));
               QTest::keyClick(memo(form), Qt::Key_Return);
               // Delivers what the key press may have queued, so that the list is complete when it
               // is compared.
               QCoreApplication::sendPostedEvents();
           })
        << QStringList{message(20), message(10),
                       QStringLiteral("Notification text: 1 character left")};
    // 80 letters leave 27 and the paste takes the count to 7 in one go. It jumps over 20 and 10,
    // so neither is told, only the count after the paste.
    QTest::addRow("a paste over a telling count tells where it lands")
        << UserSteps([=](TFormMain& form) {
               TypeWaitingForEachKey(memo(form), QString(80, u'a'));
               Paste(memo(form), QString(20, u'b'));
               QCoreApplication::sendPostedEvents();
           })
        << QStringList{message(7)};
    // The typing passes 20 and 10 and stops at 7 left. Only seven of the 20 pasted letters fit;
    // reaching 0 and being cut are one event here and give a single message.
    QTest::addRow("a paste cut at the limit tells once") << UserSteps([=](TFormMain& form) {
        TypeWaitingForEachKey(memo(form), QString(100, u'a'));
        Paste(memo(form), QString(20, u'b'));
        QCoreApplication::sendPostedEvents();
    }) << QStringList{message(20), message(10), message(0)};
    // Fifteen deletions take the count from 0 back up to 15, and passing 10 on the way up tells
    // nothing. Five more letters bring it down to 10, which is told a second time.
    QTest::addRow("down again after deleting") << UserSteps([=](TFormMain& form) {
        TypeWaitingForEachKey(memo(form), QString(107, u'a'));
        for (int i = 0; i < 15; ++i) {
            QTest::keyClick(memo(form), Qt::Key_Backspace);
        }
        TypeWaitingForEachKey(memo(form), QString(5, u'a'));
    }) << QStringList{message(20), message(10), message(0), message(10)};
    // The first 530 letters leave 25, above the first count told, so they can go in quickly. Of
    // the next 27, the 5th, 15th and 25th leave 20, 10 and 0, and the last two are refused, each
    // telling 0 again.
    QTest::addRow("the long text full and on")
        << UserSteps([](TFormMain& form) {
               Control<QCheckBox>(form, "CBLongText")->setChecked(true);
               auto* field = Control<QLineEdit>(form, "EditLongText");
               QTest::keyClicks(field, QString(530, u'a'));
               TypeWaitingForEachKey(field, QString(27, u'a'));
           })
        << QStringList{QStringLiteral("Long text: 20 characters left"),
                       QStringLiteral("Long text: 10 characters left"),
                       QStringLiteral("Long text: 0 characters left"),
                       QStringLiteral("Long text: 0 characters left"),
                       QStringLiteral("Long text: 0 characters left")};
    // "Hi" leaves 105 and is silent. The reset is told even though 107 is far from the limit.
    QTest::addRow("reset") << UserSteps([=](TFormMain& form) {
        TypeWaitingForEachKey(memo(form), QStringLiteral("Hi"));
        Control<QPushButton>(form, "BtnResetFields")->click();
        QCoreApplication::sendPostedEvents();
    }) << QStringList{message(107)};
}

void AccessibilityTest::countIsToldWhenItMatters()
{
    QFETCH(UserSteps, steps);
    QFETCH(QStringList, expected);

    ComposerWindow window;
    QVERIFY(window.RunUntilExposed());
    TFormMain& form = window.form;
    // Clears out events left over from showing the window, so that what is heard below comes from
    // the steps.
    QCoreApplication::sendPostedEvents();

    if (!HeardMessages(form)) {
        QSKIP("the window speaks through announcements, which only a platform bridge hears");
    }
    steps(form);
    // Compares the whole list, so a surplus or repeated message fails the row just as a lost one
    // does.
    QCOMPARE(*HeardMessages(form), expected);
}

// Pairs a caption with the control that speaks its words. Label2 appears twice because its name,
// "Notification text: 107 characters left", covers both the caption before the number and the one
// after it.
void AccessibilityTest::captionsAreLeftToTheControls_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("saidBy");
    // Each caption's words are in the name of the control beside it.
    QTest::addRow("message") << "Label1"
                             << "Label2";
    QTest::addRow("message counter") << "Label3"
                                     << "Label2";
    QTest::addRow("App ID") << "Label7"
                            << "Label9";
    QTest::addRow("secret") << "Label8"
                            << "Label10";
}

void AccessibilityTest::captionsAreLeftToTheControls()
{
    QFETCH(QString, caption);
    QFETCH(QString, saidBy);

    const ResettableWindow* shown = window_.ForThisRow();
    if (!shown) {
        return; // ForThisRow() has told why
    }
    const TFormMain& form = shown->form;

    // On the screen, but not for screen readers.
    const QLabel* label = form.findChild<QLabel*>(caption);
    // A caption has to be really shown and yet report itself invisible to assistive technologies,
    // while it keeps its own text as its name. The control that says its words must not be
    // invisible, or they would be lost to a screen reader.
    QVERIFY(label->isVisible());
    QVERIFY(Accessible(form, caption)->state().invisible);
    QCOMPARE(Accessible(form, caption)->text(QAccessible::Name), label->text());
    QVERIFY(!Accessible(form, saidBy)->state().invisible);
}

// Reads the count through the memo's own interface, before and after typing two letters. The
// interface is the same both times, so the count must be looked up at each reading.
void AccessibilityTest::memoCarriesItsCurrentCount()
{
    ComposerWindow window;
    QVERIFY(window.RunUntilExposed());
    TFormMain& form = window.form;

    // A screen reader reads the count with the memo, as it is now.
    QAccessibleInterface* memo = Accessible(form, QStringLiteral("MemoNotificationText"));
    QCOMPARE(CountReadWith(memo), QStringLiteral("Notification text: 107 characters left"));
    Type(Control<NotificationMemo>(form, "MemoNotificationText"), QStringLiteral("Hi"));
    QCOMPARE(CountReadWith(memo), QStringLiteral("Notification text: 105 characters left"));
}

void AccessibilityTest::memoIsBoldOnlyOnTheScreen()
{
    ComposerWindow window;
    QVERIFY(window.RunUntilExposed());
    TFormMain& form = window.form;
    auto* memo = Control<NotificationMemo>(form, "MemoNotificationText");
    Type(memo, QStringLiteral("Hi"));

    // The characters' formats, which screen readers read, hold no bold weight...
    int start = 0;
    int end = 0;
    // Asks for the attributes at offset 1, the "i" of "Hi". The call demands the two out
    // parameters for the range it covers; their values are not used.
    const QString attributes = Accessible(form, QStringLiteral("MemoNotificationText"))
                                   ->textInterface()
                                   ->attributes(1, &start, &end);
    QVERIFY2(!attributes.contains(QStringLiteral("font-weight:bold")), qPrintable(attributes));
    // ...while the text is drawn bold.
    const QList<QTextLayout::FormatRange> drawn =
        memo->document()->firstBlock().layout()->formats();
    // The bold comes from the formats laid over the paragraph's layout, which are separate from
    // the document's character formats. One range must cover both letters, from 0 with length 2.
    // QCOMPARE leaves the function on failure, so first() is not reached with an empty list.
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(drawn.first().start, 0);
    QCOMPARE(drawn.first().length, 2);
    QCOMPARE(drawn.first().format.fontWeight(), int(QFont::Bold));
}

// Supplies a main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
