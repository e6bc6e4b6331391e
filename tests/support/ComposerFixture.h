#pragma once

// A recording platform on which the program starts normally: curl is installed and the
// credentials file beside the executable is filled in; and the window made on it.

#include "composer/AccessibleFactory.h"
#include "composer/Main.h"
#include "support/RecordingPlatform.h"
#include "support/ThisSystem.h"

#include <QApplication>
#include <QKeyEvent>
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

// Types text key by key as a keyboard with every character on it would, one key a character
// (QTest::keyClicks only knows Latin-1).
inline void Type(QWidget* target, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QString key = text.mid(i, length);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(target, &release);
        i += length - 1;
    }
}

template <typename T> T* Control(const QWidget& window, const char* name)
{
    auto* control = window.findChild<T*>(QLatin1String(name));
    Q_ASSERT_X(control, "Control", name);
    return control;
}

} // namespace tellwisp::testing
