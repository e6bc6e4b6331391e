#include "push/JsonEscape.h"

namespace tellwisp {

namespace {

void AppendUnicodeEscape(QString& out, char16_t unit)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += QLatin1Char('\\');
    out += QLatin1Char('u');
    out += QLatin1Char(digits[(unit >> 12) & 0xF]);
    out += QLatin1Char(digits[(unit >> 8) & 0xF]);
    out += QLatin1Char(digits[(unit >> 4) & 0xF]);
    out += QLatin1Char(digits[unit & 0xF]);
}

// A surrogate without its partner: it has no UTF-8 form, so it must not reach the wire bare.
bool IsLoneSurrogate(const QString& text, qsizetype i)
{
    const QChar unit = text[i];
    if (unit.isHighSurrogate()) {
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    }
    if (unit.isLowSurrogate()) {
        return i == 0 || !text[i - 1].isHighSurrogate();
    }
    return false;
}

} // namespace

QString EscapeForJson(const QString& text, JsonEscaping escaping)
{
    QString out;
    // Usually little needs escaping; a little headroom avoids most regrowth when some does.
    out.reserve(text.size() + text.size() / 8 + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit == u'"') {
            out += QLatin1String("\\\"");
        } else if (unit == u'\\') {
            out += QLatin1String("\\\\");
        } else if (unit < 0x20 ||
                   (unit >= 0x80 && (escaping == JsonEscaping::Full || IsLoneSurrogate(text, i)))) {
            AppendUnicodeEscape(out, unit);
        } else {
            out += QChar(unit);
        }
    }
    return out;
}

} // namespace tellwisp
