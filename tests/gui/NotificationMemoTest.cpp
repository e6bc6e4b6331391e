// The notification memo alone: how one edit of each kind keeps its limit, and what it tells of
// it (InputRefused, textChanged).

#include "composer/NotificationMemo.h"

#include "composer/AccessibleFactory.h"
#include "support/UserInput.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {

// The switch in editKeepsTheLimit gives each kind its own way into the memo. Typed and Pasted
// ignore `start` and `length`; the accessible kinds count `start` from the beginning of the text,
// the input method from the cursor.
enum class Edit
{
    Typed, // one key a character
    Pasted,
    InputMethod,       // a commit replacing `length` units from `start`, relative to the cursor
    AccessibleInsert,  // at offset `start`
    AccessibleReplace, // `length` units from `start`
    AccessibleDelete,  // `length` units from `start`
    AccessibleSelect,  // `length` units from `start`, then a key types the text
};

// Whatever the kind, the removal is done `presses` times and then followed by a single undo.
enum class Removal
{
    Delete, // the key, `presses` times
    Backspace,
    Cut,
    AccessibleDelete, // of the selection's range
};

// One character outside the Basic Multilingual Plane, so two UTF-16 units in a QString: it takes
// two from the limit.
const QString Emoji = QStringLiteral("\U0001F600");

} // namespace

// addColumn and QFETCH carry both enums as meta-types. The macro specialises a Qt template, so it
// stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Removal)

class NotificationMemoTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editKeepsTheLimit_data();
    void editKeepsTheLimit();
    void undoBringsBackWhatOneEditTookOut_data();
    void undoBringsBackWhatOneEditTookOut();

private:
    // Declared before the spies that watch it, so that it is destroyed after them.
    std::unique_ptr<NotificationMemo> memo_;
    std::unique_ptr<QSignalSpy> refused_;
    std::unique_ptr<QSignalSpy> changed_;
};

void NotificationMemoTest::initTestCase()
{
    InstallAccessibleFactory(); // as the program does: assistive edits go through the memo
}

// Qt Test runs init and cleanup around each data row, so no row sees text, undo steps or signals
// left by another.
void NotificationMemoTest::init()
{
    memo_ = std::make_unique<NotificationMemo>();
    // Counted in UTF-16 units of the text as Text() gives it, where a line break is CR LF and
    // takes two.
    memo_->SetSentLengthLimit(107);
    refused_ = std::make_unique<QSignalSpy>(memo_.get(), &NotificationMemo::InputRefused);
    changed_ = std::make_unique<QSignalSpy>(memo_.get(), &QPlainTextEdit::textChanged);
}

void NotificationMemoTest::cleanup()
{
    changed_.reset();
    refused_.reset();
    memo_.reset();
}

void NotificationMemoTest::editKeepsTheLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectFrom"); // -1: no selection, the cursor at the end
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refused");  // InputRefused emitted
    QTest::addColumn<bool>("changed"); // textChanged emitted

    const QString a100(100, u'a');
    const QString a105(105, u'a');
    const QString a106(106, u'a');
    const QString a107(107, u'a');
    // Five alphabets are 130 letters, cut to 107. Neighbours differ, so the result shows which
    // letter went and where the new one came, as a run of "a" could not.
    const QString letters =
        QString(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")).repeated(5).left(107);

    QTest::addRow("typed letter fits")
        << a106 << -1 << 0 << Edit::Typed << "b" << 0 << 0 << a106 + "b" << 0 << true;
    QTest::addRow("typed letter into a full memo")
        << a107 << -1 << 0 << Edit::Typed << "b" << 0 << 0 << a107 << 1 << false;
    // 106 units and a pair would make 108. The pair is refused whole, though one unit is free:
    // half of it is no character.
    QTest::addRow("typed pair in the last unit")
        << a106 << -1 << 0 << Edit::Typed << Emoji << 0 << 0 << a106 << 1 << false;
    // 105 + 2 = 107, so "z" is dropped. A cut paste both changes the text and reports a refusal.
    QTest::addRow("paste cut at the limit")
        << a105 << -1 << 0 << Edit::Pasted << "xyz" << 0 << 0 << a105 + "xy" << 1 << true;
    // Seven letters fit, and the millions dropped still count as one refusal, not one a letter.
    QTest::addRow("paste of 20 million letters")
        << a100 << -1 << 0 << Edit::Pasted << QString(20'000'000, u'x') << 0 << 0
        << a100 + "xxxxxxx" << 1 << true;
    QTest::addRow("paste of 2 million short lines")
        << a100 << -1 << 0 << Edit::Pasted << QStringLiteral("abcdefghi\n").repeated(2'000'000) << 0
        << 0 << a100 + "abcdefg" << 1 << true;
    // The selection goes first: 107 - 7 leaves 100, so seven of the ten digits fit in front of the
    // rest.
    QTest::addRow("paste over a selection takes its room")
        << a107 << 0 << 7 << Edit::Pasted << "0123456789" << 0 << 0 << "0123456" + a100 << 1
        << true;
    // Taken as two breaks, CR and LF would come back as "a\r\n\r\nb", six units instead of four.
    QTest::addRow("pasted CR LF is one line break")
        << QString() << -1 << 0 << Edit::Pasted << "a\r\nb" << 0 << 0 << "a\r\nb" << 0 << true;
    // One unit is free and the break needs two. The "b" behind it would fit, but a cut keeps the
    // beginning of the text and never skips ahead.
    QTest::addRow("pasted line break needs two units")
        << a106 << -1 << 0 << Edit::Pasted << "\nb" << 0 << 0 << a106 << 1 << false;
    // The commit first removes the selected letter at 10, leaving room for one unit. Five before
    // the cursor is offset 5, so "x" lands there and "yz" is refused.
    QTest::addRow("input method over a selection, replacing before it")
        << letters << 10 << 1 << Edit::InputMethod << "xyz" << -5 << 0
        << letters.left(5) + "x" + letters.mid(5, 5) + letters.mid(11) << 1 << true;
    // The range two back from the end is "56"; taking it out frees two units, for "XY".
    QTest::addRow("input method replacing before the cursor")
        << a100 + "0123456" << -1 << 0 << Edit::InputMethod << "XYZ" << -2 << 2 << a100 + "01234XY"
        << 1 << true;
    QTest::addRow("input method commit that fits")
        << a100 << 0 << 100 << Edit::InputMethod << "k" << 0 << 0 << "k" << 0 << true;
    // The inserted text is what gets cut, to seven letters. The text already there is not pushed
    // out at the end.
    QTest::addRow("accessible insert at the start")
        << a100 << -1 << 0 << Edit::AccessibleInsert << QString(50, u'x') << 0 << 0
        << "xxxxxxx" + a100 << 1 << true;
    // QTextDocument itself uses U+FDD0 to mark the start of a frame. Inserted as text it must
    // still come back as one ordinary character.
    QTest::addRow("accessible insert of U+FDD0") << "ab" << -1 << 0 << Edit::AccessibleInsert
                                                 << "\uFDD0" << 1 << 0 << "a\uFDD0b" << 0 << true;
    QTest::addRow("accessible insert of a pair in the last unit")
        << a106 << -1 << 0 << Edit::AccessibleInsert << Emoji << 106 << 0 << a106 << 1 << false;
    QTest::addRow("accessible replacement of everything")
        << a100 << -1 << 0 << Edit::AccessibleReplace << QString(200, u'b') << 0 << 100
        << QString(107, u'b') << 1 << true;
    // Start and end are both 2: nothing is removed, so textChanged must stay silent too.
    QTest::addRow("empty accessible deletion") << "abcdef" << -1 << 0 << Edit::AccessibleDelete
                                               << QString() << 2 << 0 << "abcdef" << 0 << false;
    // "a", the pair at 1 and 2, "b" at 3: offsets inside the pair take the whole character.
    const QString pair = "a" + Emoji + "b";
    // Offset 2 lies between the halves of the pair. The insert moves back to 1, in front of it.
    QTest::addRow("accessible insert inside a pair")
        << pair << -1 << 0 << Edit::AccessibleInsert << "X" << 2 << 0 << "aX" + Emoji + "b" << 0
        << true;
    // The range 1 to 2 covers the first half only; its end moves on to 3.
    QTest::addRow("accessible deletion ending inside a pair")
        << pair << -1 << 0 << Edit::AccessibleDelete << QString() << 1 << 1 << "ab" << 0 << true;
    // The range 2 to 4 starts in the pair, so it grows back to 1 and takes the pair and "b".
    QTest::addRow("accessible replacement starting inside a pair")
        << pair << -1 << 0 << Edit::AccessibleReplace << "Y" << 2 << 2 << "aY" << 0 << true;
    // Selecting 2 to 3 must select 1 to 3, or the typed "Z" would leave half a pair behind.
    QTest::addRow("accessible selection inside a pair, then typing")
        << pair << -1 << 0 << Edit::AccessibleSelect << "Z" << 2 << 1 << "aZb" << 0 << true;
    QTest::addRow("input method range ending inside a pair")
        << pair << 1 << 0 << Edit::InputMethod << "X" << 0 << 1 << "aXb" << 0 << true;
    // From the cursor at 4, two back is offset 2, inside the pair; the range 2 to 3 grows to 1 to
    // 3.
    QTest::addRow("input method range starting inside a pair")
        << pair << -1 << 0 << Edit::InputMethod << "X" << -2 << 1 << "aXb" << 0 << true;
}

void NotificationMemoTest::editKeepsTheLimit()
{
    QFETCH(QString, before);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(Edit, edit);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QFETCH(int, refused);
    QFETCH(bool, changed);

    NotificationMemo& memo = *memo_;
    memo.setPlainText(before);
    QTextCursor cursor = memo.textCursor();
    if (selectFrom < 0) {
        // setPlainText leaves the cursor at the start, so the end has to be asked for.
        cursor.movePosition(QTextCursor::End);
    } else {
        cursor.setPosition(selectFrom);
        cursor.setPosition(selectFrom + selectLength, QTextCursor::KeepAnchor);
    }
    memo.setTextCursor(cursor);
    // setPlainText has already emitted textChanged. Cleared here, the spies hold what the edit
    // itself causes.
    refused_->clear();
    changed_->clear();

    QAccessibleEditableTextInterface* accessible =
        QAccessible::queryAccessibleInterface(&memo)->editableTextInterface();
    switch (edit) {
    case Edit::Typed:
        Type(&memo, text);
        break;
    case Edit::Pasted:
        Paste(&memo, text);
        break;
    case Edit::InputMethod:
        CommitFromInputMethod(&memo, text, start, length);
        break;
    case Edit::AccessibleInsert:
        accessible->insertText(start, text);
        break;
    case Edit::AccessibleReplace:
        // The interface takes an end offset where the table holds a length.
        accessible->replaceText(start, start + length, text);
        break;
    case Edit::AccessibleDelete:
        accessible->deleteText(start, start + length);
        break;
    case Edit::AccessibleSelect:
        QAccessible::queryAccessibleInterface(&memo)->textInterface()->setSelection(0, start,
                                                                                    start + length);
        Type(&memo, text);
        break;
    }

    QCOMPARE(memo.Text(), expected);
    // The memo's own count has to agree with the text it returns, line breaks as two units
    // included.
    QCOMPARE(memo.TextLength(), expected.size());
    QCOMPARE(refused_->size(), refused);
    // An input method's commit is told again with its (empty) preedit text.
    QCOMPARE(!changed_->isEmpty(), changed);
}

void NotificationMemoTest::undoBringsBackWhatOneEditTookOut_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("insertedApart"); // where the text was put in two inserts, the end first
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to"); // the selection, or the cursor where both are the same
    QTest::addColumn<Removal>("removal");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("after");

    // Delete takes the base character and its combining mark together, and this must hold for
    // U+FDD1 as for the letter in the next row.
    QTest::addRow("Delete of U+FDD1 with its combining mark")
        << "\uFDD1\u0301b" << 0 << 0 << 0 << Removal::Delete << 1 << "b";
    QTest::addRow("Delete of a letter with its combining mark")
        << "x\u0301b" << 0 << 0 << 0 << Removal::Delete << 1 << "b";
    QTest::addRow("Delete of a letter and its mark typed apart")
        << "x\u0301b" << 1 << 0 << 0 << Removal::Delete << 1 << "b";
    // Split at 2, the low half goes in first and then "a" with the high half. One Backspace must
    // still take the whole pair.
    QTest::addRow("Backspace of a pair typed apart")
        << "a\U0001F600" << 2 << 3 << 3 << Removal::Backspace << 1 << "a";
    // Two key presses, yet the one undo below has to bring back both "a" and "b".
    QTest::addRow("Delete twice over letters")
        << "abc" << 0 << 0 << 0 << Removal::Delete << 2 << "c";
    // Unlike Delete, Backspace takes the mark alone and leaves the character it stood on.
    QTest::addRow("Backspace of the mark after U+FDD0")
        << "\uFDD0\u0301b" << 0 << 2 << 2 << Removal::Backspace << 1 << "\uFDD0b";
    QTest::addRow("Backspace of U+FDD0")
        << "a\uFDD0b" << 0 << 2 << 2 << Removal::Backspace << 1 << "ab";
    QTest::addRow("cut across U+FDD0")
        << "a\uFDD0\u0301b" << 0 << 0 << 4 << Removal::Cut << 1 << QString();
    QTest::addRow("accessible deletion across U+FDD1")
        << "a\uFDD1\u0301b" << 0 << 0 << 3 << Removal::AccessibleDelete << 1 << "b";
}

// However the text was taken out, one undo brings all of it back.
void NotificationMemoTest::undoBringsBackWhatOneEditTookOut()
{
    QFETCH(QString, before);
    QFETCH(int, insertedApart);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(Removal, removal);
    QFETCH(int, presses);
    QFETCH(QString, after);

    NotificationMemo& memo = *memo_;
    QAccessibleEditableTextInterface* accessible =
        QAccessible::queryAccessibleInterface(&memo)->editableTextInterface();
    // The memo is new and empty here. The end goes in first so that both inserts can use offset 0.
    accessible->insertText(0, before.mid(insertedApart));
    accessible->insertText(0, before.left(insertedApart));
    // Without this, the undo steps of the two inserts would stay on the stack beneath the removal.
    memo.document()->clearUndoRedoStacks();
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);

    for (int i = 0; i < presses; ++i) {
        switch (removal) {
        case Removal::Delete:
            QTest::keyClick(&memo, Qt::Key_Delete);
            break;
        case Removal::Backspace:
            QTest::keyClick(&memo, Qt::Key_Backspace);
            break;
        case Removal::Cut:
            QTest::keyClick(&memo, Qt::Key_X, Qt::ControlModifier);
            break;
        case Removal::AccessibleDelete:
            accessible->deleteText(from, to);
            break;
        }
    }
    QCOMPARE(memo.Text(), after);

    // Undone once, however many presses there were.
    memo.undo();
    QCOMPARE(memo.Text(), before);
}

QTEST_MAIN(NotificationMemoTest)
#include "NotificationMemoTest.moc"
