// The program's own controls, each made alone outside the window, as assistive technologies
// meet them once the accessibility factory is installed: Qt's own interface would give each a
// name, a role, a state or an edit of its own (noted with each row).

#include "composer/AccessibleFactory.h"

#include "composer/CaptionLabel.h"
#include "composer/CounterLabel.h"
#include "composer/NotificationMemo.h"
#include "composer/OptionField.h"
#include "contact/LinkLabel.h"

#include <QAccessible>
#include <QTest>

using namespace tellwisp;

namespace {

// Each control made in `window`, with what it holds.
using MakeControl = QWidget* (*)(QWidget* window);

QWidget* Caption(QWidget* window)
{
    return new CaptionLabel(QStringLiteral("characters left"), window);
}

QWidget* Counter(QWidget* window)
{
    auto* counter = new CounterLabel(QStringLiteral("Long text"), window);
    counter->setText(QStringLiteral("555"));
    return counter;
}

QWidget* Link(QWidget* window)
{
    return new LinkLabel(QStringLiteral("www.tellwisp.com"), window);
}

QWidget* FieldOfFive(QWidget* window)
{
    auto* field = new OptionField(window);
    field->setMaxLength(5);
    field->setText(QStringLiteral("abcd"));
    return field;
}

QWidget* Memo(QWidget* window)
{
    auto* memo = new NotificationMemo(window);
    memo->SetSentLengthLimit(107);
    memo->setPlainText(QStringLiteral("abcd"));
    return memo;
}

} // namespace

Q_DECLARE_METATYPE(MakeControl)

class AccessibleFactoryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlGetsItsOwnInterface_data();
    void controlGetsItsOwnInterface();
};

void AccessibleFactoryTest::initTestCase()
{
    // Twice, as a program and a test fixture may both install it: the second changes nothing.
    InstallAccessibleFactory();
    InstallAccessibleFactory();
}

void AccessibleFactoryTest::controlGetsItsOwnInterface_data()
{
    QTest::addColumn<MakeControl>("make");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("invisible");
    QTest::addColumn<QString>("inserted"); // at the start, by an assistive technology
    QTest::addColumn<QString>("value");    // afterwards

    const QString none; // no editable text
    // Qt's would be shown.
    QTest::addRow("caption") << &Caption << QAccessible::StaticText << "characters left" << true
                             << none << none;
    // Qt's would say the number alone.
    QTest::addRow("counter") << &Counter << QAccessible::StaticText
                             << "Long text: 555 characters left" << false << none << none;
    // Qt's would be a button.
    QTest::addRow("link") << &Link << QAccessible::Link << "www.tellwisp.com" << false << none
                          << none;
    // Qt's would set the whole new text, which the limit cuts at its end: "xyabc".
    QTest::addRow("option field") << &FieldOfFive << QAccessible::EditableText << "" << false
                                  << "xy"
                                  << "xabcd";
    // Qt's would insert a frame mark into the document, which makes it a line break.
    QTest::addRow("memo") << &Memo << QAccessible::EditableText << "" << false
                          << QStringLiteral("\uFDD0") << QStringLiteral("\uFDD0abcd");
}

void AccessibleFactoryTest::controlGetsItsOwnInterface()
{
    QFETCH(MakeControl, make);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, invisible);
    QFETCH(QString, inserted);
    QFETCH(QString, value);

    QWidget window;
    QWidget* control = make(&window);
    window.show();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(bool(accessible->state().invisible), invisible);
    QCOMPARE(accessible->editableTextInterface() != nullptr, !inserted.isNull());
    if (!inserted.isNull()) {
        accessible->editableTextInterface()->insertText(0, inserted);
        QCOMPARE(accessible->text(QAccessible::Value), value);
    }
}

QTEST_MAIN(AccessibleFactoryTest)
#include "AccessibleFactoryTest.moc"
