#pragma once

#include "composer/EditableTextAccessible.h"

#include <QPlainTextEdit>

namespace tellwisp {

// The notification text: a multi-line edit whose length limit counts every line break as two
// code units, because the text travels with CR LF line breaks.
//
// Text given to the memo (typed keys with any modifier, paste, drag and drop, input methods,
// assistive technologies' inserts and replacements) goes in through one insertion, which first
// takes out what it replaces (the selection, an input method's range) and then keeps the
// longest start of the new text that fits in the room left, never half a surrogate pair. The
// text is cut before it enters the document, so a huge paste costs what the room costs, and
// what the user had outside the replaced range stays where it was. Line breaks of every kind
// (CR, LF, CR LF, U+2028, U+2029) become one line break, counted two.
//
// The limit itself is kept where every change of the text passes, whatever made it: the
// document's change notification. Undo and redo only go back to texts within the limit, so
// what it still has to cut is a plain QPlainTextEdit call made past the limit (setPlainText,
// insertPlainText): one insertion, of which it keeps the longest start that fits. Such a cut
// starts the undo history anew, so that neither undo nor redo can bring the text back past it.
//
// Every other character reads back as it was given. Qt's text document keeps U+FDD0 and U+FDD1
// as its own frame marks and would turn them into paragraph breaks, so the memo stores a
// stand-in for each that carries the character in its format, and gives the character back
// wherever the text leaves the memo (Text(), copy, drag). Text inserted next to a stand-in
// stays itself.
//
// Assistive technologies edit it through the same insertion (Qt's own accessible text would
// insert past it: the frame marks would turn into line breaks, and the limit could only cut the
// change afterwards).
//
// Enter and Shift+Enter insert a line break; Tab and Shift+Tab move the focus on.
class NotificationMemo : public QPlainTextEdit, public EditableTextWidget
{
    Q_OBJECT
public:
    explicit NotificationMemo(QWidget* parent = nullptr);

    // The most UTF-16 code units that Text() may hold, every line break counted as its CR LF.
    // Unlike QLineEdit's maximum length, it cuts only what goes in: setting it leaves the text
    // already in the memo as it is.
    void SetSentLengthLimit(int codeUnits) { sentLengthLimit_ = codeUnits; }

    // The text with CR LF line breaks, as the rest of the program reads it.
    QString Text() const;
    // Length of Text(), in UTF-16 code units.
    int TextLength() const;

    // The text between two document positions as the user gave it, with '\n' line breaks.
    QString GivenText(int from, int to) const override;
    int GivenLength() const override;
    void SelectedRange(int* start, int* end) const override;
    int CursorOffset() const override;
    void SelectRange(int anchor, int position) override;
    QRect CharacterRect(int offset) const override;
    int OffsetAtPoint(const QPoint& point) override;
    void ShowRange(int start, int end) override;
    void ReplaceRange(int start, int end, const QString& text) override;

signals:
    // Text given to the memo did not fit, whole or in part, and was left out.
    void InputRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // A cursor from `anchor` to `position`, both kept inside the text.
    QTextCursor Cursor(int anchor, int position) const;
    // Code units left for text put in place of the cursor's selection.
    int Room(const QTextCursor& cursor) const;
    // Takes back the end of a change's added text that goes past the limit.
    void KeepWithinLimit(int position, int removed, int added);
    // Inserts the start of `text` that fits at `cursor`, in place of its selection.
    void Insert(QTextCursor cursor, const QString& text);
    // Inserts text that fits at `cursor`, in place of its selection, with stand-ins for the
    // frame marks.
    void InsertFitting(QTextCursor& cursor, const QString& text);

    int sentLengthLimit_ = 32767;
};

} // namespace tellwisp
