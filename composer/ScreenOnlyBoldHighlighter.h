#pragma once

#include <QSyntaxHighlighter>

namespace tellwisp {

// Draws every character of a document bold while the characters keep a plain format. Screen
// readers read a text's attributes from the characters' formats, and Qt 6.4 reports a bold
// font's weight as the word "bold", which Orca 43 cannot read (it expects a number) and so
// says nothing at all; a format for drawing only is not reported.
class ScreenOnlyBoldHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit ScreenOnlyBoldHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace tellwisp
