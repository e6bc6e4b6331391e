#pragma once

// Text in the "ANSI" code page, which Windows programs write when they do not write Unicode:
// on Windows the system's own (CP_ACP), elsewhere Windows-1252, which is where such files come
// from (see AnsiCodePage_unix.cpp).

#include <QByteArrayView>
#include <QString>

namespace tellwisp {

// Every byte gives a character: no text is lost as replacement characters.
QString FromAnsiCodePage(QByteArrayView bytes);

} // namespace tellwisp
