#pragma once

// Ways to reach the program's maker: an e-mail and the web site.

#include <QString>

namespace tellwisp {

inline constexpr char ContactAddress[] = "support@tellwisp.com";
inline constexpr char WebSiteUrl[] = "http://www.tellwisp.com";
inline constexpr char WebSiteCaption[] = "www.tellwisp.com";

// A new message to the maker whose subject is the window caption followed by
// " Application Comment". The subject is written as it is; the desktop encodes the blanks.
QString MailtoUrl(const QString& windowCaption);

} // namespace tellwisp
