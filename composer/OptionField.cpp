#include "composer/OptionField.h"

#include <QAccessibleWidget>

namespace tellwisp {

namespace {

// What assistive technologies read and edit: the field's text, changed through its insertion.
class OptionFieldAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface
{
public:
    explicit OptionFieldAccessible(OptionField* field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            return Field()->text();
        }
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value) {
            replaceText(0, characterCount(), text);
            return;
        }
        QAccessibleWidget::setText(t, text);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const bool selected = selectionIndex == 0 && Field()->hasSelectedText();
        *startOffset = selected ? Field()->selectionStart() : 0;
        *endOffset = selected ? Field()->selectionEnd() : 0;
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int /*selectionIndex*/) override { Field()->deselect(); }
    void setSelection(int /*selectionIndex*/, int startOffset, int endOffset) override
    {
        Select(startOffset, endOffset);
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return Field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Measured from the cursor's place along the line.
        const QString text = Field()->text();
        offset = qBound(0, offset, int(text.size()));
        const int cursor = Field()->cursorPosition();
        const QFontMetrics metrics = Field()->fontMetrics();
        const int from = qMin(offset, cursor);
        const int span = metrics.horizontalAdvance(text.mid(from, qMax(offset, cursor) - from));
        QRect rect = Field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        rect.translate(offset < cursor ? -span : span, 0);
        rect.setWidth(offset < text.size() ? metrics.horizontalAdvance(text[offset]) : 1);
        return QRect(Field()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint inside = Field()->mapFromGlobal(point);
        return Field()->rect().contains(inside) ? Field()->cursorPositionAt(inside) : -1;
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override
    {
        Field()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = qMax(offset, characterCount());
        return QString();
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override
    {
        Select(startOffset, endOffset);
        Field()->del();
    }
    void insertText(int offset, const QString& text) override
    {
        Select(offset, offset);
        Field()->insert(text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        Select(startOffset, endOffset);
        Field()->insert(text);
    }

private:
    OptionField* Field() const { return static_cast<OptionField*>(widget()); }
    void Select(int startOffset, int endOffset) const
    {
        const int end = characterCount();
        const int start = qBound(0, startOffset, end);
        Field()->setSelection(start, qBound(0, endOffset, end) - start);
    }
};

QAccessibleInterface* OptionFieldAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(OptionField::staticMetaObject.className())) {
        return new OptionFieldAccessible(static_cast<OptionField*>(object));
    }
    return nullptr;
}

} // namespace

OptionField::OptionField(QWidget* parent) : QLineEdit(parent)
{
    QAccessible::installFactory(OptionFieldAccessibleFactory); // once: Qt ignores a repeat
}

} // namespace tellwisp
