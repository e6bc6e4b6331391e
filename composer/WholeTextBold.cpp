/*
 * Sets one bold format across each block it is handed, from position 0 to text.size().
 */
#include "composer/WholeTextBold.h"

namespace tellwisp {

WholeTextBold::WholeTextBold(QTextDocument* document) : QSyntaxHighlighter(document) {}

void WholeTextBold::highlightBlock(const QString& text)
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    setFormat(0, int(text.size()), bold);
}

} // namespace tellwisp
