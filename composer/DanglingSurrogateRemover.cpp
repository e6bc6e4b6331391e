#include "composer/DanglingSurrogateRemover.h"

namespace tellwisp {

QValidator::State DanglingSurrogateRemover::validate(QString& input, int& position) const
{
    // After an insertion the cursor stands right behind the inserted text, which is where the
    // length limit cut it.
    const bool danglingHighSurrogate =
        position > 0 && position <= input.size() && input[position - 1].isHighSurrogate() &&
        (position == input.size() || !input[position].isLowSurrogate());
    if (danglingHighSurrogate) {
        input.remove(position - 1, 1);
        --position;
    }
    return Acceptable;
}

} // namespace tellwisp
