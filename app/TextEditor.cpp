#include "app/TextEditor.h"

#include "platform/Platform.h"

#include <QUrl>

namespace tellwisp {

QStringList KnownTextEditors()
{
    return {QStringLiteral("gnome-text-editor"),
            QStringLiteral("gedit"),
            QStringLiteral("kate"),
            QStringLiteral("kwrite"),
            QStringLiteral("mousepad"),
            QStringLiteral("pluma"),
            QStringLiteral("xed"),
            QStringLiteral("featherpad"),
            QStringLiteral("geany"),
            QStringLiteral("leafpad")};
}

void OpenInTextEditor(Platform& platform, const QString& path)
{
    for (const QString& editor : KnownTextEditors()) {
        if (!platform.FindExecutable(editor).isEmpty()) {
            platform.StartProgram(editor, {path});
            return;
        }
    }
    platform.OpenUrl(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), ShowCommand::Normal);
}

} // namespace tellwisp
