#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tellwisp {

class Platform;

// Plain-text editors of this system, in the order we prefer them (see TextEditor_unix.cpp and
// TextEditor_win.cpp).
QStringList KnownTextEditors();

// Opens the file at `path` (which may not exist yet) in the first known text editor on the
// search path, or else in the desktop's default application for it, owned by `owner` where the
// desktop has owners. Not waited for; a failure is not reported.
void OpenInTextEditor(Platform& platform, const QString& path, QWidget* owner);

} // namespace tellwisp
