// Runs a sequence of edits on a bare notification memo: typed keys, pastes, input-method
// commits that replace the selection and a range around the cursor, selections, deletions,
// assistive technologies' selections, inserts, replacements and deletions, undo and redo, with
// any UTF-16 code units, at any offsets (inside a surrogate pair and past the end too).
// After each step the memo must hold at most 107 units (a line break counts two) and exactly what
// the rule gives: the text it had, less what the edit replaced (its range widened to whole
// characters), with the longest start of the new text that fits, never half a pair. Undo and redo
// must bring back a text the memo held before.
//
// The input is a list of steps. Each step is an operation byte, two parameter bytes and, for
// the steps that give text, a length byte and that many UTF-16 LE code units (a length byte
// above 200 repeats the units to some thousands, past any room).

#include "composer/AccessibleFactory.h"
#include "composer/NotificationMemo.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSet>
#include <QString>
#include <QTextCursor>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tellwisp {

namespace {

constexpr int Limit = 107;

// The memo with its paste and drop path reachable, as a paste or drop of text reaches it.
class Memo : public NotificationMemo
{
public:
    using NotificationMemo::insertFromMimeData;
};

struct Input
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    bool AtEnd() const { return at >= size; }
    int Byte() { return at < size ? data[at++] : 0; }
    QString Text()
    {
        const int length = Byte();
        QString text;
        for (int i = 0; i < qMin(length, 200) && at + 1 < size; ++i, at += 2) {
            text += QChar(char16_t(data[at] | data[at + 1] << 8));
        }
        return length > 200 ? text.repeated(1 + 4000 / qMax(1, int(text.size()))) : text;
    }
};

[[noreturn]] void Fail(const char* step, const QString& expected, const QString& actual)
{
    std::fprintf(stderr, "after %s\nexpected: %s\nactual:   %s\n", step,
                 qPrintable(expected.toUtf8().toHex(' ')), qPrintable(actual.toUtf8().toHex(' ')));
    std::abort();
}

bool IsBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

int Counted(const QString& text)
{
    return int(text.size() + text.count(u'\n'));
}

// The rule, written apart from the memo: line breaks of every kind become one '\n' counted two;
// the text is kept from its start for as long as each character, a pair whole, fits.
QString Fitting(const QString& given, int room)
{
    QString kept;
    for (qsizetype i = 0; i < given.size();) {
        if (IsBreak(given[i])) {
            if (room < 2)
                break;
            room -= 2;
            kept += u'\n';
            i += given[i] == u'\r' && i + 1 < given.size() && given[i + 1] == u'\n' ? 2 : 1;
            continue;
        }
        const bool pair =
            given[i].isHighSurrogate() && i + 1 < given.size() && given[i + 1].isLowSurrogate();
        const int length = pair ? 2 : 1;
        if (length > room)
            break;
        room -= length;
        kept += given.mid(i, length);
        i += length;
    }
    return kept;
}

// The text as the model keeps it, with '\n' line breaks.
QString Held(const Memo& memo)
{
    QString text = memo.Text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// A position that does not fall between the halves of a pair.
int Boundary(const QString& text, int position)
{
    position = qBound(0, position, int(text.size()));
    if (position > 0 && position < text.size() && text[position - 1].isHighSurrogate() &&
        text[position].isLowSurrogate()) {
        --position;
    }
    return position;
}

bool InsidePair(const QString& text, int offset)
{
    return offset > 0 && offset < text.size() && text[offset - 1].isHighSurrogate() &&
           text[offset].isLowSurrogate();
}

// What an edit's range becomes: inside the text, and never splitting a pair. An end inside a
// pair moves out to the pair's edge; an empty range inside one moves before it.
std::pair<int, int> WholeRange(const QString& text, int from, int to)
{
    int start = qBound(0, qMin(from, to), int(text.size()));
    int end = qBound(0, qMax(from, to), int(text.size()));
    const bool empty = start == end;
    if (InsidePair(text, start))
        --start;
    if (empty)
        return {start, start};
    if (InsidePair(text, end))
        ++end;
    return {start, end};
}

void Replace(QString& model, int from, int to, const QString& given)
{
    const int room = Limit - Counted(model) + Counted(model.mid(from, to - from));
    model.replace(from, to - from, Fitting(given, room));
}

void Key(Memo& memo, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&memo, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&memo, &release);
}

} // namespace

} // namespace tellwisp

// Fontconfig keeps its font cache to the process's end, past the leak check.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Left for the process's end to take: destroyed at exit, it would outlive what it uses.
    new QApplication(*argc, *argv);
    tellwisp::InstallAccessibleFactory(); // as the program does: assistive edits reach the memo
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tellwisp;
    Memo memo;
    memo.SetSentLengthLimit(Limit);
    Input input{data, size};
    QString model;
    // Every text the memo held since its history last began, which undo and redo may bring back.
    QSet<QString> held{model};

    for (int steps = 0; !input.AtEnd() && steps < 64; ++steps) {
        const int operationByte = input.Byte();
        const int operation = operationByte % 10;
        const int first = input.Byte();
        const int second = input.Byte();
        QTextCursor cursor = memo.textCursor();
        const int selectionStart = cursor.selectionStart();
        const int selectionEnd = cursor.selectionEnd();
        const char* step = "";
        switch (operation) {
        case 0: { // a key that types one character, or Enter
            step = "a typed key";
            QString text = input.Text().left(1);
            if (!text.isEmpty() && text[0].isHighSurrogate()) {
                text += QChar(char16_t(0xDC00 + first));
            }
            if (text.isEmpty() || text[0] == u'\r' || text[0] == u'\n') {
                Key(memo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                text = QStringLiteral("\n");
            } else if (text[0].category() == QChar::Other_Control) {
                break; // a shortcut or a control key, not typing
            } else {
                Key(memo, Qt::Key_unknown, Qt::NoModifier, text);
            }
            Replace(model, selectionStart, selectionEnd, text);
            break;
        }
        case 1: { // paste or drop
            step = "a paste";
            const QString text = input.Text();
            QMimeData mime;
            mime.setText(text);
            memo.insertFromMimeData(&mime);
            Replace(model, selectionStart, selectionEnd, text);
            break;
        }
        case 2: { // an input-method commit over the selection and a range around the cursor
            step = "an input-method commit";
            const int start = first - 128;
            const int length = second % 16;
            const QString text = input.Text();
            QInputMethodEvent commit;
            commit.setCommitString(text, start, length);
            QApplication::sendEvent(&memo, &commit);
            if (text.isEmpty() && length == 0) {
                break;
            }
            model.remove(selectionStart, selectionEnd - selectionStart);
            const int from = qMax(0, selectionStart + start);
            const auto [wholeFrom, wholeTo] = WholeRange(model, from, from + length);
            Replace(model, wholeFrom, wholeTo, text);
            break;
        }
        case 3: { // a selection, by the keys or by an assistive technology at any offsets
            step = "a selection";
            const int anchor = first % (model.size() + 1);
            const int position = second % (model.size() + 1);
            if (operationByte / 10 % 2 == 0) {
                cursor.setPosition(Boundary(model, anchor));
                cursor.setPosition(Boundary(model, position), QTextCursor::KeepAnchor);
                memo.setTextCursor(cursor);
                break;
            }
            QAccessible::queryAccessibleInterface(&memo)->textInterface()->setSelection(0, anchor,
                                                                                        position);
            const auto [start, end] = WholeRange(model, anchor, position);
            const QTextCursor selected = memo.textCursor();
            if (selected.selectionStart() != start || selected.selectionEnd() != end) {
                Fail(step, model.mid(start, end - start),
                     model.mid(selected.selectionStart(),
                               selected.selectionEnd() - selected.selectionStart()));
            }
            break;
        }
        case 4:
        case 5: { // Backspace or Delete: a range of the text goes, the rest stays in order
            step = operation == 4 ? "Backspace" : "Delete";
            Key(memo, operation == 4 ? Qt::Key_Backspace : Qt::Key_Delete, Qt::NoModifier, {});
            const QString now = Held(memo);
            qsizetype prefix = 0;
            while (prefix < now.size() && now[prefix] == model[prefix])
                ++prefix;
            if (now.size() > model.size() || !model.endsWith(now.mid(prefix))) {
                Fail(step, model, now);
            }
            model = now;
            break;
        }
        case 8:
        case 9: { // an assistive technology's insert, or its replacement or deletion of a range,
                  // at any offsets, inside a pair too
            step = operation == 8 ? "an accessible insert" : "an accessible replacement";
            const int from = first % (model.size() + 2);
            const int to = operation == 8 ? from : second % (model.size() + 2);
            const QString text = input.Text();
            QAccessibleEditableTextInterface* accessible =
                QAccessible::queryAccessibleInterface(&memo)->editableTextInterface();
            if (operation == 8) {
                accessible->insertText(from, text);
            } else if (text.isEmpty()) {
                step = "an accessible deletion";
                accessible->deleteText(from, to);
            } else {
                accessible->replaceText(from, to, text);
            }
            const auto [wholeFrom, wholeTo] = WholeRange(model, from, to);
            Replace(model, wholeFrom, wholeTo, text);
            break;
        }
        case 6:
        case 7: { // undo or redo brings back a text held before
            step = operation == 6 ? "undo" : "redo";
            if (operation == 6) {
                memo.undo();
            } else {
                memo.redo();
            }
            model = Held(memo);
            if (!held.contains(model)) {
                Fail(step, QStringLiteral("a text held before"), model);
            }
            break;
        }
        }
        const QString now = Held(memo);
        if (now != model) {
            Fail(step, model, now);
        }
        if (Counted(now) > Limit || memo.TextLength() != Counted(now)) {
            Fail(step, QStringLiteral("at most 107 units"), now);
        }
        if (!memo.document()->isUndoAvailable() && !memo.document()->isRedoAvailable()) {
            held.clear(); // the history began anew
        }
        held.insert(now);
    }
    // No event loop runs between inputs: what was left to it goes now.
    QCoreApplication::sendPostedEvents();
    return 0;
}
