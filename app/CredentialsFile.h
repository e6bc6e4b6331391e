#pragma once

// The credentials file: "TellwispSender.ini" beside the executable, which the user fills in with
// a text editor. The program only ever reads it.

#include "app/Credentials.h"

#include <QString>

namespace tellwisp {

class Platform;

inline constexpr char CredentialsFileName[] = "TellwispSender.ini";
inline constexpr char CredentialsSection[] = "Tellwisp Keys";
inline constexpr char AppIdKey[] = "AppID";
inline constexpr char SecretKey[] = "Secret";
// What a missing value reads as, and what a file not yet filled in holds.
inline constexpr char UnsetValue[] = "0";

// `executableFolder` ends in the path separator.
QString CredentialsFilePath(const QString& executableFolder);

Credentials ReadCredentials(const Platform& platform, const QString& path);

// Both values still "0" (or the file missing): the user has not filled the file in yet.
bool CredentialsNotSetUp(const Credentials& credentials);

} // namespace tellwisp
