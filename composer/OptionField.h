#pragma once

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

} // namespace tellwisp
