#include "composer/OptionField.h"

#include "composer/WholeCharacters.h"

#include <QInputMethodEvent>

namespace tellwisp {

OptionField::OptionField(QWidget* parent) : QLineEdit(parent) {}

void OptionField::setVisible(bool visible)
{
    // Hidden and shown by its option; a field hidden with its window stays as it is.
    QLineEdit::setVisible(visible);
    setReadOnly(!visible);
}

QString OptionField::GivenText(int from, int to) const
{
    return text().mid(from, qMax(0, to - from));
}

int OptionField::GivenLength() const
{
    return int(text().size());
}

void OptionField::SelectedRange(int* start, int* end) const
{
    *start = hasSelectedText() ? selectionStart() : cursorPosition();
    *end = hasSelectedText() ? selectionEnd() : cursorPosition();
}

int OptionField::CursorOffset() const
{
    return cursorPosition();
}

void OptionField::SelectRange(int anchor, int position)
{
    setSelection(anchor, position - anchor);
}

QRect OptionField::CharacterRect(int offset) const
{
    // Measured from the cursor's place along the line.
    const QString line = text();
    const int cursor = cursorPosition();
    const QFontMetrics metrics = fontMetrics();
    const int from = qMin(offset, cursor);
    const int span = metrics.horizontalAdvance(line.mid(from, qMax(offset, cursor) - from));
    QRect rect = inputMethodQuery(Qt::ImCursorRectangle).toRect();
    rect.translate(offset < cursor ? -span : span, 0);
    rect.setWidth(offset < line.size() ? metrics.horizontalAdvance(line[offset]) : 1);
    return QRect(mapToGlobal(rect.topLeft()), rect.size());
}

int OptionField::OffsetAtPoint(const QPoint& point)
{
    const QPoint inside = mapFromGlobal(point);
    return rect().contains(inside) ? cursorPositionAt(inside) : -1;
}

void OptionField::ShowRange(int start, int /*end*/)
{
    setCursorPosition(start);
}

void OptionField::ReplaceRange(int start, int end, const QString& text)
{
    setSelection(start, end - start);
    insert(text);
}

void OptionField::inputMethodEvent(QInputMethodEvent* event)
{
    // QLineEdit would commit into a read-only field too.
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    // The replacement range is relative to the cursor, and QLineEdit takes it as given.
    if (event->replacementLength() == 0 && event->replacementStart() == 0) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // QLineEdit takes out the selection first; the range is relative to the cursor then.
    QString remaining = text();
    int cursor = cursorPosition();
    if (hasSelectedText()) {
        cursor = selectionStart();
        remaining.remove(cursor, selectionLength());
    }
    const int from = qMax(0, cursor + event->replacementStart());
    const TextRange range =
        WholeCharacters(remaining, from, from + qMax(0, event->replacementLength()));
    QInputMethodEvent whole(event->preeditString(), event->attributes());
    whole.setCommitString(event->commitString(), range.start - cursor, range.end - range.start);
    QLineEdit::inputMethodEvent(&whole);
    event->setAccepted(whole.isAccepted());
}

} // namespace tellwisp
