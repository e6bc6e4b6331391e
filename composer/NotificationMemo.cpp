#include "composer/NotificationMemo.h"

#include "composer/WholeCharacters.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include <algorithm>

namespace tellwisp {

namespace {

constexpr QChar LineSeparator(0x2028);

// The document's own frame marks, which it would store as paragraph breaks, are stored as a
// stand-in whose format holds the character. What makes a character a stand-in is its format's
// object type: Qt leaves that out of the format it hands on to text inserted next to a
// character, so text typed beside a stand-in never reads as one.
constexpr QChar StandIn(0xFFFD);
constexpr int StandInObject = QTextFormat::UserObject + 1;
constexpr int GivenCharacterProperty = QTextFormat::UserProperty + 1;

bool NeedsStandIn(QChar c)
{
    return c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Length of text with '\n' line breaks as it will be sent: every line break counts as CR LF.
int CountedLength(const QString& text)
{
    return int(text.size() + text.count(u'\n'));
}

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == LineSeparator || c == QChar::ParagraphSeparator;
}

// The longest start of `text` that takes at most `room` code units once every line break (CR,
// LF, CR LF, U+2028, U+2029) is one CR LF, with its line breaks as '\n'. A surrogate pair stays
// whole or goes. It reads no further into `text` than it keeps, so a huge text costs no more
// than a short one. `whole` tells whether all of it fits.
QString FittingStart(const QString& text, int room, bool* whole = nullptr)
{
    QString kept;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (IsLineBreak(c)) {
            if (room < 2) {
                break;
            }
            room -= 2;
            kept += u'\n';
            i += c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
            continue;
        }
        const int step =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        if (step > room) {
            break;
        }
        room -= step;
        kept += text.mid(i, step);
        i += step;
    }
    if (whole) {
        *whole = i == text.size();
    }
    return kept;
}

// Whether a key press inserts its text, rather than being a shortcut or a control key. Any
// character but a control character is text: format characters (such as the zero-width
// joiner), private-use characters and non-characters too.
bool TypesText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;
    }
    const auto modifiers = event->modifiers();
    const bool controlHeld = modifiers.testFlag(Qt::ControlModifier) &&
                             !modifiers.testFlag(Qt::AltModifier); // Ctrl+Alt is AltGr
    if (controlHeld || modifiers.testFlag(Qt::MetaModifier)) {
        return false;
    }
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool IsBackspace(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Backspace &&
           (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

bool IsEnter(const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        return false;
    }
    const auto modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return modifiers == Qt::NoModifier;
}

} // namespace

NotificationMemo::NotificationMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every change of the text, whoever makes it, passes here.
    connect(document(), &QTextDocument::contentsChange, this, &NotificationMemo::KeepWithinLimit);
}

QString NotificationMemo::GivenText(int from, int to) const
{
    // The fragments' raw text keeps characters such as the no-break space that toPlainText()
    // would change.
    QString text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int begin = qMax(from, fragment.position());
            const int end = qMin(to, fragment.position() + fragment.length());
            if (begin >= end) {
                continue;
            }
            const QTextCharFormat format = fragment.charFormat();
            text += format.objectType() == StandInObject
                        ? QString(end - begin,
                                  QChar(char16_t(format.property(GivenCharacterProperty).toUInt())))
                        : fragment.text().mid(begin - fragment.position(), end - begin);
        }
        const int separator = block.position() + block.length() - 1;
        if (block.next().isValid() && separator >= from && separator < to) {
            text += u'\n';
        }
    }
    // Inserted text holds none, but the document may: it is a line break all the same.
    text.replace(LineSeparator, u'\n');
    return text;
}

QString NotificationMemo::Text() const
{
    QString text = GivenText(0, document()->characterCount());
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

int NotificationMemo::TextLength() const
{
    return CountedLength(GivenText(0, document()->characterCount()));
}

int NotificationMemo::Room(const QTextCursor& cursor) const
{
    const int kept =
        TextLength() - CountedLength(GivenText(cursor.selectionStart(), cursor.selectionEnd()));
    return qMax(0, sentLengthLimit_ - kept);
}

void NotificationMemo::KeepWithinLimit(int position, int /*removed*/, int added)
{
    const int excess = TextLength() - sentLengthLimit_;
    if (excess <= 0) {
        return;
    }
    // The memo's own edits, assistive technologies' included, insert no more than fits, and
    // undo and redo go back to texts that were within the limit. What is left is a plain
    // QPlainTextEdit call (setPlainText, insertPlainText) made with the limit set: one
    // QTextCursor insertion, so the whole added range is what it inserted, and it keeps the
    // longest start of that range that fits.
    const int end = qMin(position + added, document()->characterCount() - 1);
    const QString addedText = GivenText(position, end);
    const int kept = int(FittingStart(addedText, CountedLength(addedText) - excess).size());
    // Qt lets a change be made from here: the document reports it with the one it follows, to
    // the layout and to textChanged(), so nothing outside sees the text past the limit.
    QTextCursor cursor(document());
    cursor.setPosition(position + kept);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Qt's history holds the change whole, and the cut only as a step of its own: undoing that
    // step alone would bring back the text past the limit. The history starts again here.
    document()->clearUndoRedoStacks();
    // The edit has told assistive technologies of the whole insertion already.
    QAccessibleTextRemoveEvent removal(this, position + kept, addedText.mid(kept));
    QAccessible::updateAccessibility(&removal);
    emit InputRefused();
}

void NotificationMemo::Insert(QTextCursor cursor, const QString& given)
{
    // Cut to what fits before it goes in: the document's work then grows with the room left,
    // not with the text given.
    bool whole = true;
    const QString text = FittingStart(given, Room(cursor), &whole);
    InsertFitting(cursor, text);
    if (!whole) {
        emit InputRefused();
    }
}

void NotificationMemo::InsertFitting(QTextCursor& cursor, const QString& text)
{
    if (text.isEmpty()) {
        cursor.removeSelectedText();
        return;
    }
    // Text goes in with the plain format, the stand-ins with theirs.
    if (std::none_of(text.begin(), text.end(), NeedsStandIn)) {
        // Alone, not in an edit block, so that typing merges into one step to undo as usual.
        cursor.insertText(text, QTextCharFormat());
        ensureCursorVisible();
        return;
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !NeedsStandIn(text[i])) {
            continue;
        }
        if (i > runStart) {
            cursor.insertText(text.mid(runStart, i - runStart), QTextCharFormat());
        }
        if (i < text.size()) {
            QTextCharFormat standInFormat;
            standInFormat.setObjectType(StandInObject);
            standInFormat.setProperty(GivenCharacterProperty, uint(text[i].unicode()));
            cursor.insertText(QString(StandIn), standInFormat);
        }
        runStart = i + 1;
    }
    cursor.endEditBlock();
    ensureCursorVisible();
}

void NotificationMemo::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(event)) {
        // Shift+Enter would insert a line separator inside the paragraph; both make one break.
        Insert(textCursor(), QStringLiteral("\n"));
        event->accept();
        return;
    }
    if (TypesText(event)) {
        Insert(textCursor(), event->text());
        event->accept();
        return;
    }
    // Qt takes a character out piece by piece of the document's text, and each piece becomes a
    // step of its own to undo where the pieces were not inserted together: undo would bring
    // back part of a character of several code units (a pair, a letter and its marks, a
    // stand-in and a mark). Such a character goes out here as a selection, in one step.
    QTextCursor character = textCursor();
    if (!character.hasSelection()) {
        if (event == QKeySequence::Delete) {
            character.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        } else if (IsBackspace(event) && character.position() > 0) {
            // Backspace takes one code point, not the whole character.
            const int position = character.position();
            const bool pair = position >= 2 &&
                              document()->characterAt(position - 1).isLowSurrogate() &&
                              document()->characterAt(position - 2).isHighSurrogate();
            character.setPosition(position - (pair ? 2 : 1), QTextCursor::KeepAnchor);
        }
        if (character.selectionEnd() - character.selectionStart() > 1) {
            character.removeSelectedText();
            ensureCursorVisible();
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NotificationMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty() && event->replacementLength() == 0) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The commit goes in as typed text does, replacing what Qt would replace: the selection,
    // then the given range around the cursor. The preedit text follows it.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock(); // one step to undo
    cursor.removeSelectedText();
    // The range never splits a character: its ends move out to the character's edges.
    const int from = qMax(0, cursor.position() + event->replacementStart());
    const TextRange range = WholeCharacters(GivenText(0, GivenLength()), from,
                                            from + qMax(0, event->replacementLength()));
    cursor.setPosition(range.start);
    cursor.setPosition(range.end, QTextCursor::KeepAnchor);
    // The range goes first, and the commit fills the room that leaves: the user's text around
    // it stays whole.
    bool whole = true;
    const QString fitting = FittingStart(commit, Room(cursor), &whole);
    InsertFitting(cursor, fitting);
    cursor.endEditBlock();
    if (!whole) {
        emit InputRefused();
    }

    QInputMethodEvent preedit(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&preedit);
    event->accept();
}

void NotificationMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText()) {
        return;
    }
    Insert(textCursor(), source->text());
}

QMimeData* NotificationMemo::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(GivenText(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

int NotificationMemo::GivenLength() const
{
    return document()->characterCount() - 1;
}

void NotificationMemo::SelectedRange(int* start, int* end) const
{
    const QTextCursor cursor = textCursor();
    *start = cursor.selectionStart();
    *end = cursor.selectionEnd();
}

int NotificationMemo::CursorOffset() const
{
    return textCursor().position();
}

void NotificationMemo::SelectRange(int anchor, int position)
{
    setTextCursor(Cursor(anchor, position));
}

QRect NotificationMemo::CharacterRect(int offset) const
{
    QRect rect = cursorRect(Cursor(offset, offset));
    const QString character = GivenText(offset, offset + 1);
    rect.setWidth(
        character.isEmpty() || character == u'\n' ? 1 : fontMetrics().horizontalAdvance(character));
    return QRect(viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int NotificationMemo::OffsetAtPoint(const QPoint& point)
{
    const QPoint inside = viewport()->mapFromGlobal(point);
    if (!viewport()->rect().contains(inside)) {
        return -1;
    }
    return cursorForPosition(inside).position();
}

void NotificationMemo::ShowRange(int start, int end)
{
    SelectRange(start, end);
    ensureCursorVisible();
}

void NotificationMemo::ReplaceRange(int start, int end, const QString& text)
{
    Insert(Cursor(start, end), text);
}

QTextCursor NotificationMemo::Cursor(int anchor, int position) const
{
    const int end = GivenLength();
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, anchor, end));
    cursor.setPosition(qBound(0, position, end), QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace tellwisp
