#pragma once

// Reading values from profile (INI) files the way the Windows profile API reads them, so that a
// credentials file written for the Windows build reads the same here.
//
// - Section and key names match without regard to letter case. Blanks and tabs before a
//   section's "[", inside its brackets around the name, and around a key name are ignored; the
//   section name ends at the first "]", and a line with "[" but no "]" is no section header.
//   Keys before the first section belong to none and are never found.
// - A value is the text after the key's "=", with blanks, tabs and vertical tabs removed at both
//   ends, then one pair of matching enclosing quotes (both double or both single) removed; a
//   lone or mismatched quote stays. There are no inline comments.
// - Only the first section of a given name is searched, and the first matching key wins. A line
//   whose key starts with ";" is a comment; a line without "=" holds no value.
// - A value is cut at 2047 UTF-16 code units, never inside a surrogate pair.
// - Text is UTF-16 LE with a byte-order mark, or UTF-8 with or without one; lines end in CR LF,
//   LF or CR. Broken UTF-8 reads as replacement characters; an odd last byte of UTF-16 is
//   dropped.

#include <QByteArray>
#include <QString>

namespace tellwisp {

inline constexpr int ProfileValueMaxLength = 2047;

// The value of `key` in `section` of a profile file whose bytes are `contents`, or defaultValue
// when the section or the key is not there.
QString ProfileString(const QByteArray& contents, const QString& section, const QString& key,
                      const QString& defaultValue);

// The same for the file at `path`; a missing or unreadable file, or anything at the path that is
// not a regular file (a directory, a pipe), gives defaultValue.
QString ReadProfileFile(const QString& path, const QString& section, const QString& key,
                        const QString& defaultValue);

} // namespace tellwisp
