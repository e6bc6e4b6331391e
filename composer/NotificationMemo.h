#pragma once

#include <QPlainTextEdit>

namespace tellwisp {

// The notification text: a multi-line edit whose length limit counts every line break as two
// code units, because the text travels with CR LF line breaks.
//
// The limit is kept where every change of the text passes, whatever made it (a key with any
// modifier, paste, drag and drop, an input method, undo and redo, assistive technologies): the
// document's change notification. A change that would go past it keeps the longest start of
// its new text that fits, never half a surrogate pair; such a cut change starts the undo history
// anew, so that neither undo nor redo can bring the text back past the limit. Line breaks of
// every kind (CR, LF, CR LF, U+2028, U+2029) become one line break.
//
// Every other character reads back as it was given. Qt's text document keeps U+FDD0 and U+FDD1
// as its own frame marks and would turn them into paragraph breaks, so the memo stores a
// stand-in for each that carries the character in its format, and gives the character back
// wherever the text leaves the memo (Text(), copy, drag). Text inserted next to a stand-in
// stays itself.
//
// Enter and Shift+Enter insert a line break; Tab and Shift+Tab move the focus on.
class NotificationMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NotificationMemo(QWidget* parent = nullptr);

    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }

    // The text with CR LF line breaks, as the rest of the program reads it.
    QString Text() const;
    // Length of Text(), in UTF-16 code units.
    int TextLength() const;

signals:
    // Text given to the memo did not fit, whole or in part, and was left out.
    void InputRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    friend class MemoAccessible;

    // The text between two document positions as the user gave it, with '\n' line breaks.
    QString GivenText(int from, int to) const;
    // Code units left for text put in place of the cursor's selection.
    int Room(const QTextCursor& cursor) const;
    // Takes back the end of a change's added text that goes past the limit.
    void KeepWithinLimit(int position, int removed, int added);
    // Inserts the start of `text` that fits at `cursor`, in place of its selection.
    void Insert(QTextCursor cursor, const QString& text);
    // Inserts text that fits at `cursor`, in place of its selection, with stand-ins for the
    // frame marks.
    void InsertFitting(QTextCursor& cursor, const QString& text);

    int maxLength_ = 32767;
};

} // namespace tellwisp
