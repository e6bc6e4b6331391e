// Escapes arbitrary UTF-16 text, lone surrogates included, under both kinds of escaping. Each
// result must be the body of a strict JSON string that gives the text back unchanged; under
// Full escaping it is pure ASCII, under Basic escaping it survives the trip through UTF-8.
//
// The input is read as UTF-16 LE code units (pairs of bytes, no byte-order mark); an odd last
// byte is dropped.

#include "push/JsonEscape.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace tellwisp {

namespace {

void Fail(const char* mode, const char* what)
{
    std::fprintf(stderr, "EscapeForJson (%s): %s\n", mode, what);
    std::abort();
}

int HexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

// The text of a JSON string with this body, read strictly and one UTF-16 unit at a time, or
// nothing when the body breaks the JSON grammar. Qt's parser cannot serve as the measure: it
// lets raw control characters and unknown escapes through, and it drops a raw U+FEFF at the
// start of a string that has no escapes (it reads such a string as UTF-8 with a byte-order mark).
std::optional<QString> StrictlyDecoded(QStringView body)
{
    static const QStringView simple = u"\"\\/bfnrt";
    static const QStringView meaning = u"\"\\/\b\f\n\r\t";
    QString text;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c < u'\x20' || c == u'"')
            return std::nullopt;
        if (c != u'\\') {
            text += c;
            continue;
        }
        if (++i >= body.size())
            return std::nullopt;
        if (body[i] != u'u') {
            const qsizetype which = simple.indexOf(body[i]);
            if (which < 0)
                return std::nullopt;
            text += meaning[which];
            continue;
        }
        if (i + 4 >= body.size())
            return std::nullopt;
        char16_t unit = 0;
        for (int k = 1; k <= 4; ++k) {
            const int digit = HexValue(body[i + k]);
            if (digit < 0)
                return std::nullopt;
            unit = char16_t(unit << 4 | digit);
        }
        text += QChar(unit);
        i += 4;
    }
    return text;
}

// The string that Qt's parser reads from a JSON string with this UTF-8 body, or nothing when
// it reports an error. An escaped lone surrogate (\uD800) comes back as that very unit.
std::optional<QString> QtParsed(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[\"" + body + "\"]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    if (array.size() != 1 || !array.at(0).isString())
        return std::nullopt;
    return array.at(0).toString();
}

void CheckFull(const QString& text)
{
    const QString out = EscapeForJson(text, JsonEscaping::Full);
    for (const QChar c : out) {
        if (c.unicode() >= 0x80)
            Fail("Full", "output is not pure ASCII");
    }
    if (StrictlyDecoded(out) != text)
        Fail("Full", "output is no JSON string of the text");
    // Pure ASCII meets none of the parser's quirks, so its reading must match too.
    if (QtParsed(out.toLatin1()) != text)
        Fail("Full", "Qt's parser reads other text or fails");
}

void CheckBasic(const QString& text)
{
    const QString out = EscapeForJson(text, JsonEscaping::Basic);
    // The wire carries UTF-8: a lone surrogate left bare would not come back. The body sits
    // inside the request, so a leading U+FEFF is text here, not a byte-order mark to drop.
    const QByteArray wire = out.toUtf8();
    QStringDecoder fromWire(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString received = fromWire(wire);
    if (fromWire.hasError() || received != out)
        Fail("Basic", "output does not survive UTF-8");
    if (StrictlyDecoded(received) != text)
        Fail("Basic", "output is no JSON string of the text");
    if (!QtParsed(wire))
        Fail("Basic", "Qt's parser rejects the output");
}

} // namespace

} // namespace tellwisp

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(data[2 * i] | (data[2 * i + 1] << 8)));
    tellwisp::CheckFull(text);
    tellwisp::CheckBasic(text);
    return 0;
}
