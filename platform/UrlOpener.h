#pragma once

// Handing a URL to the desktop: the mail program for "mailto:", the web browser for web
// addresses. The per-OS implementations are in UrlOpener_unix.cpp and UrlOpener_win.cpp.

#include "platform/Platform.h"

#include <QString>

namespace tellwisp {

// Asks the desktop to open `url`, with its window shown as `show` asks and owned by `owner` where
// the system lets us choose. Returns whether the desktop accepted the request.
bool OpenUrlOnDesktop(const QString& url, ShowCommand show, QWidget* owner);

} // namespace tellwisp
