#pragma once

#include <QIcon>

namespace tellwisp {

// The program icon in the sizes a window shows it.
QIcon ProgramIcon();

} // namespace tellwisp
