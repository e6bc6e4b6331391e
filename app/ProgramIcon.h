#pragma once

#include <QIcon>

namespace tellwisp {

// The program icon, in all the sizes it is drawn in.
QIcon ProgramIcon();

} // namespace tellwisp
