#include "app/TextEditor.h"

#include "platform/Platform.h"

#include <QUrl>

namespace tellwisp {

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
