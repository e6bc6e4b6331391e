#include "credentials/AnsiCodePage.h"

namespace tellwisp {

namespace {

// Windows-1252 from 0x80 to 0x9F; the rest is Latin-1. The five bytes it leaves unassigned
// (81, 8D, 8F, 90, 9D) give the control characters of the same codes, as Windows reads them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// A file that is not UTF-8 was, in practice, saved by a Windows editor in a Western code page,
// Windows-1252: the code page of every Western European and American Windows, whose letters
// Latin-1 alone would get wrong from 0x80 to 0x9F (the euro sign, curly quotes). Other code
// pages cannot be told apart from the bytes alone; this reading at least keeps every byte as
// one character, never a replacement character.
QString FromAnsiCodePage(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ =
            QChar(value >= 0x80 && value < 0xA0 ? Windows1252High[value - 0x80] : char16_t(value));
    }
    return text;
}

} // namespace tellwisp
