// Reads arbitrary bytes as a profile file, decoded once, and looks one value up in it. The reader
// must never crash or read past the bytes it is given, and the value it gives must keep the
// promises of ProfileFile.h.
//
// The first byte of an input chooses the section (low three bits) and the key (next three bits)
// asked for; the rest is the file. The seeds start with '@': "Tellwisp Keys" / "AppID".

#include "credentials/ProfileFile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tellwisp {

namespace {

// The names the program asks for, their case and blank variants, an empty name, names with
// brackets (a section header ends at the first "]"), and others.
const char* const Sections[8] = {
    "Tellwisp Keys", "tellwisp KEYS", " Tellwisp Keys\t", "", "[", "]", "Schl\u00FCssel", "a b"};
const char* const Keys[8] = {"AppID", "Secret", "appid ", "", "=", ";AppID", "[AppID]", "k"};

void Fail(const char* what)
{
    std::fprintf(stderr, "ProfileFile: %s\n", what);
    std::abort();
}

// The text of the file as the documented encodings give it: UTF-16 LE after its byte-order
// mark, UTF-8 after its mark or when valid, else a single-byte code page. Latin-1 stands in for
// that here: only its surrogates matter, and no single-byte code page has any.
QString DecodedText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        QString text;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text += QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8)));
        return text;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QByteArrayView(bytes).isValidUtf8() ? QString::fromUtf8(bytes)
                                               : QString::fromLatin1(bytes);
}

// Whether a value cut at the limit ends in the first half of a pair whose second half is in the
// file. The value is a piece of the text; only when every place where that piece occurs is
// followed by a low surrogate is the cut sure to have split a pair, so a correct cut is never
// blamed (a piece that also occurs elsewhere may let a wrong cut pass).
bool SplitsPair(const QString& value, const QString& text)
{
    if (value.size() != ProfileValueMaxLength || !value.back().isHighSurrogate())
        return false;
    bool found = false;
    for (qsizetype at = text.indexOf(value); at >= 0; at = text.indexOf(value, at + 1)) {
        found = true;
        const qsizetype next = at + value.size();
        if (next >= text.size() || !text[next].isLowSurrogate())
            return false;
    }
    return found;
}

} // namespace

} // namespace tellwisp

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tellwisp;
    if (size == 0)
        return 0;
    const QString section = QString::fromUtf8(Sections[data[0] & 7]);
    const QString key = QString::fromUtf8(Keys[(data[0] >> 3) & 7]);
    const QString defaultValue = QStringLiteral("(none)");
    // A copy of exactly the file's bytes with nothing after them, so that reading one byte past
    // the end is a heap overflow. (A QByteArray built by copying keeps a terminating NUL there.)
    const size_t fileSize = size - 1;
    const std::unique_ptr<char[]> file(new char[fileSize]);
    std::memcpy(file.get(), data + 1, fileSize);
    const QByteArray contents = QByteArray::fromRawData(file.get(), qsizetype(fileSize));

    const QString value = ProfileFile(contents).String(section, key, defaultValue);

    if (value.isNull())
        Fail("gave a null string");
    if (value.size() > ProfileValueMaxLength)
        Fail("gave a value longer than the limit");
    // Without an "=" there is no value, and without a "[" no section to find it in; neither
    // character can come from bytes that do not include its own (UTF-8 and UTF-16 LE alike).
    if ((!contents.contains('=') || !contents.contains('[')) && value != defaultValue)
        Fail("found a value in a file that cannot hold one");
    if (SplitsPair(value, DecodedText(contents)))
        Fail("cut a value inside a surrogate pair");
    return 0;
}
