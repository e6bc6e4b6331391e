#pragma once

namespace tellwisp {

// The application title, which is also the main window's caption.
inline constexpr char ApplicationTitle[] = "Tellwisp Sender 1.2";
inline constexpr char ApplicationVersion[] = "1.2.0.0";
// Base name of the desktop entry and of the icon in the icon theme.
inline constexpr char DesktopFileName[] = "tellwisp-sender";

} // namespace tellwisp
