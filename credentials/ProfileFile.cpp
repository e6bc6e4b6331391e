#include "credentials/ProfileFile.h"

#include "credentials/AnsiCodePage.h"

#include <QByteArrayView>
#include <QStringView>

namespace tellwisp {

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v';
}

// The API hands names and values over as C strings: whatever follows a NUL is lost.
QStringView UpToNul(QStringView text)
{
    const qsizetype nul = text.indexOf(u'\0');
    return nul < 0 ? text : text.left(nul);
}

QStringView Trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString DecodeProfileText(const QByteArray& contents)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(contents.constData());
    const qsizetype size = contents.size();
    const bool littleEndian = size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool bigEndian = size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (littleEndian || bigEndian) {
        // Units are put together byte by byte: the data need not be aligned, and an odd
        // trailing byte is no unit at all.
        const int low = littleEndian ? 0 : 1;
        const qsizetype units = (size - 2) / 2;
        QString text(units, Qt::Uninitialized);
        QChar* out = text.data();
        for (qsizetype i = 0; i < units; ++i) {
            const unsigned char* unit = bytes + 2 + 2 * i;
            out[i] = QChar(char16_t(unit[low] | (unit[1 - low] << 8)));
        }
        return text;
    }
    const auto startsWithBom = [&](qsizetype at) {
        return size - at >= 3 && bytes[at] == 0xEF && bytes[at + 1] == 0xBB &&
               bytes[at + 2] == 0xBF;
    };
    const bool utf8Mark = startsWithBom(0);
    // Without a mark, a file that is not UTF-8 comes from a Windows editor that wrote the ANSI
    // code page: read as UTF-8 it would turn into replacement characters, and a secret so read
    // would be sent wrong.
    if (!utf8Mark && !QByteArrayView(contents).isValidUtf8())
        return FromAnsiCodePage(contents);
    const qsizetype start = utf8Mark ? 3 : 0;
    // Broken sequences become replacement characters. Only the first byte-order mark is one, but
    // fromUtf8 drops one at the start of what it is given: a second mark is put back as text.
    const QString leadingText = startsWithBom(start) ? QString(QChar(0xFEFF)) : QString();
    const qsizetype decodeFrom = leadingText.isEmpty() ? start : start + 3;
    return leadingText +
           QString::fromUtf8(QByteArrayView(contents.constData() + decodeFrom, size - decodeFrom));
}

QStringView Unquoted(QStringView value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString Capped(QStringView value)
{
    qsizetype length = value.size();
    if (length > ProfileValueMaxLength) {
        length = ProfileValueMaxLength;
        if (value[length - 1].isHighSurrogate() && value[length].isLowSurrogate())
            --length;
    }
    return value.left(length).toString();
}

bool SameName(QStringView inFile, QStringView wanted)
{
    return inFile.compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

ProfileFile::ProfileFile(const QByteArray& contents) : text_(DecodeProfileText(contents)) {}

QString ProfileFile::String(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const QStringView wantedSection = Trimmed(QStringView(section));
    const QStringView wantedKey = Trimmed(QStringView(key));
    // An empty name is never asked for, so a name missing in the file ("=x", "[]") never matches.
    if (wantedSection.isEmpty() || wantedKey.isEmpty())
        return defaultValue;

    // One pass over the lines; the search ends with the first section of the wanted name.
    const QStringView all(text_);
    bool inWantedSection = false;
    qsizetype lineStart = 0;
    while (lineStart < all.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < all.size() && all[lineEnd] != u'\r' && all[lineEnd] != u'\n')
            ++lineEnd;
        QStringView line = all.mid(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        qsizetype first = 0;
        while (first < line.size() && IsBlank(line[first]))
            ++first;
        line = line.mid(first);
        if (line.isEmpty())
            continue;

        if (line.front() == u'[') {
            if (inWantedSection)
                return defaultValue;
            // Without a closing bracket the name runs to the end of the line.
            const qsizetype close = line.indexOf(u']');
            const QStringView name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
            inWantedSection = SameName(UpToNul(Trimmed(name)), wantedSection);
            continue;
        }
        if (!inWantedSection || line.front() == u';')
            continue;

        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        if (SameName(UpToNul(Trimmed(line.left(equals))), wantedKey))
            return Capped(UpToNul(Unquoted(Trimmed(line.mid(equals + 1)))));
    }
    return defaultValue;
}

} // namespace tellwisp
