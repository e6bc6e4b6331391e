#include "app/TextEditor.h"

namespace tellwisp {

// The plain-text editors of the common desktops; none comes with every system.
QStringList KnownTextEditors()
{
    return {QStringLiteral("gnome-text-editor"),
            QStringLiteral("gedit"),
            QStringLiteral("kate"),
            QStringLiteral("kwrite"),
            QStringLiteral("mousepad"),
            QStringLiteral("pluma"),
            QStringLiteral("xed"),
            QStringLiteral("featherpad"),
            QStringLiteral("geany"),
            QStringLiteral("leafpad")};
}

} // namespace tellwisp
