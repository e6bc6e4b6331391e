#pragma once

#include <QString>

namespace tellwisp {

enum class JsonEscaping
{
    Basic, // quotation mark, backslash and U+0000..U+001F
    Full,  // Basic, and every code unit from U+0080 up as \uXXXX: the result is pure ASCII
};

// Escapes text for use inside a JSON string, one UTF-16 code unit at a time; hexadecimal
// digits are upper case. A character outside the Basic Multilingual Plane gives two escapes
// under Full escaping. Under Basic escaping a lone surrogate (which has no UTF-8 form) is
// escaped too, so nothing is lost on the way to the wire.
QString EscapeForJson(const QString& text, JsonEscaping escaping);

} // namespace tellwisp
