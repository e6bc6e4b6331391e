#pragma once

namespace tellwisp {

// The application title, which is also the main window's caption.
inline constexpr char ApplicationTitle[] = "Tellwisp Sender 1.2";
inline constexpr char ApplicationVersion[] = "1.2.0.0";
// The component id: base name of the desktop entry, the metainfo and the icon in the icon
// theme; also the Wayland app id, which ties the window to its desktop entry.
inline constexpr char DesktopFileName[] = "com.tellwisp.Sender";

} // namespace tellwisp
