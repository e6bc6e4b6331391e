#pragma once

#include "composer/EditableTextAccessible.h"

#include <QLineEdit>

namespace tellwisp {

// An option's single-line field. Its length limit (QLineEdit's maximum length) cuts what is
// inserted, never what the field held: typed keys, paste, drop and input methods are cut so by
// QLineEdit itself, and assistive technologies edit it through the same insertion (QLineEdit's
// own accessible text would set the whole new text instead, which the limit cuts at its end,
// so an insert at the start would push the user's last letters out).
//
// A hidden field is read-only: an unchecked option's field stays empty whatever reaches it
// (keys, paste, drop, input methods, undo, assistive technologies), and so does what the
// request carries for it.
class OptionField : public QLineEdit, public EditableTextWidget
{
    Q_OBJECT
public:
    explicit OptionField(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    QString GivenText(int from, int to) const override;
    int GivenLength() const override;
    void SelectedRange(int* start, int* end) const override;
    int CursorOffset() const override;
    void SelectRange(int anchor, int position) override;
    QRect CharacterRect(int offset) const override;
    int OffsetAtPoint(const QPoint& point) override;
    void ShowRange(int start, int end) override;
    void ReplaceRange(int start, int end, const QString& text) override;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
};

} // namespace tellwisp
