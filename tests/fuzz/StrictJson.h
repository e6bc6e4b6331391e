#pragma once

// A small strict JSON reader (RFC 8259) for the fuzzers, written apart from the program's own
// escaping so that it measures it rather than repeating it. The text must be UTF-8 without a
// byte-order mark and hold exactly one value; strings come back as UTF-16 code units, an escaped
// lone surrogate (\uD800) as that very unit. Members of an object stay in their order, duplicate
// names included.

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace tellwisp::fuzz {

struct JsonValue
{
    enum class Kind
    {
        Null,
        False,
        True,
        Number,
        String,
        Array,
        Object
    };
    Kind kind = Kind::Null;
    QString text;                 // a string's units, or a number's token as written
    bool rawAscii = true;         // a string: written in the document with ASCII characters only
    std::vector<JsonValue> items; // an array's values, or an object's member values
    std::vector<QString> names;   // an object's member names, beside `items`
};

// The value of the UTF-8 text `document`, or nothing when it is not valid JSON.
std::optional<JsonValue> ParseStrictJson(QByteArrayView document);

} // namespace tellwisp::fuzz
