/*
 * Lays a bold weight over each text block as Qt highlights it, leaving the document's own
 * character formats untouched.
 */
#include "composer/ScreenOnlyBoldHighlighter.h"

namespace tellwisp {

ScreenOnlyBoldHighlighter::ScreenOnlyBoldHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{}

void ScreenOnlyBoldHighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    setFormat(0, int(text.size()), bold);
}

} // namespace tellwisp
