#pragma once

// The two questions the program may have to put before the window opens. The sequence itself
// is the window's create handler, TFormMain::FormCreate.

#include <QStringList>

class QWidget;

namespace tellwisp {

class Platform;

// Tells the user that curl is missing; the program ends afterwards.
void ReportCurlMissing(Platform& platform, QWidget* owner);

// Asks whether to open the credentials file, still holding its default values, in the text
// editor. True when the user answered Yes.
bool AskToEditCredentials(Platform& platform, QWidget* owner);

// Tells the user that after their Yes no credentials file could be made at any of `paths`;
// the program ends afterwards.
void ReportCredentialsNotCreated(Platform& platform, QWidget* owner, const QStringList& paths);

} // namespace tellwisp
