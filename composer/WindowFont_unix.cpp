#include "composer/WindowFont.h"

namespace tellwisp {

// Desktops here have no "Tahoma" of their own, and a window in the user's chosen font reads
// better than one in a face installed for some other program: the window follows the desktop.
void UseDesignFont(QWidget&) {}

} // namespace tellwisp
