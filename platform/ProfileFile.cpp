#include "platform/ProfileFile.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QStringView>

namespace tellwisp {

namespace {

bool IsNameBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool IsValueBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v';
}

template <typename IsBlank> QStringView Trimmed(QStringView text, IsBlank isBlank)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString DecodeProfileText(const QByteArray& contents)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(contents.constData());
    const qsizetype size = contents.size();
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        // Units are put together byte by byte: the data need not be aligned, and an odd
        // trailing byte is no unit at all.
        const qsizetype units = (size - 2) / 2;
        QString text(units, Qt::Uninitialized);
        QChar* out = text.data();
        for (qsizetype i = 0; i < units; ++i)
            out[i] = QChar(char16_t(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8)));
        return text;
    }
    const qsizetype start =
        (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? 3 : 0;
    // Broken sequences become replacement characters.
    return QString::fromUtf8(QByteArrayView(contents.constData() + start, size - start));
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

QString ProfileString(const QByteArray& contents, const QString& section, const QString& key,
                      const QString& defaultValue)
{
    const QString text = DecodeProfileText(contents);
    const QStringView wantedSection = Trimmed(QStringView(section), IsNameBlank);
    const QStringView wantedKey = Trimmed(QStringView(key), IsNameBlank);
    // An empty name is never asked for, so a name missing in the file ("=x", "[]") never matches.
    if (wantedSection.isEmpty() || wantedKey.isEmpty())
        return defaultValue;

    // One pass over the lines; the search ends with the first section of the wanted name.
    const QStringView all(text);
    bool inWantedSection = false;
    qsizetype lineStart = 0;
    while (lineStart < all.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < all.size() && all[lineEnd] != u'\r' && all[lineEnd] != u'\n')
            ++lineEnd;
        QStringView line = all.mid(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        qsizetype first = 0;
        while (first < line.size() && IsNameBlank(line[first]))
            ++first;
        line = line.mid(first);
        if (line.isEmpty())
            continue;

        if (line.front() == u'[') {
            const qsizetype close = line.indexOf(u']');
            // Without a closing bracket the line is no section header.
            if (close >= 0) {
                if (inWantedSection)
                    return defaultValue;
                inWantedSection =
                    SameName(Trimmed(line.mid(1, close - 1), IsNameBlank), wantedSection);
                continue;
            }
        }
        if (!inWantedSection || line.front() == u';')
            continue;

        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        if (SameName(Trimmed(line.left(equals), IsNameBlank), wantedKey))
            return Capped(Unquoted(Trimmed(line.mid(equals + 1), IsValueBlank)));
    }
    return defaultValue;
}

QString ReadProfileFile(const QString& path, const QString& section, const QString& key,
                        const QString& defaultValue)
{
    // Only a regular file is read: a directory or a pipe at the path counts as no file.
    if (!QFileInfo(path).isFile())
        return defaultValue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return defaultValue;
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return defaultValue;
    return ProfileString(contents, section, key, defaultValue);
}

} // namespace tellwisp
