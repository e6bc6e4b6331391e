// The notification memo alone: how one edit of each kind keeps its limit, and what it tells of
// it (InputRefused, textChanged).

#include "composer/NotificationMemo.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace tellwisp;

namespace {

enum class Edit
{
    Typed, // one key a character
    Pasted,
    InputMethod,       // a commit replacing `length` units from `start`, relative to the cursor
    AccessibleInsert,  // at offset `start`
    AccessibleReplace, // `length` units from `start`
};

const QString Emoji = QStringLiteral("\U0001F600");

} // namespace

Q_DECLARE_METATYPE(Edit)

class NotificationMemoTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editKeepsTheLimit_data();
    void editKeepsTheLimit();

private:
    std::unique_ptr<NotificationMemo> memo_;
    std::unique_ptr<QSignalSpy> refused_;
    std::unique_ptr<QSignalSpy> changed_;
};

void NotificationMemoTest::init()
{
    memo_ = std::make_unique<NotificationMemo>();
    memo_->SetMaxLength(107);
    refused_ = std::make_unique<QSignalSpy>(memo_.get(), &NotificationMemo::InputRefused);
    changed_ = std::make_unique<QSignalSpy>(memo_.get(), &QPlainTextEdit::textChanged);
}

void NotificationMemoTest::cleanup()
{
    changed_.reset();
    refused_.reset();
    memo_.reset();
}

void NotificationMemoTest::editKeepsTheLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectFrom"); // -1: no selection, the cursor at the end
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refused");  // InputRefused emitted
    QTest::addColumn<bool>("changed"); // textChanged emitted

    const QString a100(100, u'a');
    const QString a105(105, u'a');
    const QString a106(106, u'a');
    const QString a107(107, u'a');
    const QString letters =
        QString(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")).repeated(5).left(107);

    QTest::addRow("typed letter fits")
        << a106 << -1 << 0 << Edit::Typed << "b" << 0 << 0 << a106 + "b" << 0 << true;
    QTest::addRow("typed letter into a full memo")
        << a107 << -1 << 0 << Edit::Typed << "b" << 0 << 0 << a107 << 1 << false;
    QTest::addRow("typed pair in the last unit")
        << a106 << -1 << 0 << Edit::Typed << Emoji << 0 << 0 << a106 << 1 << false;
    QTest::addRow("paste cut at the limit")
        << a105 << -1 << 0 << Edit::Pasted << "xyz" << 0 << 0 << a105 + "xy" << 1 << true;
    QTest::addRow("paste of 20 million letters")
        << a100 << -1 << 0 << Edit::Pasted << QString(20'000'000, u'x') << 0 << 0
        << a100 + "xxxxxxx" << 1 << true;
    QTest::addRow("paste of 2 million short lines")
        << a100 << -1 << 0 << Edit::Pasted << QStringLiteral("abcdefghi\n").repeated(2'000'000) << 0
        << 0 << a100 + "abcdefg" << 1 << true;
    QTest::addRow("paste over a selection takes its room")
        << a107 << 0 << 7 << Edit::Pasted << "0123456789" << 0 << 0 << "0123456" + a100 << 1
        << true;
    QTest::addRow("pasted CR LF is one line break")
        << QString() << -1 << 0 << Edit::Pasted << "a\r\nb" << 0 << 0 << "a\r\nb" << 0 << true;
    QTest::addRow("pasted line break needs two units")
        << a106 << -1 << 0 << Edit::Pasted << "\nb" << 0 << 0 << a106 << 1 << false;
    QTest::addRow("input method over a selection, replacing before it")
        << letters << 10 << 1 << Edit::InputMethod << "xyz" << -5 << 0
        << letters.left(5) + "x" + letters.mid(5, 5) + letters.mid(11) << 1 << true;
    QTest::addRow("input method replacing before the cursor")
        << a100 + "0123456" << -1 << 0 << Edit::InputMethod << "XYZ" << -2 << 2 << a100 + "01234XY"
        << 1 << true;
    QTest::addRow("input method commit that fits")
        << a100 << 0 << 100 << Edit::InputMethod << "k" << 0 << 0 << "k" << 0 << true;
    QTest::addRow("accessible insert at the start")
        << a100 << -1 << 0 << Edit::AccessibleInsert << QString(50, u'x') << 0 << 0
        << "xxxxxxx" + a100 << 1 << true;
    QTest::addRow("accessible insert of U+FDD0") << "ab" << -1 << 0 << Edit::AccessibleInsert
                                                 << "\uFDD0" << 1 << 0 << "a\uFDD0b" << 0 << true;
    QTest::addRow("accessible insert of a pair in the last unit")
        << a106 << -1 << 0 << Edit::AccessibleInsert << Emoji << 106 << 0 << a106 << 1 << false;
    QTest::addRow("accessible replacement of everything")
        << a100 << -1 << 0 << Edit::AccessibleReplace << QString(200, u'b') << 0 << 100
        << QString(107, u'b') << 1 << true;
}

void NotificationMemoTest::editKeepsTheLimit()
{
    QFETCH(QString, before);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(Edit, edit);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QFETCH(int, refused);
    QFETCH(bool, changed);

    NotificationMemo& memo = *memo_;
    memo.setPlainText(before);
    QTextCursor cursor = memo.textCursor();
    if (selectFrom < 0) {
        cursor.movePosition(QTextCursor::End);
    } else {
        cursor.setPosition(selectFrom);
        cursor.setPosition(selectFrom + selectLength, QTextCursor::KeepAnchor);
    }
    memo.setTextCursor(cursor);
    refused_->clear();
    changed_->clear();

    QAccessibleEditableTextInterface* accessible =
        QAccessible::queryAccessibleInterface(&memo)->editableTextInterface();
    switch (edit) {
    case Edit::Typed: {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&memo, &press);
        break;
    }
    case Edit::Pasted:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        break;
    case Edit::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text, start, length);
        QApplication::sendEvent(&memo, &commit);
        break;
    }
    case Edit::AccessibleInsert:
        accessible->insertText(start, text);
        break;
    case Edit::AccessibleReplace:
        accessible->replaceText(start, start + length, text);
        break;
    }

    QCOMPARE(memo.Text(), expected);
    QCOMPARE(memo.TextLength(), expected.size());
    QCOMPARE(refused_->size(), refused);
    // An input method's commit is told again with its (empty) preedit text.
    QCOMPARE(!changed_->isEmpty(), changed);
}

QTEST_MAIN(NotificationMemoTest)
#include "NotificationMemoTest.moc"
