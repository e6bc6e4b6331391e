#pragma once

#include <QStringView>

namespace tellwisp {

// A range of UTF-16 offsets into a text, start <= end.
struct TextRange
{
    int start = 0;
    int end = 0;
};

// The range from `from` to `to` (in either order) kept inside `text`, with each end that falls
// between the two halves of a surrogate pair moved out to the edge of that character: a
// non-empty range takes the whole character, an empty one (a place to insert at) stands before
// it. Offsets from assistive technologies and input methods pass here, so that no edit can
// split the user's character in two.
TextRange WholeCharacters(QStringView text, int from, int to);

} // namespace tellwisp
