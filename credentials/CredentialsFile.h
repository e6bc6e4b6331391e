#pragma once

// The credentials file "TellwispSender.ini", which the user fills in with a text editor. Where
// it may be differs by system: see CredentialsFilePath_unix.cpp and CredentialsFilePath_win.cpp.
// The program reads it, and writes it only when the user agrees to edit a file that does not
// exist yet: then it is created holding the section and both keys unset, so that there is
// something to open and the user sees what to fill in.

#include "credentials/Credentials.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tellwisp {

class Platform;

inline constexpr char CredentialsFileName[] = "TellwispSender.ini";
inline constexpr char CredentialsSection[] = "Tellwisp Keys";
inline constexpr char AppIdKey[] = "AppID";
inline constexpr char SecretKey[] = "Secret";
// What a missing value reads as, and what a file not yet filled in holds.
inline constexpr char UnsetValue[] = "0";
// The largest credentials file read, far above any written by hand: a larger one reads as one
// that cannot be read, with both values unset. Reading a prefix instead could cut a value and
// send a wrong secret without a word.
inline constexpr qint64 CredentialsFileMaxSize = 1 << 20;

// A place where the credentials file may be, and whether a new file may be made there.
struct CredentialsPlace
{
    QString path;
    bool newFileHere = true;
};

// The places of this system, in the order they are looked at (never empty).
QList<CredentialsPlace> CredentialsFilePlaces(const Platform& platform);

// The file the program reads and asks about: the first place that holds a file, else the first
// where a new one may be made.
QString CredentialsFilePath(const Platform& platform);

// The file that the user's Yes opens in the editor, given the one that was read
// (CredentialsFilePath): that one when it exists, else a new one made at the first place, from
// the one read on, that takes it. Empty when none could be made; `tried` then lists where it was
// tried.
QString EditableCredentialsFile(Platform& platform, const QString& read, QStringList& tried);

Credentials ReadCredentials(const Platform& platform, const QString& path);

// Both values still "0" (or the file missing): the user has not filled the file in yet.
bool CredentialsNotSetUp(const Credentials& credentials);

// Creates the file at `path` with the section and both keys set to "0", readable and writable
// by the user alone, unless a file exists there already. Returns whether it was created.
bool CreateCredentialsFile(Platform& platform, const QString& path);

} // namespace tellwisp
