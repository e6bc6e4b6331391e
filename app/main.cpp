// The program's entry: prepare the application, create the window (which runs the start-up
// checks) and run until the window closes.

#include "composer/Main.h"

#include "app/ProgramIcon.h"
#include "app/ProgramInfo.h"
#include "composer/AccessibleFactory.h"
#include "platform/DesktopPlatform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The program takes no command-line options, so none of the user's arguments may reach Qt,
    // which would act on its own (-reverse, -style, -qwindowgeometry, ...). Qt keeps references
    // to the count and the array for the application's lifetime, so both live here.
    char fallbackName[] = "TellwispSender";
    char* applicationArguments[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int applicationArgumentCount = 1;
    QApplication application(applicationArgumentCount, applicationArguments);
    QGuiApplication::setApplicationVersion(QLatin1String(tellwisp::ApplicationVersion));
    QGuiApplication::setDesktopFileName(QLatin1String(tellwisp::DesktopFileName));
    // The window carries the icon itself and lends it to the boxes it owns. Given to the whole
    // application before the window is shown, the icon would travel to the X server twice:
    // once as the application's when the native window is made, then as the window's own.
    QMetaObject::invokeMethod(
        &application, [] { QApplication::setWindowIcon(tellwisp::ProgramIcon()); },
        Qt::QueuedConnection);

    // Before the window, whose controls assistive technologies may ask for as they are made.
    tellwisp::InstallAccessibleFactory();

    tellwisp::DesktopPlatform platform;
    // Every top-level window has its own taskbar entry on the desktops we run on, so the main
    // window gets one without asking.
    platform.SetApplicationTitle(QLatin1String(tellwisp::ApplicationTitle));

    tellwisp::TFormMain formMain(platform);
    return platform.Run(formMain);
}
