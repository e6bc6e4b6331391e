#pragma once

namespace tellwisp {

// Makes Qt give the program's own widgets the interfaces that assistive technologies read and
// operate them through (each declared beside its widget). Qt's own interfaces serve every
// other widget. Call it once the application exists and before the first window is made, as
// main() does, and the tests' fixtures for the windows they make; calling it again changes
// nothing, since Qt keeps a factory once.
void InstallAccessibleFactory();

} // namespace tellwisp
