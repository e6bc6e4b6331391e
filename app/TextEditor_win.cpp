#include "app/TextEditor.h"

namespace tellwisp {

// Notepad comes with every Windows, in a folder on the search path.
QStringList KnownTextEditors()
{
    return {QStringLiteral("notepad.exe")};
}

} // namespace tellwisp
