/*
 * Answers assistive technologies' requests to read, select and edit a widget's text, passing them
 * on to the widget's EditableTextWidget. Offsets that select, move the cursor, scroll or edit
 * first go through WholeCharacters with the full text, while plain reads pass theirs on as given.
 * The editing calls all end in Edit, which refuses them for a read-only widget. No text is kept
 * here, so each answer reflects the editor at the time of the call.
 */
#include "composer/EditableTextAccessible.h"

#include "composer/WholeCharacters.h"

#include <QPlainTextEdit>

namespace tellwisp {

EditableTextAccessible::EditableTextAccessible(QWidget* widget, EditableTextWidget* editor)
    : QAccessibleWidget(widget, QAccessible::EditableText), editor_(editor)
{}

void* EditableTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result travels as void*, so the cast to the exact interface must come first: with
    // several base classes, a bare `this` could point at the wrong one.
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

bool EditableTextAccessible::ReadOnly() const
{
    // QLineEdit and QPlainTextEdit both have it.
    return widget()->property("readOnly").toBool();
}

bool EditableTextAccessible::MultiLine() const
{
    return qobject_cast<const QPlainTextEdit*>(widget()) != nullptr;
}

QAccessible::State EditableTextAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !ReadOnly();
    state.readOnly = ReadOnly();
    state.multiLine = MultiLine();
    state.selectableText = true;
    return state;
}

QString EditableTextAccessible::text(QAccessible::Text t) const
{
    // The value is the whole text; the name, description and the rest come from the base class.
    if (t == QAccessible::Value) {
        return text(0, characterCount());
    }
    return QAccessibleWidget::text(t);
}

void EditableTextAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t == QAccessible::Value) {
        Edit(0, characterCount(), text);
        return;
    }
    QAccessibleWidget::setText(t, text);
}

void EditableTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    int start = 0;
    int end = 0;
    editor_->SelectedRange(&start, &end);
    // Both outputs are set in every case: with 3 to 7 selected, index 0 gives 3 and 7, while index
    // 1, or an empty selection, gives 0 and 0.
    const bool selected = selectionIndex == 0 && start != end;
    *startOffset = selected ? start : 0;
    *endOffset = selected ? end : 0;
}

int EditableTextAccessible::selectionCount() const
{
    int start = 0;
    int end = 0;
    editor_->SelectedRange(&start, &end);
    return start != end ? 1 : 0;
}

void EditableTextAccessible::addSelection(int startOffset, int endOffset)
{
    // There is one selection at most, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void EditableTextAccessible::removeSelection(int /*selectionIndex*/)
{
    // Collapses the selection onto the cursor, which keeps its place.
    const int cursor = editor_->CursorOffset();
    editor_->SelectRange(cursor, cursor);
}

void EditableTextAccessible::setSelection(int /*selectionIndex*/, int startOffset, int endOffset)
{
    // A selection is what typing replaces next: it too takes whole characters.
    const TextRange range = WholeCharacters(text(0, characterCount()), startOffset, endOffset);
    // The range comes back in ascending order, so a backward request is turned round again: 7 to 3
    // reaches the editor as 7, 3 if no character is split.
    if (startOffset <= endOffset) {
        editor_->SelectRange(range.start, range.end);
    } else {
        editor_->SelectRange(range.end, range.start);
    }
}

int EditableTextAccessible::cursorPosition() const
{
    return editor_->CursorOffset();
}

void EditableTextAccessible::setCursorPosition(int position)
{
    const TextRange at = WholeCharacters(text(0, characterCount()), position, position);
    editor_->SelectRange(at.start, at.start);
}

QString EditableTextAccessible::text(int startOffset, int endOffset) const
{
    return editor_->GivenText(startOffset, endOffset);
}

int EditableTextAccessible::characterCount() const
{
    return editor_->GivenLength();
}

QRect EditableTextAccessible::characterRect(int offset) const
{
    // The upper bound is the place behind the last character: in a text of 5, offset 9 becomes 5
    // and -1 becomes 0.
    return editor_->CharacterRect(qBound(0, offset, characterCount()));
}

int EditableTextAccessible::offsetAtPoint(const QPoint& point) const
{
    return editor_->OffsetAtPoint(point);
}

void EditableTextAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const TextRange range = WholeCharacters(text(0, characterCount()), startIndex, endIndex);
    editor_->ShowRange(range.start, range.end);
}

// Reports the whole text as one run without attributes. The run's end never falls before the
// offset asked about: offset 8 in a text of 5 gives 0 to 8.
QString EditableTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = qMax(offset, characterCount());
    return QString();
}

void EditableTextAccessible::deleteText(int startOffset, int endOffset)
{
    Edit(startOffset, endOffset, QString());
}

void EditableTextAccessible::insertText(int offset, const QString& text)
{
    // An empty range removes nothing, so this is a pure insertion.
    Edit(offset, offset, text);
}

void EditableTextAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    Edit(startOffset, endOffset, text);
}

void EditableTextAccessible::Edit(int startOffset, int endOffset, const QString& text)
{
    if (ReadOnly()) {
        return;
    }
    // `this->` is needed because the parameter hides the method of the same name.
    const TextRange range =
        WholeCharacters(this->text(0, characterCount()), startOffset, endOffset);
    // Nothing to remove and nothing to insert: the editor is left untouched.
    if (range.start == range.end && text.isEmpty()) {
        return;
    }
    editor_->ReplaceRange(range.start, range.end, text);
}

} // namespace tellwisp
