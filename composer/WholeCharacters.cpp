#include "composer/WholeCharacters.h"

#include <algorithm>

namespace tellwisp {

namespace {

bool InsidePair(QStringView text, int offset)
{
    return offset > 0 && offset < text.size() && text[offset - 1].isHighSurrogate() &&
           text[offset].isLowSurrogate();
}

} // namespace

TextRange WholeCharacters(QStringView text, int from, int to)
{
    const int size = int(text.size());
    int start = std::clamp(std::min(from, to), 0, size);
    int end = std::clamp(std::max(from, to), 0, size);
    const bool empty = start == end;
    if (InsidePair(text, start)) {
        --start;
    }
    if (empty) {
        return {start, start};
    }
    if (InsidePair(text, end)) {
        ++end;
    }
    return {start, end};
}

} // namespace tellwisp
