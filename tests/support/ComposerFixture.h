#pragma once

// A recording platform on which the program starts normally: curl is installed and the
// credentials file beside the executable is filled in.

#include "support/RecordingPlatform.h"
#include "support/ThisSystem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tellwisp::testing {

inline const QString CredentialsPath = QStringLiteral("/opt/tellwisp/TellwispSender.ini");

inline void SetUpWorkingPlatform(RecordingPlatform& platform,
                                 const QByteArray& credentials = "[Tellwisp Keys]\n"
                                                                 "AppID=app-1234\n"
                                                                 "Secret=top-secret\n")
{
    MarkCurlInstalled(platform);
    platform.files.insert(CredentialsPath, credentials);
}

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
