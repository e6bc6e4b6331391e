#pragma once

#include <QValidator>

namespace tellwisp {

// For a QLineEdit with a maximum length. QLineEdit cuts typed or pasted text at its maximum
// length even inside a surrogate pair, which would leave half a character in the field. This
// validator takes such a dangling half back out, so a character that does not fit whole is not
// inserted and pasted text ends before it.
class DanglingSurrogateRemover : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};

} // namespace tellwisp
