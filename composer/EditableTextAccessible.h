#pragma once

#include <QAccessibleWidget>

namespace tellwisp {

// What an editor of the window gives its accessible text: its text read and changed in UTF-16
// offsets of the text as the user gave it. The accessible text has already kept the offsets
// inside the text and off the middle of a character when one of these is called.
class EditableTextWidget
{
public:
    // The text from `from` to `to`, with '\n' for a line break.
    virtual QString GivenText(int from, int to) const = 0;
    virtual int GivenLength() const = 0;
    // The selection's start and end, or the cursor twice when nothing is selected.
    virtual void SelectedRange(int* start, int* end) const = 0;
    virtual int CursorOffset() const = 0;
    // Selects from `anchor` to `position`, the cursor at `position`.
    virtual void SelectRange(int anchor, int position) = 0;
    // The character's box on the screen, in global coordinates.
    virtual QRect CharacterRect(int offset) const = 0;
    // The offset at a global point, or -1 outside the editor.
    virtual int OffsetAtPoint(const QPoint& point) = 0;
    virtual void ShowRange(int start, int end) = 0;
    // Puts `text` in place of the range as the editor's own insertion does: what passes its
    // limit is cut there, as it is for typed and pasted text.
    virtual void ReplaceRange(int start, int end, const QString& text) = 0;

protected:
    ~EditableTextWidget() = default;
};

// What assistive technologies (screen readers, on-screen keyboards, automation tools) read
// and edit of the memo and the option fields. Qt's own interfaces would set or insert text past
// the editor's own insertion, and so past its limit and its stored characters. Every edit and
// every selection passes here, and here alone it is decided what an edit may do: a read-only
// editor (an unchecked option's field) takes none, offsets are kept inside the text and never
// split a character, and an empty range deletes nothing.
class EditableTextAccessible : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface
{
public:
    EditableTextAccessible(QWidget* widget, EditableTextWidget* editor);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    // The characters' formats are all plain: there is nothing to tell.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    bool ReadOnly() const;
    bool MultiLine() const;
    void Edit(int startOffset, int endOffset, const QString& text);

    EditableTextWidget* editor_;
};

} // namespace tellwisp
