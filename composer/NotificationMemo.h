#pragma once

#include <QPlainTextEdit>

namespace tellwisp {

// The notification text: a multi-line edit whose length limit counts every line break as two
// code units, because the text travels with CR LF line breaks.
//
// The limit holds for every way text comes in (typing, paste, drag and drop, input methods), and
// since every state the text passes through keeps it, undo and redo keep it too. A character
// that does not fit whole is not inserted; pasted text is cut before it.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Code units still free once the selection (which an insertion replaces) is gone.
    int Room() const;
    // The longest start of `text` that fits; line breaks of any kind become '\n'.
    QString FittingPart(const QString& text) const;

    int maxLength_ = 32767;
};

} // namespace tellwisp
