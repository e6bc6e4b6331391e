#pragma once

// Reading values from profile (INI) files the way the Windows profile API reads them, so that a
// credentials file written for the Windows build reads the same here.
//
// - Section and key names match without regard to letter case. Blanks, tabs and vertical tabs
//   before a section's "[", inside its brackets around the name, and around a key name are
//   ignored. The section name ends at the first "]"; a line that starts with "[" but has no "]"
//   is a section header all the same, whose name runs to the end of the line. Keys before the
//   first section belong to none and are never found.
// - A value is the text after the key's "=", with blanks, tabs and vertical tabs removed at both
//   ends, then one pair of matching enclosing quotes (both double or both single) removed; a
//   lone or mismatched quote stays. There are no inline comments.
// - The API hands names and values over as C strings, so a NUL ends each: a value, a key name
//   or a section name is what precedes its first NUL (after the trimming above).
// - Only the first section of a given name is searched, and the first matching key wins. A line
//   whose key starts with ";" is a comment; a line without "=" holds no value.
// - A value is cut at 2047 UTF-16 code units, never inside a surrogate pair.
// - Text is UTF-16 (little- or big-endian) with a byte-order mark, or UTF-8 with one, or,
//   without a mark, UTF-8 when all of it is valid UTF-8 and otherwise the system's ANSI code
//   page (AnsiCodePage.h), as the API reads a file saved by an older Windows editor. Only the first
//   byte-order mark is one, a second is the character U+FEFF. Lines end in CR LF, LF or CR. Broken
//   UTF-8 after a UTF-8 mark reads as replacement characters; an odd last byte of UTF-16 is
//   dropped.

#include <QByteArray>
#include <QString>

namespace tellwisp {

inline constexpr int ProfileValueMaxLength = 2047;

// A profile file, decoded once when it is made; any number of values are then looked up in it.
class ProfileFile
{
public:
    // The file whose bytes are `contents`.
    explicit ProfileFile(const QByteArray& contents);

    // The value of `key` in `section`, or defaultValue when the section or the key is not there.
    QString String(const QString& section, const QString& key, const QString& defaultValue) const;

private:
    QString text_;
};

} // namespace tellwisp
