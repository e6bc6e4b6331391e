#include "app/TextEditor.h"

#include "platform/Platform.h"

#include <QUrl>

namespace tellwisp {

void OpenInTextEditor(Platform& platform, const QString& path, QWidget* owner)
{
    for (const QString& editor : KnownTextEditors()) {
        if (!platform.FindExecutable(editor).isEmpty()) {
            // What the user asked to see, not work of ours: at our own priority.
            platform.StartProgram(editor, {path}, ProgramPriority::Ours);
            return;
        }
    }
    platform.OpenUrl(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), ShowCommand::Normal,
                     owner);
}

} // namespace tellwisp
