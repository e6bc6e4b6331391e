// The composer window driven with keyboard and mouse: counters, limits, options and their
// exclusions, reset, and what a press of Send hands on.

#include "composer/Main.h"
#include "composer/NotificationMemo.h"
#include "support/ComposerFixture.h"
#include "support/ExpectedCurlStart.h"
#include "support/SharedWindow.h"
#include "support/UserInput.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {

// U+1F600 lies outside the Basic Multilingual Plane, so UTF-16 stores it as a high and a low
// surrogate. It therefore takes 2 from a counter, and a cut between its halves would leave a lone
// surrogate. The limit rows use it to tell a cut between characters from a cut between units.
const QString Emoji = QStringLiteral("\U0001F600"); // two code units

// A shown window on a working recording platform, with a few accessors for its controls.
struct Composer : ResettableWindow
{
    // Constructed without arguments, the window gets WorkingCredentials, and the send tests below
    // expect its App ID and secret in the header lines.
    explicit Composer(const QByteArray& credentials = WorkingCredentials)
        : ResettableWindow(credentials)
    {}

    NotificationMemo* Memo() const
    {
        return Control<NotificationMemo>(form, "MemoNotificationText");
    }
    QLabel* Label(const char* name) const { return Control<QLabel>(form, name); }
    QCheckBox* Option(const char* name) const { return Control<QCheckBox>(form, name); }
    QLineEdit* Field(const char* name) const { return Control<QLineEdit>(form, name); }
    QPushButton* Button(const char* name) const { return Control<QPushButton>(form, name); }

    // QTest would click the middle of the widget by default. For a check box that may lie right of
    // the caption, so this aims near the left edge; plainOptionRule covers the far right side on
    // its own.
    void Click(QCheckBox* box) const { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8)); }
    void Click(QPushButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }
};

// How text reaches the memo besides the keys Qt's own tests drive.
enum class Arrival
{
    // This is the one arrival that uses Input's modifiers, which is how the rows with Super or
    // Ctrl held reach the memo.
    Typed, // one key a character, as a keyboard with every character on it would
    Pasted,
    InputMethod,
    Dropped,
    // Not text: selects `length` code units from `start`, as Shift and the arrows would.
    Selected,
    // What assistive technologies do through the memo's accessible text: insert at the end or
    // at the start, set the whole text, paste the clipboard's text at the end.
    AccessibleInsert,
    AccessibleInsertAtStart,
    AccessibleSetContents,
    AccessiblePaste,
};

// One piece of text given to the memo in one way, with modifier keys held when typed; an input
// method replaces `length` code units from `start`, relative to the cursor.
struct Input
{
    // `arrival` decides how the other fields are read. `start` is a position in the document for
    // Selected but an offset from the cursor for InputMethod, where it may be negative; the
    // remaining arrivals ignore both `start` and `length`.
    Arrival arrival;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int start = 0;
    int length = 0;
};

// Hands one input to the memo by its own route, so that the rows can compare the results of
// different routes. It checks nothing itself; the calling test compares the text afterwards.
void Give(const Composer& c, const Input& input)
{
    NotificationMemo* memo = c.Memo();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(memo);
    // Read anew on each call, so an insert at the end lands behind whatever the earlier inputs of
    // the same row left in the memo.
    const int end = accessible->textInterface()->characterCount();
    switch (input.arrival) {
    case Arrival::Typed:
        Type(memo, input.text, input.modifiers);
        break;
    case Arrival::Pasted:
        Paste(memo, input.text);
        break;
    case Arrival::InputMethod:
        CommitFromInputMethod(memo, input.text, input.start, input.length);
        break;
    case Arrival::Dropped:
        Drop(memo, input.text);
        break;
    case Arrival::Selected: {
        QTextCursor cursor = memo->textCursor();
        // The first call moves cursor and anchor together to the start, and the second moves the
        // cursor alone. {10, 1} thus leaves the anchor at 10 and the cursor at 11 with one unit
        // selected. A second call without KeepAnchor would select nothing.
        cursor.setPosition(input.start);
        cursor.setPosition(input.start + input.length, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        break;
    }
    case Arrival::AccessibleInsert:
        accessible->editableTextInterface()->insertText(end, input.text);
        break;
    case Arrival::AccessibleInsertAtStart:
        accessible->editableTextInterface()->insertText(0, input.text);
        break;
    case Arrival::AccessibleSetContents:
        // The range runs over the whole present text, so all of it is freed before the limit is
        // applied to the new text.
        accessible->editableTextInterface()->replaceText(0, end, input.text);
        break;
    case Arrival::AccessiblePaste:
        QGuiApplication::clipboard()->setText(input.text);
        // The text is read back from the clipboard rather than taken from the input, so it has
        // made the trip through the clipboard before it is inserted.
        accessible->editableTextInterface()->insertText(end, QGuiApplication::clipboard()->text());
        break;
    }
}

// How something reaches a field that the user cannot see.
enum class Channel
{
    // Each value is one way in that hiddenFieldTakesNothing tries on the field of an unchecked
    // option. Adding one needs a case in that test's switch and an entry in its data function's
    // `channels`.
    Typed,
    Pasted,
    Dropped,
    InputMethod,
    AccessibleInsert,
    AccessibleSetValue,
    Undo, // of what was typed while the field was shown
};

// An edit of a field's text by an assistive technology or an input method, at given offsets.
enum class FieldEdit
{
    // Offsets count UTF-16 units, so `start` or `end` may fall between the two halves of a
    // surrogate pair. The rows that use these edits do that on purpose.
    AccessibleDelete,        // from `start` to `end`
    AccessibleInsert,        // at `start`
    AccessibleReplace,       // from `start` to `end`
    AccessibleSelectAndType, // selects from `start` to `end`, then a key types the text
    InputMethod,             // a commit replacing from `start` to `end`, the cursor at the end
    // From `start` to `end` selected, a commit that replaces the selection and the unit before
    InputMethodOverSelection,
};

// What each of the window's options (Options, in its order) is called in a row's name, and
// its member in the request's payload.
const char* const OptionNamesAndMembers[][2] = {{"long text", "bigText"},
                                                {"open URL", "openURL"},
                                                {"own icon", "largeIcon"},
                                                {"custom title", "customNotificationTitle"},
                                                {"picture", "imgUrl"}};

} // namespace

// The macro specialises a Qt template and has to stand at global scope, after the type and before
// its first use as a test column. That is why the unnamed namespace is closed first. Declaring
// Input also lets QList<Input> serve as a column.
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(Channel)
Q_DECLARE_METATYPE(FieldEdit)

class ComposerTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds the private slots by name: init() and cleanup() run around each data row,
    // cleanupTestCase() once at the end, and a slot ending in _data fills the table for the
    // function it is named after. Renaming one of a pair without the other leaves the test without
    // its rows.
    void init();
    void cleanup();
    void cleanupTestCase();

    void typingEnablesSendAndCounts();
    void memoLimit_data();
    void memoLimit();
    void memoLimitHoldsForInputMethodsAndUndo();
    void memoCutLeavesNoStepPastTheLimit();
    void memoReadsLineBreaksAsCrLf();
    void memoHoldsWhatWasGiven_data();
    void memoHoldsWhatWasGiven();
    void memoKeepsStoredCharactersThroughEditing();
    void tabMovesFocusInTabOrder();
    void fieldLimits_data();
    void fieldLimits();
    void urlFieldsHaveNoLimit_data();
    void urlFieldsHaveNoLimit();
    void plainOptionRule_data();
    void plainOptionRule();
    void longTextAndPictureExcludeEachOther();
    void longTextCounter();
    void resetBringsBackStartingState();
    void emptiedFieldsCannotBeBroughtBack_data();
    void emptiedFieldsCannotBeBroughtBack();
    void hiddenFieldTakesNothing_data();
    void hiddenFieldTakesNothing();
    void fieldEditsKeepWholeCharacters_data();
    void fieldEditsKeepWholeCharacters();
    void resetMemoCannotBeBroughtBack();
    void keyboardPressesButtonsAndTogglesOptions();
    void enterPressesOnlyAFocusedButton_data();
    void enterPressesOnlyAFocusedButton();
    void sendCompletesUrlsAndStartsCurl();
    void sendTwiceStartsTwoIdenticalRequests();

private:
    // The window of the running test, shared by the rows of a data-driven function. When it
    // does not come up, init() fails and the test function is not run at all.
    SharedWindow<Composer> composer_;
};

// Runs before each row as well as before each test without data, so whatever one row typed or
// checked has to be dealt with here before the next one starts.
void ComposerTest::init()
{
    composer_.Init();
    composer_.ForThisRow();
}

// QtTest calls this after a row even when a check in it failed, so the work here does not depend
// on the test function reaching its end.
void ComposerTest::cleanup()
{
    composer_.Cleanup();
}

// Runs once, after the last test function, when no row needs the shared window any longer.
void ComposerTest::cleanupTestCase()
{
    composer_.Close();
}

// The counter shows 107 minus the UTF-16 units in the memo, and Send is enabled only while there
// is text: "a" gives 106 and an enabled button, and deleting it gives 107 and a disabled one.
void ComposerTest::typingEnablesSendAndCounts()
{
    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), QStringLiteral("a"));
    QVERIFY(c.Button("BtnSendPush")->isEnabled());
    QCOMPARE(c.Label("Label2")->text(), QStringLiteral("106"));

    QTest::keyClick(c.Memo(), Qt::Key_Backspace);
    QVERIFY(!c.Button("BtnSendPush")->isEnabled());
    QCOMPARE(c.Label("Label2")->text(), QStringLiteral("107"));

    // The memo is empty again here, so 105 can only come from the emoji counting as two units;
    // counted as one character it would show 106.
    Type(c.Memo(), Emoji);
    QCOMPARE(c.Label("Label2")->text(), QStringLiteral("105"));
}

// Each row types `before`, gives the inputs in order and names the text that must remain.
// `expected` is written as the memo's Text() gives it, with each line break as CR LF, so its size
// is also what the counter has to subtract from 107.
void ComposerTest::memoLimit_data()
{
    QTest::addColumn<QString>("before"); // typed first
    QTest::addColumn<QList<Input>>("inputs");
    QTest::addColumn<QString>("expected");

    const QString a100(100, u'a');
    const QString a105(105, u'a');
    const QString a106(106, u'a');
    const QString a107(107, u'a');
    // Wraps one text into a list of a single typed input; `modifiers` defaults to none, so the
    // plain rows can leave it out.
    const auto typed = [](const QString& text, Qt::KeyboardModifiers modifiers = {}) {
        return QList<Input>{{Arrival::Typed, text, modifiers}};
    };
    const auto given = [](Arrival arrival, const QString& text) {
        return QList<Input>{{arrival, text}};
    };
    QTest::addRow("typing 120 keeps 107")
        << QString() << typed(QString(120, u'x')) << QString(107, u'x');
    // The break counts as CR LF, so 106 + 2 = 108 is over the limit. It is dropped whole, as half
    // a line break would be neither a break nor the user's text.
    QTest::addRow("line break needs two units") << a106 << typed(QStringLiteral("\n")) << a106;
    QTest::addRow("line break fits in two")
        << a105 << typed(QStringLiteral("\n")) << a105 + QStringLiteral("\r\n");
    QTest::addRow("emoji does not fit in one") << a106 << typed(Emoji) << a106;
    QTest::addRow("emoji fits in two") << a105 << typed(Emoji) << a105 + Emoji;
    // 105 + 3 = 108, one too many, so the first two letters are kept and only the last is lost. A
    // paste over the limit is shortened, not refused.
    QTest::addRow("paste cut at the limit")
        << a105 << given(Arrival::Pasted, QStringLiteral("xyz")) << a105 + QStringLiteral("xy");
    // The room is two units. "x" takes one, and the emoji needs two where one is left, so the cut
    // falls before the pair and the memo ends at 106 units, one short of the limit.
    QTest::addRow("paste cut before a pair")
        << a105 << given(Arrival::Pasted, QStringLiteral("x") + Emoji)
        << a105 + QStringLiteral("x");
    // The break fills the two units left after 105, so the "b" behind it no longer fits.
    QTest::addRow("pasted CR LF counts two")
        << a105 << given(Arrival::Pasted, QStringLiteral("\r\nb")) << a105 + QStringLiteral("\r\n");
    QTest::addRow("pasted lone CR is a line break")
        << QString() << given(Arrival::Pasted, QStringLiteral("a\rb")) << QStringLiteral("a\r\nb");
    QTest::addRow("paste into a full memo")
        << a107 << given(Arrival::Pasted, QStringLiteral("b")) << a107;

    // Keys that type with a modifier held: Qt inserts their text, not the memo's own typing.
    QTest::addRow("Super+B in a full memo")
        << a107 << typed(QStringLiteral("b"), Qt::MetaModifier) << a107;
    QTest::addRow("Super+Shift+C in a full memo")
        << a107 << typed(QStringLiteral("C"), Qt::MetaModifier | Qt::ShiftModifier) << a107;
    QTest::addRow("Ctrl+keypad 1 in a full memo")
        << a107 << typed(QStringLiteral("1"), Qt::ControlModifier | Qt::KeypadModifier) << a107;
    QTest::addRow("Ctrl+Shift+ZWNJ in a full memo")
        << a107 << typed(QStringLiteral("\u200C"), Qt::ControlModifier | Qt::ShiftModifier) << a107;
    // Two letters are typed with one unit of room: "b" brings the text to 107 and "c" is refused.
    // The limit holds for keys with a modifier without blocking them altogether.
    QTest::addRow("Super+B fits in one")
        << a106 << typed(QStringLiteral("bc"), Qt::MetaModifier) << a106 + QStringLiteral("b");
    QTest::addRow("drop cut at the limit")
        << a105 << given(Arrival::Dropped, QStringLiteral("xyz")) << a105 + QStringLiteral("xy");
    QTest::addRow("drop cut before a pair") << a106 << given(Arrival::Dropped, Emoji) << a106;
    // 107 - 100 leaves room for 7 of the 50 letters.
    QTest::addRow("accessible insert of 50 behind 100")
        << a100 << given(Arrival::AccessibleInsert, QString(50, u'x'))
        << a100 + QStringLiteral("xxxxxxx");
    QTest::addRow("accessible insert cut before a pair")
        << a105 << given(Arrival::AccessibleInsert, QStringLiteral("x") + Emoji)
        << a105 + QStringLiteral("x");
    QTest::addRow("accessible insert of a line break")
        << a106 << given(Arrival::AccessibleInsert, QStringLiteral("\n")) << a106;
    // The room is what the old text leaves, again 7, and it is the inserted text that gets
    // shortened. Cutting the result at its end instead would keep all 50 new letters and lose 43
    // of the user's own.
    QTest::addRow("accessible insert at the start")
        << a100 << given(Arrival::AccessibleInsertAtStart, QString(50, u'x'))
        << QStringLiteral("xxxxxxx") + a100;
    QTest::addRow("accessible insert at the start of a full memo")
        << a107 << given(Arrival::AccessibleInsertAtStart, QStringLiteral("x")) << a107;
    // Replacing everything frees the 100 old units first, so 107 of the 200 new ones fit rather
    // than 7.
    QTest::addRow("accessible set contents")
        << a100 << given(Arrival::AccessibleSetContents, QString(200, u'b')) << QString(107, u'b');
    QTest::addRow("accessible paste") << a100 << given(Arrival::AccessiblePaste, QString(50, u'x'))
                                      << a100 + QStringLiteral("xxxxxxx");
    // An input method that replaces text before the cursor as well as the selection, as
    // Asian input methods and some virtual keyboards do: the selection's one unit is the room,
    // and every letter the user had outside the two stays where it was.
    const QString letters =
        QString(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")).repeated(5).left(107);
    // Removing the selected unit at 10 leaves 106 letters and the cursor at 10. The offset -5 with
    // length 0 then puts the commit at 5, where one unit of "xyz" fits. Units 5 to 9 move along
    // unchanged, and 5 + 1 + 5 + 96 is 107 again. The alphabet makes a lost or shifted letter
    // visible.
    QTest::addRow("input method over a selection, replacing before it")
        << letters
        << QList<Input>{{Arrival::Selected, {}, {}, 10, 1},
                        {Arrival::InputMethod, QStringLiteral("xyz"), {}, -5, 0}}
        << letters.left(5) + QStringLiteral("x") + letters.mid(5, 5) + letters.mid(11);
    // Removing units 10 and 11 frees two, and replacing the one unit at 10 - 3 = 7 frees a third,
    // so "xyz" fits whole: 7 + 3 + 2 + 95 = 107.
    QTest::addRow("input method over a selection, replacing around it")
        << letters
        << QList<Input>{{Arrival::Selected, {}, {}, 10, 2},
                        {Arrival::InputMethod, QStringLiteral("xyz"), {}, -3, 1}}
        << letters.left(7) + QStringLiteral("xyz") + letters.mid(8, 2) + letters.mid(12);
    // Seven units fit however long the commit is. The size makes a cut that handles the surplus
    // letter by letter show up as a very slow test.
    QTest::addRow("input method commit of 20 million letters")
        << a100 << given(Arrival::InputMethod, QString(20'000'000, u'x'))
        << a100 + QStringLiteral("xxxxxxx");
    // Text given next to a frame mark, which the memo keeps as a stand-in, stays itself.
    const QString frameStart(QChar(0xFDD0));
    // The mark counts as one unit like a letter. The "x" typed with Super and the plain "yz" must
    // follow it as themselves and not be read as further marks.
    QTest::addRow("Super+X typed next to U+FDD0")
        << QStringLiteral("Sale")
        << QList<Input>{{Arrival::Pasted, frameStart},
                        {Arrival::Typed, QStringLiteral("x"), Qt::MetaModifier},
                        {Arrival::Typed, QStringLiteral("yz")}}
        << QStringLiteral("Sale") + frameStart + QStringLiteral("xyz");
    // U+FFFD is an ordinary character that a user may give. Put right beside the mark, it has to
    // come back as U+FFFD and not as a second U+FDD0.
    QTest::addRow("accessible insert next to U+FDD0")
        << QStringLiteral("Sale")
        << QList<Input>{{Arrival::Pasted, frameStart},
                        {Arrival::AccessibleInsert, QStringLiteral("\uFFFDx")}}
        << QStringLiteral("Sale") + frameStart + QStringLiteral("\uFFFDx");
}

// Compares three views of the same text: what the memo gives, what the counter shows and what the
// request carries. A limit kept in one but not in the others fails here.
void ComposerTest::memoLimit()
{
    QFETCH(QString, before);
    QFETCH(QList<Input>, inputs);
    QFETCH(QString, expected);

    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), before);
    // The order matters, as an input may build on the one before: a Selected entry only sets the
    // selection that the following commit replaces.
    for (const Input& input : inputs) {
        Give(c, input);
    }
    QCOMPARE(c.Memo()->Text(), expected);
    QCOMPARE(c.Label("Label2")->text(), QString::number(107 - expected.size()));
    // The body is parsed instead of searched, so JSON escapes are undone and the message is
    // compared as text, whichever way a character was escaped.
    const QJsonDocument body = QJsonDocument::fromJson(c.form.BuildPushRequest().body.toUtf8());
    QCOMPARE(body.object().value(QStringLiteral("msg")).toString(), expected);
}

// Follows one text through several changes in a row, each starting from the state the last one
// left, and then walks back and forth through the undo history.
void ComposerTest::memoLimitHoldsForInputMethodsAndUndo()
{
    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), QString(100, u'a'));

    // 100 letters leave room for 7 of the 10 digits, so "789" is dropped.
    CommitFromInputMethod(c.Memo(), QStringLiteral("0123456789"));
    QCOMPARE(c.Memo()->Text(), QString(100, u'a') + QStringLiteral("0123456"));

    // An input method may replace text around the cursor, here the last two letters; the
    // replaced text frees its room.
    CommitFromInputMethod(c.Memo(), QStringLiteral("XYZ"), -2, 2);
    QCOMPARE(c.Memo()->Text(), QString(100, u'a') + QStringLiteral("01234XY"));

    // Replacing a selection frees its room first.
    QTest::keyClick(c.Memo(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A has selected all 107 units, so the paste starts from an empty memo and 107 of the 200
    // letters stay.
    Paste(c.Memo(), QString(200, u'b'));
    QCOMPARE(c.Memo()->Text(), QString(107, u'b'));

    // Every state the text went through kept the limit, so undo and redo do too.
    for (int i = 0; i < 5; ++i) {
        // The history may hold fewer than five steps; undo() then does nothing. The limit has to
        // hold after each step, not only at the ends.
        c.Memo()->undo();
        QVERIFY(c.Memo()->TextLength() <= 107);
    }
    for (int i = 0; i < 5; ++i) {
        c.Memo()->redo();
        QVERIFY(c.Memo()->TextLength() <= 107);
    }
    // As many redos as undos lead back to the newest state, whether or not the undos ran out of
    // steps, so the last paste must be there in full.
    QCOMPARE(c.Memo()->Text(), QString(107, u'b'));
}

// A change cut at the limit leaves no step to undo or redo that would bring the text back past
// it; what follows is undone as usual.
void ComposerTest::memoCutLeavesNoStepPastTheLimit()
{
    Composer& c = *composer_;
    NotificationMemo* memo = c.Memo();
    // The 105 typed letters plus the two of "xyz" that fit, exactly 107 units.
    const QString full = QString(105, u'a') + QStringLiteral("xy");
    QTest::keyClicks(memo, QString(105, u'a'));
    QAccessible::queryAccessibleInterface(memo)->editableTextInterface()->insertText(
        105, QStringLiteral("xyz"));
    // The memo is full, so this key must change nothing. It goes in by Qt's own insertion rather
    // than the memo's typing, a second way in which a refused change could leave a step behind.
    Type(memo, QStringLiteral("b"), Qt::MetaModifier);
    // Undo right after the cut leaves the full text standing and does not take back the earlier
    // typing either. Going round three times would also reach a step lying deeper in the history
    // than the first.
    for (int i = 0; i < 3; ++i) {
        memo->undo();
        QCOMPARE(memo->Text(), full);
        memo->redo();
        QCOMPARE(memo->Text(), full);
        QCOMPARE(c.Label("Label2")->text(), QStringLiteral("0"));
    }

    // A deletion that the limit did not touch must be recorded again: Backspace takes the "y" and
    // a single undo brings it back. Without this check, a memo whose undo had stopped working for
    // good would pass the loop above.
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(memo->Text(), QString(105, u'a') + QStringLiteral("x"));
    memo->undo();
    QCOMPARE(memo->Text(), full);
}

// Return starts a new paragraph and Shift+Return puts a line separator into the same one. Qt's
// document stores the two differently, yet both have to read as CR LF.
void ComposerTest::memoReadsLineBreaksAsCrLf()
{
    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), QStringLiteral("a"));
    QTest::keyClick(c.Memo(), Qt::Key_Return);
    QTest::keyClicks(c.Memo(), QStringLiteral("b"));
    QTest::keyClick(c.Memo(), Qt::Key_Return, Qt::ShiftModifier);
    Type(c.Memo(), QStringLiteral("c\u00A0d")); // a no-break space stays one

    // QTextDocument's toPlainText() turns a no-break space into a plain one, so a Text() that
    // merely passed that on would fail here.
    QCOMPARE(c.Memo()->Text(), QStringLiteral("a\r\nb\r\nc\u00A0d"));
    // Nine units: three letters, the no-break space and "d" make five, and two line breaks make
    // four, which leaves 98.
    QCOMPARE(c.Label("Label2")->text(), QString::number(107 - 9));
}

// Crosses four ways of giving text with a set of special characters. `expected` differs from
// `before` plus `given` where a character becomes a line break or no longer fits.
void ComposerTest::memoHoldsWhatWasGiven_data()
{
    QTest::addColumn<Arrival>("arrival");
    QTest::addColumn<QString>("before"); // typed first
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");

    const QString a105(105, u'a');
    const QString a106(106, u'a');
    const QString a107(107, u'a');
    // The characters Qt's text document gives a meaning of its own: the frame marks U+FDD0 and
    // U+FDD1 (which it would store as paragraph breaks), the line and paragraph separators
    // (line breaks, read as CR LF), and the control characters it keeps as they are.
    const QChar frameStart(0xFDD0);
    const QChar frameEnd(0xFDD1);
    const QChar lineSeparator(0x2028);
    const QChar paragraphSeparator(0x2029);
    const struct
    {
        const char* name;
        Arrival arrival;
    } arrivals[] = {{"typed", Arrival::Typed},
                    {"pasted", Arrival::Pasted},
                    {"input method", Arrival::InputMethod},
                    {"accessible insert", Arrival::AccessibleInsert}};
    for (const auto& way : arrivals) {
        // Starts a row and already streams its first column, the arrival. The reference it returns
        // lets each call below go on with the other three columns: before, given and expected.
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::addRow("%s: %s", way.name, what) << way.arrival;
        };
        row("U+FDD0 fits in one") << a106 << QString(frameStart) << a106 + frameStart;
        row("U+FDD1 fits in one") << a106 << QString(frameEnd) << a106 + frameEnd;
        row("U+FDD0 in a full memo") << a107 << QString(frameStart) << a107;
        // 107 marks must fill the memo exactly, one unit each. If they were stored and counted as
        // line breaks, each would take two and about half would fit.
        row("107 U+FDD1") << QString() << QString(107, frameEnd) << QString(107, frameEnd);
        row("U+FDD0 between letters")
            << QString() << QStringLiteral("x") + frameStart + QStringLiteral("y")
            << QStringLiteral("x") + frameStart + QStringLiteral("y");
        // One unit goes in and two come out, as the separator reads as CR LF: 105 + 2 = 107 just
        // fits.
        row("U+2028 is a line break") << a105 << QString(lineSeparator) << a105 + "\r\n";
        // The length given is 1 and there is room for 1, but what counts is the length it reads
        // as, so 106 + 2 = 108 drops it.
        row("U+2028 needs two") << a106 << QString(lineSeparator) << a106;
        row("U+2029 is a line break") << a105 << QString(paragraphSeparator) << a105 + "\r\n";
        row("U+2029 needs two") << a106 << QString(paragraphSeparator) << a106;
        // Ctrl+K, Ctrl+L and Ctrl+@ are no typing, so these arrive by paste or input method.
        if (way.arrival != Arrival::Typed) {
            row("U+000B kept") << a105 << QStringLiteral("\v\v") << a105 + "\v\v";
            row("U+000C kept") << a106 << QStringLiteral("\f") << a106 + "\f";
            // A string of two NUL units, built by count because a C string literal would end at
            // the first one. Both must be kept and counted, so the length cannot be taken from a
            // terminator.
            row("U+0000 kept") << a105 << QString(2, QChar(0)) << a105 + QString(2, QChar(0));
            row("U+0000 in a full memo") << a107 << QString(QChar(0)) << a107;
        }
        // A format character such as the zero-width joiner is text, and counts.
        row("U+200D in a full memo") << a107 << QStringLiteral("\u200D") << a107;
        row("U+200D fits in one") << a106 << QStringLiteral("\u200D") << a106 + "\u200D";
    }
}

// Gives one text by the row's route and compares it with the memo's text, its length, the counter
// and the message of the request.
void ComposerTest::memoHoldsWhatWasGiven()
{
    QFETCH(Arrival, arrival);
    QFETCH(QString, before);
    QFETCH(QString, given);
    QFETCH(QString, expected);

    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), before);
    // The fields left out keep their defaults: no modifiers, and an input method commit that
    // replaces nothing and lands at the cursor.
    Give(c, {arrival, given});

    QCOMPARE(c.Memo()->Text(), expected);
    // TextLength() is asked separately from Text(), and the two have to agree even where the
    // document's own form of a character differs from what the user gave.
    QCOMPARE(c.Memo()->TextLength(), expected.size());
    QCOMPARE(c.Label("Label2")->text(), QString::number(107 - expected.size()));
    // And the request carries it so.
    const QJsonDocument body = QJsonDocument::fromJson(c.form.BuildPushRequest().body.toUtf8());
    QCOMPARE(body.object().value(QStringLiteral("msg")).toString(), expected);
}

// Characters the document cannot hold as they are stay what the user gave through typing
// around them, undo and redo, and copying them out and back in.
void ComposerTest::memoKeepsStoredCharactersThroughEditing()
{
    const QString frameStart(QChar(0xFDD0));
    Composer& c = *composer_;
    Paste(c.Memo(), QStringLiteral("x") + frameStart);
    QTest::keyClicks(c.Memo(), QStringLiteral("yz"));
    QCOMPARE(c.Memo()->Text(), QStringLiteral("x") + frameStart + QStringLiteral("yz"));

    // The text is a single line, so Home followed by Shift+End selects all of it.
    QTest::keyClick(c.Memo(), Qt::Key_Home);
    QTest::keyClick(c.Memo(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(c.Memo(), Qt::Key_C, Qt::ControlModifier);
    // The clipboard must hold the real U+FDD0, as another program would read the text from there.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("x") + frameStart + "yz");
    // Drops the selection and leaves the cursor at the end. Without it the paste would replace the
    // text with itself and nothing would be doubled.
    QTest::keyClick(c.Memo(), Qt::Key_End);
    QTest::keyClick(c.Memo(), Qt::Key_V, Qt::ControlModifier);
    const QString twice = QStringLiteral("x") + frameStart + QStringLiteral("yzx") + frameStart +
                          QStringLiteral("yz");
    QCOMPARE(c.Memo()->Text(), twice);
    // Twice four units are eight, and 107 - 8 = 99.
    QCOMPARE(c.Label("Label2")->text(), QStringLiteral("99"));

    // One undo takes back the whole paste, with the first copy of the mark still intact, and one
    // redo restores both.
    c.Memo()->undo();
    QCOMPARE(c.Memo()->Text(), QStringLiteral("x") + frameStart + QStringLiteral("yz"));
    c.Memo()->redo();
    QCOMPARE(c.Memo()->Text(), twice);

    // The three presses delete "z", "y" and the second mark, one unit each. Five units are left,
    // so the counter goes to 102.
    QTest::keyClick(c.Memo(), Qt::Key_Backspace);
    QTest::keyClick(c.Memo(), Qt::Key_Backspace);
    QTest::keyClick(c.Memo(), Qt::Key_Backspace);
    QCOMPARE(c.Memo()->Text(), QStringLiteral("x") + frameStart + QStringLiteral("yzx"));
    QCOMPARE(c.Label("Label2")->text(), QStringLiteral("102"));
}

void ComposerTest::tabMovesFocusInTabOrder()
{
    Composer& c = *composer_;
    // Checking the options brings their fields into the tab order. The picture option is left out
    // because the long text option excludes it, so neither its box nor its field is among the
    // expected stops.
    for (const auto& option : Options) {
        // Comparing with a QByteArray compares the characters; two plain char pointers would be
        // compared by address.
        c.Option(option[0])->setChecked(option[0] != QByteArray("CBPictureInNotification"));
    }
    QTest::keyClicks(c.Memo(), QStringLiteral("hi"));
    // Checking an option moves the focus to its field, so the walk has to be put back to its
    // starting point.
    c.Memo()->setFocus();

    // The list ends with the memo, so it also shows that Tab wraps round from the last control to
    // the first.
    const QList<QWidget*> expected = {
        c.Option("CBLongText"), c.Field("EditLongText"), c.Option("CBOpenURL"),
        c.Field("EditOpenURL"), c.Option("CBOwnIcon"), c.Field("EditOwnIcon"),
        c.Option("CBCustomNotificationTitle"), c.Field("EditCustomNotificationTitle"),
        c.Button("BtnResetFields"), c.Button("BtnSendPush"), c.Button("Button1"),
        // The web-site link, one stop after the design's order.
        c.form.findChild<QWidget*>(QStringLiteral("Label11")), c.Memo()};
    for (QWidget* next : expected) {
        // The key goes to whichever widget has the focus now, so each step starts where the last
        // one really arrived. Object names are compared because a failure then prints a readable
        // name instead of a pointer.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Label11"));
    QCOMPARE(c.Memo()->Text(), QStringLiteral("hi")); // no tab character went in
}

void ComposerTest::fieldLimits_data()
{
    // Names are stored as QByteArray because it converts implicitly to the const char* that
    // Option() and Field() take, and it owns its characters.
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("limit");

    QTest::addRow("custom title") << QByteArray("CBCustomNotificationTitle")
                                  << QByteArray("EditCustomNotificationTitle") << 60;
    QTest::addRow("long text") << QByteArray("CBLongText") << QByteArray("EditLongText") << 555;
}

void ComposerTest::fieldLimits()
{
    QFETCH(QByteArray, option);
    QFETCH(QByteArray, field);
    QFETCH(int, limit);

    Composer& c = *composer_;
    // An unchecked option's field is hidden and takes no text, so it has to be shown before any
    // limit can be tried.
    c.Click(c.Option(option));
    QLineEdit* edit = c.Field(field);

    Paste(edit, QString(limit + 10, u'a'));
    QCOMPARE(edit->text(), QString(limit, u'a'));

    // A pair that does not fit whole goes neither typed nor pasted.
    edit->clear();
    QTest::keyClicks(edit, QString(limit - 1, u'a'));
    Type(edit, Emoji);
    QCOMPARE(edit->text(), QString(limit - 1, u'a'));
    // With 59 of 60 units used, "b" alone would fit. The paste is cut at the pair and not
    // continued behind it, since skipping the emoji would join text that did not belong together.
    Paste(edit, Emoji + QStringLiteral("b"));
    QCOMPARE(edit->text(), QString(limit - 1, u'a'));

    edit->clear();
    QTest::keyClicks(edit, QString(limit - 3, u'a'));
    // For the limit of 60: 57 letters, "b" and one emoji make 60 exactly, and the second emoji is
    // dropped whole.
    Paste(edit, QStringLiteral("b") + Emoji + Emoji);
    QCOMPARE(edit->text(), QString(limit - 3, u'a') + QStringLiteral("b") + Emoji);

    // What assistive technologies insert keeps the limit the same way.
    QAccessibleEditableTextInterface* accessible =
        QAccessible::queryAccessibleInterface(edit)->editableTextInterface();
    edit->clear();
    accessible->insertText(0, QString(limit + 10, u'c'));
    QCOMPARE(edit->text(), QString(limit, u'c'));
    edit->clear();
    QTest::keyClicks(edit, QString(limit - 1, u'a'));
    // One unit of room and a pair that needs two, now through the accessible interface, which must
    // refuse it as typing did.
    accessible->insertText(limit - 1, Emoji);
    QCOMPARE(edit->text(), QString(limit - 1, u'a'));
    // An insert at the start leaves all the field held, and keeps the start of the insert.
    edit->clear();
    QTest::keyClicks(edit, QString(limit - 10, u'a'));
    // For the limit of 60: 50 letters leave room for 10, so 10 of the 20 "c" go in front and no
    // "a" is pushed out at the end.
    accessible->insertText(0, QString(20, u'c'));
    QCOMPARE(edit->text(), QString(10, u'c') + QString(limit - 10, u'a'));
    // The five units replaced are the only room in a full field, so 5 of the 20 "d" are taken and
    // the other five "c" stay behind them.
    accessible->replaceText(0, 5, QString(20, u'd'));
    QCOMPARE(edit->text(), QString(5, u'd') + QString(5, u'c') + QString(limit - 10, u'a'));
}

void ComposerTest::urlFieldsHaveNoLimit_data()
{
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("member"); // of the request's payload

    QTest::addRow("open URL") << QByteArray("CBOpenURL") << QByteArray("EditOpenURL") << "openURL";
    QTest::addRow("own icon") << QByteArray("CBOwnIcon") << QByteArray("EditOwnIcon")
                              << "largeIcon";
    QTest::addRow("picture") << QByteArray("CBPictureInNotification")
                             << QByteArray("EditPictureInNotification") << "imgUrl";
}

// Beyond QLineEdit's own default limit of 32,767, pasted and typed, and sent whole.
void ComposerTest::urlFieldsHaveNoLimit()
{
    QFETCH(QByteArray, option);
    QFETCH(QByteArray, field);
    QFETCH(QString, member);

    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), QStringLiteral("m"));
    c.Click(c.Option(option));
    // 16 characters and 40,000 more, well past 32,767, so a field left at the default limit would
    // cut the paste.
    const QString url = QStringLiteral("data:text/plain,") + QString(40000, u'x');
    Paste(c.Field(field), url);
    // Typing must still work at this length; a limit set to the length of the paste would pass the
    // paste but not this.
    QTest::keyClicks(c.Field(field), QStringLiteral("yz"));
    QCOMPARE(c.Field(field)->text(), url + QStringLiteral("yz"));

    const QJsonDocument body = QJsonDocument::fromJson(c.form.BuildPushRequest().body.toUtf8());
    QCOMPARE(body.object().value(QStringLiteral("payload")).toObject().value(member).toString(),
             QStringLiteral("http://") + url + QStringLiteral("yz"));
}

// The three options that exclude no other. Long text and picture follow a further rule and have
// their own test below.
void ComposerTest::plainOptionRule_data()
{
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QByteArray>("field");
    QTest::addRow("open URL") << QByteArray("CBOpenURL") << QByteArray("EditOpenURL");
    QTest::addRow("own icon") << QByteArray("CBOwnIcon") << QByteArray("EditOwnIcon");
    QTest::addRow("custom title") << QByteArray("CBCustomNotificationTitle")
                                  << QByteArray("EditCustomNotificationTitle");
}

void ComposerTest::plainOptionRule()
{
    QFETCH(QByteArray, option);
    QFETCH(QByteArray, field);

    Composer& c = *composer_;
    // Anywhere in the box's rectangle counts, also right of its caption.
    QCheckBox* box = c.Option(option);
    // Two pixels inside the right edge, at half height. An ordinary QCheckBox reacts only over its
    // indicator and caption, so a click here would leave it unchecked.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 2, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(c.Field(field)->isVisible());
    QCOMPARE(QApplication::focusWidget(), c.Field(field));

    QTest::keyClicks(c.Field(field), QStringLiteral("something"));
    // Unchecking must both hide the field and empty it. Checking again below shows that the text
    // was discarded and not merely out of sight.
    c.Click(c.Option(option));
    QVERIFY(c.Field(field)->isHidden());
    QVERIFY(c.Field(field)->text().isEmpty());

    c.Click(c.Option(option));
    QVERIFY(c.Field(field)->isVisible());
    QVERIFY(c.Field(field)->text().isEmpty());
    // Nothing else moved.
    QVERIFY(c.Option("CBLongText")->isEnabled());
    QVERIFY(c.Option("CBPictureInNotification")->isEnabled());
}

// Checking either option disables the other's box, and unchecking it enables the box again but
// does not check it. The test goes through this once from each side.
void ComposerTest::longTextAndPictureExcludeEachOther()
{
    Composer& c = *composer_;
    QCheckBox* longText = c.Option("CBLongText");
    QCheckBox* picture = c.Option("CBPictureInNotification");

    c.Click(picture);
    QTest::keyClicks(c.Field("EditPictureInNotification"), QStringLiteral("pic.png"));
    QVERIFY(!longText->isChecked());
    QVERIFY(!longText->isEnabled());
    QVERIFY(c.Field("EditLongText")->isHidden());

    c.Click(picture);
    QVERIFY(longText->isEnabled());
    QVERIFY(!longText->isChecked());
    QVERIFY(c.Field("EditPictureInNotification")->text().isEmpty());

    c.Click(longText);
    QTest::keyClicks(c.Field("EditLongText"), QStringLiteral("long"));
    QVERIFY(!picture->isChecked());
    QVERIFY(!picture->isEnabled());
    QVERIFY(c.Field("EditPictureInNotification")->isHidden());
    QVERIFY(c.Label("Label4")->isVisible());
    QVERIFY(c.Label("Label5")->isVisible());
    // "long" has four units: 555 - 4 = 551.
    QCOMPARE(c.Label("Label4")->text(), QStringLiteral("551"));

    c.Click(longText);
    QVERIFY(picture->isEnabled());
    QVERIFY(c.Field("EditLongText")->text().isEmpty());
    QVERIFY(c.Label("Label4")->isHidden());
    QVERIFY(c.Label("Label5")->isHidden());
    // The label is hidden by now but its text has to be back at the start value, or the next check
    // of the option would show an old count.
    QCOMPARE(c.Label("Label4")->text(), QStringLiteral("555"));
}

void ComposerTest::longTextCounter()
{
    Composer& c = *composer_;
    c.Click(c.Option("CBLongText"));
    // Two letters and a pair are four units, so the counter shows 551 and not 552.
    Type(c.Field("EditLongText"), QStringLiteral("ab") + Emoji);
    QCOMPARE(c.Label("Label4")->text(), QStringLiteral("551"));

    // Unchecking and checking again starts from an empty field.
    c.Click(c.Option("CBLongText"));
    c.Click(c.Option("CBLongText"));
    QCOMPARE(c.Label("Label4")->text(), QStringLiteral("555"));
    QVERIFY(c.Field("EditLongText")->text().isEmpty());
}

void ComposerTest::resetBringsBackStartingState()
{
    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), QStringLiteral("message"));
    // The picture option is missing because the checked long text option disables it; it gets a
    // round of its own at the end.
    for (const char* option :
         {"CBLongText", "CBOpenURL", "CBOwnIcon", "CBCustomNotificationTitle"}) {
        c.Click(c.Option(option));
        // The click has moved the focus to the option's field, so the text lands there without the
        // field being named.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("text"));
    }
    // Reset concerns what the user entered. These two labels are read beforehand because they must
    // show the same afterwards.
    const QString appId = c.Label("Label9")->text();
    const QString mask = c.Label("Label10")->text();

    c.Click(c.Button("BtnResetFields"));

    VerifyStartingState(c.form);
    QCOMPARE(c.Label("Label9")->text(), appId);
    QCOMPARE(c.Label("Label10")->text(), mask);

    // And the same from the picture side.
    c.Click(c.Option("CBPictureInNotification"));
    c.Click(c.Button("BtnResetFields"));
    VerifyStartingState(c.form);
}

void ComposerTest::emptiedFieldsCannotBeBroughtBack_data()
{
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("byReset"); // emptied by Reset Fields, else by unchecking

    // Every option gets two rows, one for each way its field can be emptied.
    for (const auto& option : Options) {
        QTest::addRow("%s unchecked", option[1])
            << QByteArray(option[0]) << QByteArray(option[1]) << false;
        QTest::addRow("%s reset", option[1])
            << QByteArray(option[0]) << QByteArray(option[1]) << true;
    }
}

// An emptied field is empty for good: Undo does not bring the discarded text back.
void ComposerTest::emptiedFieldsCannotBeBroughtBack()
{
    QFETCH(QByteArray, option);
    QFETCH(QByteArray, field);
    QFETCH(bool, byReset);

    Composer& c = *composer_;
    c.Click(c.Option(option));
    QTest::keyClicks(c.Field(field), QStringLiteral("discarded"));
    // Both branches end with the option unchecked, so the one click after them checks it again in
    // either case. Were Reset to leave the box checked, that click would hide the field and the
    // focus check would fail.
    if (byReset) {
        c.Click(c.Button("BtnResetFields"));
    } else {
        c.Click(c.Option(option));
    }
    c.Click(c.Option(option));
    QCOMPARE(QApplication::focusWidget(), c.Field(field));

    QTest::keyClick(c.Field(field), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(c.Field(field)->text(), QString());
    // An empty text after Ctrl+Z could also mean that the key was not handled, so the undo history
    // itself is checked too.
    QVERIFY(!c.Field(field)->isUndoAvailable());
    // Holds for every row: in most the long text field was never filled, and in its own rows it
    // was emptied.
    QCOMPARE(c.Label("Label4")->text(), QStringLiteral("555"));
}

void ComposerTest::hiddenFieldTakesNothing_data()
{
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("member"); // of the request's payload
    QTest::addColumn<Channel>("channel");

    const std::pair<const char*, Channel> channels[] = {
        {"typed", Channel::Typed},
        {"pasted", Channel::Pasted},
        {"dropped", Channel::Dropped},
        {"input method", Channel::InputMethod},
        {"accessible insert", Channel::AccessibleInsert},
        {"accessible value", Channel::AccessibleSetValue},
        {"undo", Channel::Undo},
    };
    // One index reads both tables, so OptionNamesAndMembers must keep the order of Options and
    // have an entry for each of its rows. A mismatch would look up the wrong member of the
    // payload.
    for (int i = 0; i < int(std::size(Options)); ++i) {
        for (const auto& [how, channel] : channels) {
            QTest::addRow("%s, %s", OptionNamesAndMembers[i][0], how)
                << QByteArray(Options[i][0]) << QByteArray(Options[i][1])
                << QString(OptionNamesAndMembers[i][1]) << channel;
        }
    }
}

// An unchecked option's field stays empty whatever reaches it, and its member goes empty.
void ComposerTest::hiddenFieldTakesNothing()
{
    QFETCH(QByteArray, option);
    QFETCH(QByteArray, field);
    QFETCH(QString, member);
    QFETCH(Channel, channel);

    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), QStringLiteral("m"));
    QLineEdit* edit = c.Field(field);
    // Undo needs something to bring back, so the field is shown, typed into and hidden again. The
    // other channels start with a field that was never shown.
    if (channel == Channel::Undo) {
        c.Click(c.Option(option));
        QTest::keyClicks(edit, QStringLiteral("typed"));
        c.Click(c.Option(option));
    }
    QVERIFY(edit->isHidden());

    const QString hidden = QStringLiteral("HIDDEN");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    switch (channel) {
    case Channel::Typed:
        Type(edit, hidden);
        break;
    case Channel::Pasted:
        Paste(edit, hidden);
        break;
    case Channel::Dropped:
        DropAt(edit, edit->rect().center(), hidden);
        break;
    case Channel::InputMethod:
        CommitFromInputMethod(edit, hidden);
        break;
    case Channel::AccessibleInsert:
        accessible->editableTextInterface()->insertText(0, hidden);
        break;
    case Channel::AccessibleSetValue:
        accessible->setText(QAccessible::Value, hidden);
        break;
    case Channel::Undo:
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        break;
    }

    QCOMPARE(edit->text(), QString());
    // Assistive technologies go by these two states, so a hidden field has to announce that it
    // takes no edits and not just ignore them.
    QVERIFY(accessible->state().readOnly);
    QVERIFY(!accessible->state().editable);
    const QJsonDocument body = QJsonDocument::fromJson(c.form.BuildPushRequest().body.toUtf8());
    QCOMPARE(body.object().value(QStringLiteral("payload")).toObject().value(member).toString(),
             QString());

    // Shown again, it takes text as before.
    c.Click(c.Option(option));
    // The same interface object is asked again, so its state has to follow the field and cannot be
    // fixed when the interface is made.
    QVERIFY(!accessible->state().readOnly);
    accessible->editableTextInterface()->insertText(0, QStringLiteral("shown"));
    QCOMPARE(edit->text(), QStringLiteral("shown"));
}

void ComposerTest::fieldEditsKeepWholeCharacters_data()
{
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<FieldEdit>("edit");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");

    // "a", the pair at 1 and 2, "b" at 3.
    const QString pair = QStringLiteral("a") + Emoji + QStringLiteral("b");
    for (int i = 0; i < int(std::size(Options)); ++i) {
        // Starts a row with the option and field already in place. It returns a pointer that the
        // rows below dereference and stream the other five columns into. In `pair`, offset 2 lies
        // inside the emoji: deleting 1 to 2 widens to 1 to 3 and leaves "ab", while an insert at 2
        // moves to before the pair.
        const auto add = [&](const char* what) {
            return &(QTest::addRow("%s, %s", OptionNamesAndMembers[i][0], what)
                     << QByteArray(Options[i][0]) << QByteArray(Options[i][1]));
        };
        *add("empty accessible deletion") << QStringLiteral("abcdef") << FieldEdit::AccessibleDelete
                                          << 2 << 2 << QString() << QStringLiteral("abcdef");
        *add("accessible deletion of a range")
            << QStringLiteral("abcdef") << FieldEdit::AccessibleDelete << 2 << 4 << QString()
            << QStringLiteral("abef");
        *add("accessible deletion ending inside a pair")
            << pair << FieldEdit::AccessibleDelete << 1 << 2 << QString() << QStringLiteral("ab");
        *add("accessible insert inside a pair")
            << pair << FieldEdit::AccessibleInsert << 2 << 2 << QStringLiteral("X")
            << QStringLiteral("aX") + Emoji + QStringLiteral("b");
        *add("accessible replacement starting inside a pair")
            << pair << FieldEdit::AccessibleReplace << 2 << 4 << QStringLiteral("Y")
            << QStringLiteral("aY");
        *add("accessible selection inside a pair, then typing")
            << pair << FieldEdit::AccessibleSelectAndType << 2 << 3 << QStringLiteral("Z")
            << QStringLiteral("aZb");
        *add("input method range ending inside a pair")
            << pair << FieldEdit::InputMethod << 1 << 2 << QStringLiteral("X")
            << QStringLiteral("aXb");
        *add("input method range starting inside a pair")
            << pair << FieldEdit::InputMethod << 2 << 3 << QStringLiteral("X")
            << QStringLiteral("aXb");
        *add("input method over a selection, replacing inside a pair before it")
            << pair + QStringLiteral("cd") << FieldEdit::InputMethodOverSelection << 3 << 5
            << QStringLiteral("X") << QStringLiteral("aXd");
    }
}

// An edit at offsets that split a character takes the whole character, and an empty range
// deletes nothing.
void ComposerTest::fieldEditsKeepWholeCharacters()
{
    QFETCH(QByteArray, option);
    QFETCH(QByteArray, field);
    QFETCH(QString, before);
    QFETCH(FieldEdit, edit);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(QString, after);

    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), QStringLiteral("m"));
    c.Click(c.Option(option));
    QLineEdit* lineEdit = c.Field(field);
    // Pasted in one go, so the field holds the row's text complete before the edit under test.
    Paste(lineEdit, before);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(lineEdit);
    switch (edit) {
    case FieldEdit::AccessibleDelete:
        accessible->editableTextInterface()->deleteText(start, end);
        break;
    case FieldEdit::AccessibleInsert:
        accessible->editableTextInterface()->insertText(start, text);
        break;
    case FieldEdit::AccessibleReplace:
        accessible->editableTextInterface()->replaceText(start, end, text);
        break;
    case FieldEdit::AccessibleSelectAndType:
        accessible->textInterface()->setSelection(0, start, end);
        Type(lineEdit, text);
        break;
    case FieldEdit::InputMethod:
        // An input method gives its range relative to the cursor. For 1 to 2 the cursor goes to 2
        // and the commit replaces one unit from -1. That range holds half of the pair and has to
        // be widened to all of it.
        lineEdit->setCursorPosition(end);
        CommitFromInputMethod(lineEdit, text, start - end, end - start);
        break;
    case FieldEdit::InputMethodOverSelection:
        // In "a", pair, "bcd" this selects "bc" at 3 to 5. Once that is removed the cursor is at
        // 3, and the unit before it is the pair's second half, so the whole pair goes too and
        // "aXd" remains.
        lineEdit->setSelection(start, end - start);
        CommitFromInputMethod(lineEdit, text, -1, 1);
        break;
    }
    QCOMPARE(lineEdit->text(), after);
}

void ComposerTest::resetMemoCannotBeBroughtBack()
{
    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), QStringLiteral("discarded"));
    c.Click(c.Button("BtnResetFields"));

    // Reset must clear the undo history along with the text; otherwise Ctrl+Z would bring the
    // message back and enable Send again.
    QTest::keyClick(c.Memo(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(c.Memo()->Text(), QString());
    QCOMPARE(c.Label("Label2")->text(), QStringLiteral("107"));
    QVERIFY(!c.Button("BtnSendPush")->isEnabled());
}

void ComposerTest::keyboardPressesButtonsAndTogglesOptions()
{
    Composer& c = *composer_;
    c.Option("CBOwnIcon")->setFocus();
    QTest::keyClick(c.Option("CBOwnIcon"), Qt::Key_Space);
    QVERIFY(c.Option("CBOwnIcon")->isChecked());
    QVERIFY(c.Field("EditOwnIcon")->isVisible());

    QTest::keyClicks(c.Memo(), QStringLiteral("x"));
    c.Button("BtnResetFields")->setFocus();
    QTest::keyClick(c.Button("BtnResetFields"), Qt::Key_Return);
    // Return presses the button with an animation and the click comes only when that ends, so the
    // result has to be waited for.
    QTRY_VERIFY(c.Memo()->Text().isEmpty());
    QVERIFY(!c.Option("CBOwnIcon")->isChecked());

    // Reset has emptied the memo, and Send is disabled without text.
    QTest::keyClicks(c.Memo(), QStringLiteral("x"));
    c.Button("BtnSendPush")->setFocus();
    QTest::keyClick(c.Button("BtnSendPush"), Qt::Key_Space);
    // Space clicks on its release, which keyClick() has already delivered, so the start can be
    // checked without waiting.
    QCOMPARE(c.platform.startedPrograms.size(), 1);
}

namespace {

// What a key press on the focused control set off.
enum class Pressed
{
    // The outcome expected of a row. It picks the checks in enterPressesOnlyAFocusedButton and
    // also the counts compared at its end.
    Nothing,
    Reset,
    Send,
    Email,
};

} // namespace

// Again at global scope, and ahead of the data function, which uses the type as a column.
Q_DECLARE_METATYPE(Pressed)

void ComposerTest::enterPressesOnlyAFocusedButton_data()
{
    QTest::addColumn<QString>("control");
    // The key travels as a plain int and is turned back into Qt::Key where it is pressed.
    QTest::addColumn<int>("key");
    QTest::addColumn<Pressed>("pressed");
    // The design has no default button: Return and Enter press the focused button only.
    QTest::addRow("memo, Enter") << "MemoNotificationText" << int(Qt::Key_Enter)
                                 << Pressed::Nothing;
    QTest::addRow("field, Return") << "EditOwnIcon" << int(Qt::Key_Return) << Pressed::Nothing;
    QTest::addRow("field, Enter") << "EditOwnIcon" << int(Qt::Key_Enter) << Pressed::Nothing;
    QTest::addRow("check box, Return") << "CBOwnIcon" << int(Qt::Key_Return) << Pressed::Nothing;
    QTest::addRow("check box, Enter") << "CBOwnIcon" << int(Qt::Key_Enter) << Pressed::Nothing;
    QTest::addRow("Reset, Enter") << "BtnResetFields" << int(Qt::Key_Enter) << Pressed::Reset;
    QTest::addRow("Reset, Space") << "BtnResetFields" << int(Qt::Key_Space) << Pressed::Reset;
    QTest::addRow("Send, Return") << "BtnSendPush" << int(Qt::Key_Return) << Pressed::Send;
    QTest::addRow("Send, Enter") << "BtnSendPush" << int(Qt::Key_Enter) << Pressed::Send;
    QTest::addRow("E-mail, Return") << "Button1" << int(Qt::Key_Return) << Pressed::Email;
    QTest::addRow("E-mail, Enter") << "Button1" << int(Qt::Key_Enter) << Pressed::Email;
    QTest::addRow("E-mail, Space") << "Button1" << int(Qt::Key_Space) << Pressed::Email;
}

void ComposerTest::enterPressesOnlyAFocusedButton()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(Pressed, pressed);

    Composer& c = *composer_;
    // The "x" enables Send and the checked option shows EditOwnIcon, so every control in the table
    // can take the focus. Both also serve as signs: a Reset would remove them.
    QTest::keyClicks(c.Memo(), QStringLiteral("x"));
    c.Click(c.Option("CBOwnIcon"));
    auto* target = c.form.findChild<QWidget*>(control);
    QVERIFY(target);
    target->setFocus();
    // A control that did not take the focus would make the rows that expect nothing pass for the
    // wrong reason.
    QCOMPARE(QApplication::focusWidget(), target);
    if (auto* button = qobject_cast<QPushButton*>(target)) {
        // A focused button is drawn as itself, not as a default button.
        QVERIFY(!button->isDefault());
    }

    QTest::keyClick(target, Qt::Key(key));

    switch (pressed) {
    case Pressed::Reset:
        // The box is unchecked as part of the reset, so once this is seen the memo can be compared
        // without another wait.
        QTRY_VERIFY(!c.Option("CBOwnIcon")->isChecked());
        QCOMPARE(c.Memo()->Text(), QString());
        break;
    case Pressed::Send:
        QTRY_COMPARE(c.platform.startedPrograms.size(), 1);
        break;
    case Pressed::Email:
        QTRY_COMPARE(c.platform.openedUrls.size(), 1);
        QVERIFY(c.platform.openedUrls.at(0).url.startsWith(QLatin1String("mailto:")));
        break;
    case Pressed::Nothing:
        // A pressed button goes down at once and clicks when its animation ends.
        for (const QPushButton* button : c.form.findChildren<QPushButton*>()) {
            QVERIFY2(!button->isDown(), qPrintable(button->objectName()));
        }
        QVERIFY(c.Option("CBOwnIcon")->isChecked());
        // Only the start is compared because Enter in the memo itself adds a line break behind the
        // "x".
        QVERIFY(c.Memo()->Text().startsWith(u'x'));
        break;
    }
    // Each key presses one button at most.
    QCOMPARE(c.platform.startedPrograms.size(), pressed == Pressed::Send ? 1 : 0);
    QCOMPARE(c.platform.openedUrls.size(), pressed == Pressed::Email ? 1 : 0);
}

void ComposerTest::sendCompletesUrlsAndStartsCurl()
{
    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), QStringLiteral("Hi"));
    c.Click(c.Option("CBOpenURL"));
    QTest::keyClicks(c.Field("EditOpenURL"), QStringLiteral("example.com"));
    c.Click(c.Option("CBPictureInNotification")); // checked, left empty
    c.Click(c.Option("CBOwnIcon"));
    QTest::keyClicks(c.Field("EditOwnIcon"), QStringLiteral("http://icons.example/i.png"));

    c.Click(c.Button("BtnSendPush"));

    // The completed URL has to appear in the field as well, so the user sees what was sent.
    QCOMPARE(c.Field("EditOpenURL")->text(), QStringLiteral("http://example.com"));
    QCOMPARE(c.Field("EditPictureInNotification")->text(), QStringLiteral("http://"));
    QCOMPARE(c.Field("EditOwnIcon")->text(), QStringLiteral("http://icons.example/i.png"));
    QCOMPARE(c.platform.startedPrograms.size(), 1);
    // The exact bytes, including the order of the members and the spaces after the commas. Members
    // of unchecked options are present but empty, and the two style members are the string "true",
    // not a JSON true.
    const QByteArray body = "{\"platform\":1, \"msg\":\"Hi\", \"payload\":{"
                            "\"largeIcon\":\"http://icons.example/i.png\", "
                            "\"customNotificationTitle\":\"\", \"BigPictureStyle\":\"true\", "
                            "\"imgUrl\":\"http://\", \"BigTextStyle\":\"true\", \"bigText\":\"\", "
                            "\"openURL\":\"http://example.com\"}}";
    TELLWISP_COMPARE_CURL_START(c.platform.startedPrograms.at(0),
                                ExpectedCurlStartFor(QStringLiteral("x-tellwisp-appid:app-1234"),
                                                     QStringLiteral("x-tellwisp-secret:top-secret"),
                                                     body));
    // The window is left as it was, ready for the next send.
    QVERIFY(c.Button("BtnSendPush")->isEnabled());
    QCOMPARE(c.Memo()->Text(), QStringLiteral("Hi"));
}

void ComposerTest::sendTwiceStartsTwoIdenticalRequests()
{
    Composer& c = *composer_;
    QTest::keyClicks(c.Memo(), QStringLiteral("Twice"));
    c.Click(c.Option("CBOpenURL"));
    QTest::keyClicks(c.Field("EditOpenURL"), QStringLiteral("example.com"));

    c.Click(c.Button("BtnSendPush"));
    c.Click(c.Button("BtnSendPush"));

    QCOMPARE(c.platform.startedPrograms.size(), 2);
    // Built once and compared with both starts, which makes the two requests equal to each other
    // as well as to the expected bytes.
    const ExpectedCurlStart expected = ExpectedCurlStartFor(
        QStringLiteral("x-tellwisp-appid:app-1234"), QStringLiteral("x-tellwisp-secret:top-secret"),
        "{\"platform\":1, \"msg\":\"Twice\", \"payload\":{\"largeIcon\":\"\", "
        "\"customNotificationTitle\":\"\", \"BigPictureStyle\":\"true\", "
        "\"imgUrl\":\"\", \"BigTextStyle\":\"true\", \"bigText\":\"\", "
        "\"openURL\":\"http://example.com\"}}");
    TELLWISP_COMPARE_CURL_START(c.platform.startedPrograms.at(0), expected);
    TELLWISP_COMPARE_CURL_START(c.platform.startedPrograms.at(1), expected);
    QCOMPARE(c.Field("EditOpenURL")->text(), QStringLiteral("http://example.com"));
}

// Supplies main() with a QApplication and runs the slots. The class with Q_OBJECT is defined in a
// source file, so the moc output has to be included after it for the test to link.
QTEST_MAIN(ComposerTest)
#include "ComposerTest.moc"
