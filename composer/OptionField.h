#pragma once

#include <QAccessibleWidget>
#include <QLineEdit>

namespace tellwisp {

// An option's single-line field. Its length limit (QLineEdit's maximum length) cuts what is
// inserted, never what the field held: typed keys, paste, drop and input methods are cut so by
// QLineEdit itself. Assistive technologies edit it through the same insertion: QLineEdit's own
// accessible text would set the whole new text instead, which the limit cuts at its end, so
// an insert at the start would push the user's last letters out.
class OptionField : public QLineEdit
{
    Q_OBJECT
public:
    explicit OptionField(QWidget* parent = nullptr);
};

// What assistive technologies read and edit: the field's text, changed through its insertion.
class OptionFieldAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface
{
public:
    explicit OptionFieldAccessible(OptionField* field);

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
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    OptionField* Field() const;
    void Select(int startOffset, int endOffset) const;
};

} // namespace tellwisp
