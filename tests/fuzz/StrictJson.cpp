/*
 * Turns bytes into one tree of JSON values, or into nothing if they stray from the strict grammar
 * anywhere. The bytes are first decoded whole to UTF-16, so malformed UTF-8 is refused before any
 * parsing starts. A recursive-descent reader then walks the units with one shared position, which
 * its methods move past what they take. A failure passes up through the callers as false or an
 * empty optional and leaves the position where it stopped, so nothing is retried.
 */
#include "StrictJson.h"

namespace tellwisp::fuzz {

namespace {

// Bounds the recursion, and so the stack, whatever the input. The outermost value has depth 0, so
// 65 arrays nested in each other are accepted and 66 are not.
constexpr int MaxDepth = 64;

// Strict UTF-8 to UTF-16: no overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<std::u16string> DecodeUtf8(QByteArrayView bytes)
{
    std::u16string units;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned lead = b[i];
        int extra = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        } else {
            // Reached by stray continuation bytes, by C0 and C1, which could only begin overlong
            // forms, and by F5 and above, which would exceed U+10FFFF.
            return std::nullopt;
        }
        if (size - i <= extra) // a sequence cut short by the end
            return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                return std::nullopt;
            code = code << 6 | (b[i + k] & 0x3F);
        }
        // The lead byte alone does not rule these out: E0 80 AF gives 0x2F, below the least 0x800
        // for three bytes, ED A0 80 gives the surrogate D800, and F4 90 80 80 gives 0x110000.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        // U+1F600, for example, leaves 0xF600, whose upper bits 0x3D give D83D and lower ten bits
        // 0x200 give DE00.
        if (code >= 0x10000) {
            units += char16_t(0xD800 + ((code - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            units += char16_t(code);
        }
        i += 1 + extra;
    }
    return units;
}

// Keeps only a reference to the text, which must outlive the reader.
class Reader
{
public:
    explicit Reader(const std::u16string& text) : text_(text) {}

    // Nothing but blanks may follow the value, so "1 2" is refused although its first value is
    // good.
    std::optional<JsonValue> Document()
    {
        std::optional<JsonValue> value = Value(0);
        SkipBlanks();
        if (!value || at_ != text_.size())
            return std::nullopt;
        return value;
    }

private:
    bool AtEnd() const { return at_ >= text_.size(); }
    // The 0 given at the end matches no character the grammar looks for, so callers can compare
    // without testing for the end first.
    char16_t Peek() const { return AtEnd() ? 0 : text_[at_]; }

    void SkipBlanks()
    {
        while (!AtEnd() &&
               (Peek() == u' ' || Peek() == u'\t' || Peek() == u'\n' || Peek() == u'\r'))
            ++at_;
    }

    // Does not look at what follows the word: "truex" passes here, and the caller then refuses the
    // "x".
    bool Literal(const char16_t* word)
    {
        for (; *word; ++word, ++at_) {
            if (Peek() != *word)
                return false;
        }
        return true;
    }

    std::optional<JsonValue> Value(int depth)
    {
        if (depth > MaxDepth)
            return std::nullopt;
        SkipBlanks();
        JsonValue value;
        switch (Peek()) {
        case u'{':
            return Object(depth);
        case u'[':
            return Array(depth);
        case u'"': {
            value.kind = JsonValue::Kind::String;
            if (!String(value.text, value.rawAscii))
                return std::nullopt;
            return value;
        }
        case u't':
            value.kind = JsonValue::Kind::True;
            return Literal(u"true") ? std::optional(value) : std::nullopt;
        case u'f':
            value.kind = JsonValue::Kind::False;
            return Literal(u"false") ? std::optional(value) : std::nullopt;
        case u'n':
            value.kind = JsonValue::Kind::Null;
            return Literal(u"null") ? std::optional(value) : std::nullopt;
        default:
            // Whatever starts no other value comes here, the end of the text included, and is
            // refused unless it is a number.
            return Number();
        }
    }

    bool Digits()
    {
        const size_t start = at_;
        while (Peek() >= u'0' && Peek() <= u'9')
            ++at_;
        return at_ > start;
    }

    // Keeps the number as it was spelled, without converting it, so nothing is rounded or
    // overflows, and "1.0" stays distinct from "1".
    std::optional<JsonValue> Number()
    {
        const size_t start = at_;
        if (Peek() == u'-')
            ++at_;
        // A leading zero stands alone: of "01" only the "0" is taken, and the caller refuses the
        // "1" left over.
        if (Peek() == u'0') {
            ++at_;
        } else if (Peek() < u'1' || Peek() > u'9' || !Digits()) {
            return std::nullopt;
        }
        if (Peek() == u'.') {
            ++at_;
            if (!Digits())
                return std::nullopt;
        }
        if (Peek() == u'e' || Peek() == u'E') {
            ++at_;
            if (Peek() == u'+' || Peek() == u'-')
                ++at_;
            if (!Digits())
                return std::nullopt;
        }
        JsonValue value;
        value.kind = JsonValue::Kind::Number;
        value.text = QString::fromUtf16(text_.data() + start, qsizetype(at_ - start));
        return value;
    }

    static int Hex(char16_t c)
    {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }

    bool String(QString& out, bool& rawAscii)
    {
        ++at_; // the opening quotation mark
        rawAscii = true;
        while (true) {
            if (AtEnd())
                return false;
            const char16_t c = text_[at_++];
            if (c >= 0x80)
                rawAscii = false;
            if (c == u'"')
                return true;
            if (c < 0x20)
                return false;
            if (c != u'\\') {
                out += QChar(c);
                continue;
            }
            if (AtEnd())
                return false;
            const char16_t escaped = text_[at_++];
            switch (escaped) {
            case u'"':
            case u'\\':
            case u'/':
                out += QChar(escaped);
                break;
            case u'b':
                out += QChar(u'\b');
                break;
            case u'f':
                out += QChar(u'\f');
                break;
            case u'n':
                out += QChar(u'\n');
                break;
            case u'r':
                out += QChar(u'\r');
                break;
            case u't':
                out += QChar(u'\t');
                break;
            case u'u': {
                // at_ never exceeds the size here, so the unsigned subtraction cannot wrap.
                if (text_.size() - at_ < 4)
                    return false;
                char16_t unit = 0;
                for (int k = 0; k < 4; ++k) {
                    const int digit = Hex(text_[at_++]);
                    if (digit < 0)
                        return false;
                    unit = char16_t(unit << 4 | digit);
                }
                // Each escape gives one unit. Two in a row can form a surrogate pair, and a lone
                // half is kept, though the decoder refuses one written directly in UTF-8.
                out += QChar(unit);
                break;
            }
            default:
                return false;
            }
        }
    }

    std::optional<JsonValue> Array(int depth)
    {
        ++at_;
        JsonValue array;
        array.kind = JsonValue::Kind::Array;
        SkipBlanks();
        if (Peek() == u']') {
            ++at_;
            return array;
        }
        while (true) {
            // After a comma a value must follow, so "[1,]" fails here.
            std::optional<JsonValue> item = Value(depth + 1);
            if (!item)
                return std::nullopt;
            array.items.push_back(std::move(*item));
            SkipBlanks();
            if (Peek() == u']') {
                ++at_;
                return array;
            }
            if (Peek() != u',')
                return std::nullopt;
            ++at_;
        }
    }

    // names and items grow together, so the same index gives a member's name and its value.
    // Members stay in the order written, and a repeated name is kept each time.
    std::optional<JsonValue> Object(int depth)
    {
        ++at_;
        JsonValue object;
        object.kind = JsonValue::Kind::Object;
        SkipBlanks();
        if (Peek() == u'}') {
            ++at_;
            return object;
        }
        while (true) {
            SkipBlanks();
            if (Peek() != u'"')
                return std::nullopt;
            QString name;
            bool ascii = true;
            if (!String(name, ascii))
                return std::nullopt;
            SkipBlanks();
            if (Peek() != u':')
                return std::nullopt;
            ++at_;
            std::optional<JsonValue> value = Value(depth + 1);
            if (!value)
                return std::nullopt;
            object.names.push_back(name);
            object.items.push_back(std::move(*value));
            SkipBlanks();
            if (Peek() == u'}') {
                ++at_;
                return object;
            }
            if (Peek() != u',')
                return std::nullopt;
            ++at_;
        }
    }

    const std::u16string& text_;
    size_t at_ = 0;
};

} // namespace

std::optional<JsonValue> ParseStrictJson(QByteArrayView document)
{
    const std::optional<std::u16string> text = DecodeUtf8(document);
    if (!text)
        return std::nullopt;
    return Reader(*text).Document();
}

} // namespace tellwisp::fuzz
