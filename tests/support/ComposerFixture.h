#pragma once

// A recording platform on which the program starts normally: curl is installed and the
// credentials file beside the executable is filled in; and the window made on it.

#include "composer/AccessibleFactory.h"
#include "composer/Main.h"
#include "support/RecordingPlatform.h"
#include "support/ThisSystem.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace tellwisp::testing {

inline const QString CredentialsPath = QStringLiteral("/opt/tellwisp/TellwispSender.ini");
inline const QByteArray WorkingCredentials = "[Tellwisp Keys]\n"
                                             "AppID=app-1234\n"
                                             "Secret=top-secret\n";

inline void SetUpWorkingPlatform(RecordingPlatform& platform,
                                 const QByteArray& credentials = WorkingCredentials)
{
    MarkCurlInstalled(platform);
    platform.files.insert(CredentialsPath, credentials);
}

// A recording platform set up to work before anything is made on it.
struct WorkingPlatform : RecordingPlatform
{
    explicit WorkingPlatform(const QByteArray& credentials)
    {
        SetUpWorkingPlatform(*this, credentials);
    }
};

// The program's accessibility interfaces, installed as main() installs them before the window.
struct ProgramAccessibility
{
    ProgramAccessibility() { InstallAccessibleFactory(); }
};

// The window made on a working platform, as the program makes it; Run() shows it as the
// program's start does.
struct ComposerWindow
{
    ProgramAccessibility accessibility; // first: the window's controls may be asked for as made
    WorkingPlatform platform;
    TFormMain form;

    explicit ComposerWindow(const QByteArray& credentials = WorkingCredentials)
        : platform(credentials), form(platform)
    {}
    ComposerWindow(const ComposerWindow&) = delete;
    ComposerWindow& operator=(const ComposerWindow&) = delete;

    void Run() { platform.Run(form); }
    // Runs the window and waits until it is on the screen (or until it also has the keyboard
    // focus); false when it did not come.
    bool RunUntilExposed()
    {
        Run();
        return QTest::qWaitForWindowExposed(&form);
    }
    bool RunUntilActive()
    {
        Run();
        return QTest::qWaitForWindowActive(&form);
    }
};

template <typename T> T* Control(const QWidget& window, const char* name)
{
    auto* control = window.findChild<T*>(QLatin1String(name));
    Q_ASSERT_X(control, "Control", name);
    return control;
}

} // namespace tellwisp::testing
