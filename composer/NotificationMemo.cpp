#include "composer/NotificationMemo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace tellwisp {

namespace {

constexpr QChar LineSeparator(0x2028);
constexpr QChar ParagraphSeparator(0x2029);

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == ParagraphSeparator || c == LineSeparator;
}

// Length of text as it will be sent: every line break counts as CR LF.
int CountedLength(const QString& text)
{
    int length = 0;
    for (const QChar c : text) {
        length += IsLineBreak(c) ? 2 : 1;
    }
    return length;
}

// One '\n' for every kind of line break, a CR LF pair counting as one.
QString WithPlainLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(LineSeparator, u'\n');
    text.replace(ParagraphSeparator, u'\n');
    return text;
}

// Whether a key press would insert its text, rather than be a shortcut or a control key.
bool TypesText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;
    }
    const auto modifiers = event->modifiers();
    const bool controlHeld = modifiers.testFlag(Qt::ControlModifier) &&
                             !modifiers.testFlag(Qt::AltModifier); // Ctrl+Alt is AltGr
    if (controlHeld || modifiers.testFlag(Qt::MetaModifier)) {
        return false;
    }
    for (const char32_t codePoint : text.toUcs4()) {
        if (!QChar::isPrint(codePoint)) {
            return false;
        }
    }
    return true;
}

bool IsEnter(const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        return false;
    }
    const auto modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return modifiers == Qt::NoModifier;
}

} // namespace

NotificationMemo::NotificationMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString NotificationMemo::Text() const
{
    // The raw text keeps characters such as the no-break space that toPlainText() would change;
    // blocks are separated by U+2029 there.
    QString text = document()->toRawText();
    text.replace(ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(LineSeparator, QStringLiteral("\r\n"));
    return text;
}

int NotificationMemo::TextLength() const
{
    return CountedLength(document()->toRawText());
}

int NotificationMemo::Room() const
{
    return maxLength_ - TextLength() + CountedLength(textCursor().selectedText());
}

QString NotificationMemo::FittingPart(const QString& text) const
{
    const QString plain = WithPlainLineBreaks(text);
    int room = Room();
    qsizetype fitting = 0;
    while (fitting < plain.size()) {
        // A surrogate pair goes whole or not at all; a line break takes two units (CR LF).
        const bool pair = plain[fitting].isHighSurrogate() && fitting + 1 < plain.size() &&
                          plain[fitting + 1].isLowSurrogate();
        const int step = pair ? 2 : 1;
        const int cost = plain[fitting] == u'\n' ? 2 : step;
        if (cost > room) {
            break;
        }
        room -= cost;
        fitting += step;
    }
    return plain.left(fitting);
}

void NotificationMemo::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(event)) {
        // Shift+Enter would insert a line separator inside the paragraph; both make one break.
        if (!FittingPart(QStringLiteral("\n")).isEmpty()) {
            textCursor().insertBlock();
            ensureCursorVisible();
        }
        event->accept();
        return;
    }
    if (TypesText(event)) {
        const QString fitting = FittingPart(event->text());
        if (fitting.size() < event->text().size()) {
            if (!fitting.isEmpty()) {
                textCursor().insertText(fitting);
            }
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NotificationMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const QString fitting = FittingPart(commit);
    if (fitting == commit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent limited(event->preeditString(), event->attributes());
    limited.setCommitString(fitting, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&limited);
    event->accept();
}

void NotificationMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText()) {
        return;
    }
    const QString fitting = FittingPart(source->text());
    if (fitting.isEmpty()) {
        return;
    }
    QMimeData limited;
    limited.setText(fitting);
    QPlainTextEdit::insertFromMimeData(&limited);
}

} // namespace tellwisp
