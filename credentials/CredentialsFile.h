#pragma once

// The credentials file "TellwispSender.ini", which the user fills in with a text editor. Where
// it is differs by system: see CredentialsFilePath_unix.cpp and CredentialsFilePath_win.cpp.
// The program reads it, and writes it only when the user agrees to edit a file that does not
// exist yet: then it is created holding the section and both keys unset, so that there is
// something to open and the user sees what to fill in.

#include "credentials/Credentials.h"

#include <QString>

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

// The one place the program reads, asks about and opens the credentials file.
QString CredentialsFilePath(const Platform& platform);

Credentials ReadCredentials(const Platform& platform, const QString& path);

// Both values still "0" (or the file missing): the user has not filled the file in yet.
bool CredentialsNotSetUp(const Credentials& credentials);

// Creates the file at `path` with the section and both keys set to "0", readable and writable
// by the user alone, unless a file exists there already. Returns whether it was created.
bool CreateCredentialsFile(Platform& platform, const QString& path);

} // namespace tellwisp
