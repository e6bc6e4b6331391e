#pragma once

// The window's font. Where the system has the design's face, "Tahoma" at 11 pixels (8 pt at
// 96 dpi), the window takes it, with the link at 9 pixels, and every control sits at the
// design's rectangle; Qt's high-DPI scaling enlarges the whole at higher scale factors, and a
// larger text size of the system's (on Windows) enlarges the font and the rectangles alike. Where
// the window keeps the desktop's font instead, its rectangles scale by that font's pixel size
// (ControlPlacement.h).

class QWidget;

namespace tellwisp {

// Gives `window` the design's font where this system has it and the program uses it;
// otherwise the window keeps the desktop's font. Called before its controls are created.
void UseDesignFont(QWidget& window);

} // namespace tellwisp
