#pragma once

// Text given to a control as a person gives it: typed, pasted, dropped, or committed by an input
// method.

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

namespace tellwisp::testing {

// Presses and releases the key that gives `character`, with the modifiers held: '\n' is the
// Return key; a printable ASCII character comes from its own key, as QTest::keyClicks gives
// it; anything else, which QTest::keyClicks would pass through Latin-1, from a key Qt does not
// know that carries the character (both halves of a pair in one event, as a keyboard layout
// gives a character outside the BMP).
inline void PressKeyFor(QWidget* target, const QString& character, Qt::KeyboardModifiers modifiers)
{
    int key = Qt::Key_unknown;
    QString text = character;
    if (character == QLatin1String("\n")) {
        key = Qt::Key_Return;
        text = QStringLiteral("\r");
    } else if (character.size() == 1 && character[0] >= u' ' && character[0] <= u'~') {
        key = character[0].toUpper().unicode(); // Qt's key for it is its upper-case code
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// Calls `each` with every character of `text`: a code unit, or a surrogate pair whole.
template <typename Each> void ForEachCharacter(const QString& text, Each each)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        each(text.mid(i, length));
        i += length;
    }
}

// Types `text` one key a character, as a keyboard with every character on it would, with the
// modifiers held. What the keys post (a count told to screen readers) waits until the test
// next lets the event loop run.
inline void Type(QWidget* target, const QString& text,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ForEachCharacter(text,
                     [&](const QString& character) { PressKeyFor(target, character, modifiers); });
}

// Types as Type() does, each key handled whole, with the events it posted, before the next
// comes, as a person's keys come.
inline void TypeWaitingForEachKey(QWidget* target, const QString& text)
{
    ForEachCharacter(text, [&](const QString& character) {
        PressKeyFor(target, character, Qt::NoModifier);
        QCoreApplication::sendPostedEvents();
    });
}

// Puts `text` on the clipboard and pastes it with Ctrl+V.
inline void Paste(QWidget* target, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

// Drops text at a point of `target`, as a drag from another program would.
inline void DropAt(QWidget* target, const QPoint& at, const QString& text)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Drops text at the end of an editor's text.
inline void Drop(QPlainTextEdit* editor, const QString& text)
{
    QTextCursor end = editor->textCursor();
    end.movePosition(QTextCursor::End);
    DropAt(editor->viewport(), editor->cursorRect(end).center(), text);
}

// Commits `text` from an input method, in place of the selection and of `replaceLength` code
// units from `replaceFrom`, relative to the cursor: Asian input methods and some virtual
// keyboards replace text before the cursor too.
inline void CommitFromInputMethod(QWidget* target, const QString& text, int replaceFrom = 0,
                                  int replaceLength = 0)
{
    QInputMethodEvent commit;
    commit.setCommitString(text, replaceFrom, replaceLength);
    QApplication::sendEvent(target, &commit);
}

} // namespace tellwisp::testing
