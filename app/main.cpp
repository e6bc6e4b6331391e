// The program's entry: prepare the application, create the window (which runs the start-up
// checks) and run until the window closes.

#include "composer/Main.h"

#include "app/ProgramIcon.h"
#include "app/ProgramInfo.h"
#include "platform/DesktopPlatform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setApplicationVersion(QLatin1String(tellwisp::ApplicationVersion));
    QGuiApplication::setDesktopFileName(QLatin1String(tellwisp::DesktopFileName));
    QApplication::setWindowIcon(tellwisp::ProgramIcon());

    tellwisp::DesktopPlatform platform;
    // Every top-level window has its own taskbar entry on the desktops we run on, so the main
    // window gets one without asking.
    platform.SetApplicationTitle(QLatin1String(tellwisp::ApplicationTitle));

    tellwisp::TFormMain formMain(platform);
    return platform.Run(formMain);
}
