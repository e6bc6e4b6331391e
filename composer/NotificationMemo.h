#pragma once

#include <QPlainTextEdit>

namespace tellwisp {

// The notification text: a multi-line edit whose length limit counts every line break as two
// code units, because the text travels with CR LF line breaks.
//
// The limit holds for every way text comes in (typing, paste, drag and drop, input methods), and
// since every state the text passes through keeps it, undo and redo keep it too. A character
// that does not fit whole is not inserted; pasted text is cut before it. Line breaks of every
// kind (CR, LF, CR LF, U+2028, U+2029) become one line break.
//
// Every other character reads back as it was given. Qt's text document keeps U+FDD0 and U+FDD1
// as its own frame marks and would turn them into paragraph breaks, so the memo stores a
// stand-in for each that carries the character in its format, and gives the character back
// wherever the text leaves the memo (Text(), copy, drag).
//
// Enter and Shift+Enter insert a line break; Tab and Shift+Tab move the focus on.
class NotificationMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NotificationMemo(QWidget* parent = nullptr);

    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }
    int MaxLength() const { return maxLength_; }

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
    // The text between two document positions as the user gave it, with '\n' line breaks.
    QString GivenText(int from, int to) const;
    // Code units still free once the cursor's selection (which an insertion replaces) is gone.
    int Room(const QTextCursor& cursor) const;
    // The longest start of `text` that fits at `cursor`; line breaks of any kind become '\n'.
    // Tells of a refusal when that is not all of it.
    QString FittingPart(const QString& text, const QTextCursor& cursor);
    // Inserts text that fits, with '\n' line breaks, at `cursor` in place of its selection.
    void Insert(QTextCursor cursor, const QString& text);

    int maxLength_ = 32767;
};

} // namespace tellwisp
