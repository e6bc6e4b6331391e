/*
 * Lets assistive technologies read and edit a single-line field through Qt's text interfaces. The
 * accessible object keeps no text or selection of its own: reads ask the line edit, and edits
 * first select a range in it and then act on that selection, so each edit also moves the user's
 * cursor. Ranges for selecting and editing pass through one helper that clamps them to the text.
 */
#include "composer/OptionField.h"

namespace tellwisp {

OptionField::OptionField(QWidget* parent) : QLineEdit(parent) {}

OptionFieldAccessible::OptionFieldAccessible(OptionField* field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{}

// Each interface is a separate base class at its own address within the object, so the cast to
// that base must come before the pointer becomes a void*.
void* OptionFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State OptionFieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
}

QString OptionFieldAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value) {
        return Field()->text();
    }
    return QAccessibleWidget::text(t);
}

void OptionFieldAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t == QAccessible::Value) {
        // Goes in as an edit over the whole text, the same path as replaceText().
        replaceText(0, characterCount(), text);
        return;
    }
    QAccessibleWidget::setText(t, text);
}

void OptionFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    // A line edit has at most one selection, so any index but 0 reports an empty range at 0.
    const bool selected = selectionIndex == 0 && Field()->hasSelectedText();
    *startOffset = selected ? Field()->selectionStart() : 0;
    *endOffset = selected ? Field()->selectionEnd() : 0;
}

int OptionFieldAccessible::selectionCount() const
{
    return Field()->hasSelectedText() ? 1 : 0;
}

void OptionFieldAccessible::addSelection(int startOffset, int endOffset)
{
    // Replaces the current selection, since the field can't hold a second one.
    setSelection(0, startOffset, endOffset);
}

void OptionFieldAccessible::removeSelection(int /*selectionIndex*/)
{
    Field()->deselect();
}

void OptionFieldAccessible::setSelection(int /*selectionIndex*/, int startOffset, int endOffset)
{
    Select(startOffset, endOffset);
}

int OptionFieldAccessible::cursorPosition() const
{
    return Field()->cursorPosition();
}

void OptionFieldAccessible::setCursorPosition(int position)
{
    Field()->setCursorPosition(position);
}

QString OptionFieldAccessible::text(int startOffset, int endOffset) const
{
    return Field()->text().mid(startOffset, endOffset - startOffset);
}

int OptionFieldAccessible::characterCount() const
{
    return int(Field()->text().size());
}

QRect OptionFieldAccessible::characterRect(int offset) const
{
    // Measured from the cursor's place along the line.
    const QString text = Field()->text();
    offset = qBound(0, offset, int(text.size()));
    const int cursor = Field()->cursorPosition();
    const QFontMetrics metrics = Field()->fontMetrics();
    const int from = qMin(offset, cursor);
    // With the cursor at 5 and offset 2, this is the width of characters 2 to 4, and the cursor's
    // rectangle moves left by it; for an offset past the cursor it moves right.
    const int span = metrics.horizontalAdvance(text.mid(from, qMax(offset, cursor) - from));
    QRect rect = Field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    rect.translate(offset < cursor ? -span : span, 0);
    // The place after the last character has no glyph to measure, so it gets a width of 1.
    rect.setWidth(offset < text.size() ? metrics.horizontalAdvance(text[offset]) : 1);
    return QRect(Field()->mapToGlobal(rect.topLeft()), rect.size());
}

int OptionFieldAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint inside = Field()->mapFromGlobal(point);
    return Field()->rect().contains(inside) ? Field()->cursorPositionAt(inside) : -1;
}

void OptionFieldAccessible::scrollToSubstring(int startIndex, int /*endIndex*/)
{
    // A line edit scrolls to keep its cursor in view, so moving the cursor brings the text into
    // sight; this drops the selection.
    Field()->setCursorPosition(startIndex);
}

QString OptionFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = qMax(offset, characterCount());
    return QString();
}

void OptionFieldAccessible::deleteText(int startOffset, int endOffset)
{
    Select(startOffset, endOffset);
    Field()->del();
}

void OptionFieldAccessible::insertText(int offset, const QString& text)
{
    Select(offset, offset);
    Field()->insert(text);
}

void OptionFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    Select(startOffset, endOffset);
    Field()->insert(text);
}

OptionField* OptionFieldAccessible::Field() const
{
    // The cast holds because the constructor accepts nothing but an OptionField.
    return static_cast<OptionField*>(widget());
}

void OptionFieldAccessible::Select(int startOffset, int endOffset) const
{
    const int end = characterCount();
    const int start = qBound(0, startOffset, end);
    // Takes a start and a length, not an end: in a text of 5, offsets 3 and 9 give start 3, length
    // 2. Reversed offsets give a negative length, which selects backwards from the start.
    Field()->setSelection(start, qBound(0, endOffset, end) - start);
}

} // namespace tellwisp
