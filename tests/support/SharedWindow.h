#pragma once

// One window for the rows of a data-driven test function: making a window for each row makes a
// test take minutes under Wine. Between rows the window's own Reset Fields takes it back to how
// it started, and that is checked, so that no row sees what the one before it left.

#include "composer/NotificationMemo.h"
#include "support/ComposerFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace tellwisp::testing {

// The option check boxes and their fields, in the order of the window.
inline const char* const Options[][2] = {
    {"CBLongText", "EditLongText"},
    {"CBOpenURL", "EditOpenURL"},
    {"CBOwnIcon", "EditOwnIcon"},
    {"CBCustomNotificationTitle", "EditCustomNotificationTitle"},
    {"CBPictureInNotification", "EditPictureInNotification"}};

inline QList<int> FieldLimits(const QWidget& window)
{
    QList<int> limits;
    for (const QLineEdit* field : window.findChildren<QLineEdit*>()) {
        limits.append(field->maxLength());
    }
    return limits;
}

// A window on a working platform, shown, that keeps what it needs to be taken back to its start.
struct ResettableWindow : ComposerWindow
{
    explicit ResettableWindow(const QByteArray& credentials = WorkingCredentials)
        : ComposerWindow(credentials), startFieldLimits(FieldLimits(form))
    {
        Run();
        startRecords = platform;
    }

    // Empties the window through its own Reset Fields and takes the platform's records back to
    // what the start left.
    void Reset()
    {
        QTest::mouseClick(Control<QPushButton>(form, "BtnResetFields"), Qt::LeftButton);
        static_cast<RecordingPlatform&>(platform) = startRecords;
    }

    // The platform as it was once the window had started.
    RecordingPlatform startRecords;
    const QList<int> startFieldLimits;
};

// What the window shows as it starts, and after Reset Fields.
inline void VerifyStartingState(const TFormMain& form)
{
    const auto* memo = Control<NotificationMemo>(form, "MemoNotificationText");
    QVERIFY(memo->Text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), memo);
    for (const auto& option : Options) {
        QVERIFY2(!Control<QCheckBox>(form, option[0])->isChecked(), option[0]);
        QVERIFY2(Control<QCheckBox>(form, option[0])->isEnabled(), option[0]);
        QVERIFY2(Control<QLineEdit>(form, option[1])->isHidden(), option[1]);
        QVERIFY2(Control<QLineEdit>(form, option[1])->text().isEmpty(), option[1]);
    }
    QCOMPARE(Control<QLabel>(form, "Label2")->text(), QStringLiteral("107"));
    QCOMPARE(Control<QLabel>(form, "Label4")->text(), QStringLiteral("555"));
    QVERIFY(Control<QLabel>(form, "Label4")->isHidden());
    QVERIFY(Control<QLabel>(form, "Label5")->isHidden());
    QVERIFY(!Control<QPushButton>(form, "BtnSendPush")->isEnabled());
    QVERIFY(Control<QPushButton>(form, "BtnResetFields")->isEnabled());
    QVERIFY(Control<QPushButton>(form, "Button1")->isEnabled());
}

// What the checks above cannot see of a reset window: nothing to undo or redo, and the fields'
// limits as the window began.
inline void VerifyNothingLeftOver(const ResettableWindow& window)
{
    const auto* memo = Control<NotificationMemo>(window.form, "MemoNotificationText");
    QVERIFY(!memo->document()->isUndoAvailable());
    QVERIFY(!memo->document()->isRedoAvailable());
    for (const QLineEdit* field : window.form.findChildren<QLineEdit*>()) {
        QVERIFY2(!field->isUndoAvailable(), qPrintable(field->objectName()));
        QVERIFY2(!field->isRedoAvailable(), qPrintable(field->objectName()));
    }
    QCOMPARE(FieldLimits(window.form), window.startFieldLimits);
}

// The window of the running test function, shared by its rows. The test calls Init() from its
// init(), Cleanup() from its cleanup() and Close() from its cleanupTestCase().
template <typename Window = ResettableWindow> class SharedWindow
{
public:
    // A window left by another test function goes.
    void Init()
    {
        if (function_ != QTest::currentTestFunction()) {
            window_.reset();
        }
    }

    // The window for this row, shown and active, with these credentials: the previous row's,
    // reset and checked, or a new one. Null when it did not come up or a reset left something
    // behind; the test has failed then.
    Window* ForThisRow(const QByteArray& credentials = WorkingCredentials)
    {
        if (window_ && QTest::currentDataTag() && function_ == QTest::currentTestFunction() &&
            credentials_ == credentials) {
            window_->Reset();
            VerifyBackAtStart();
        } else {
            window_.reset();
            window_ = std::make_unique<Window>(credentials);
            function_ = QTest::currentTestFunction();
            credentials_ = credentials;
            VerifyActive();
        }
        return QTest::currentTestFailed() ? nullptr : window_.get();
    }

    // A window is kept for the next row only: a failed row may leave what a reset would not
    // clear.
    void Cleanup()
    {
        if (!QTest::currentDataTag() || QTest::currentTestFailed()) {
            window_.reset();
        }
    }

    void Close() { window_.reset(); }

    // The window of the running row, once ForThisRow() has given it.
    Window& operator*() const { return *window_; }

private:
    void VerifyActive() { QVERIFY(QTest::qWaitForWindowActive(&window_->form)); }
    void VerifyBackAtStart()
    {
        VerifyActive();
        if (!QTest::currentTestFailed()) {
            VerifyStartingState(window_->form);
        }
        if (!QTest::currentTestFailed()) {
            VerifyNothingLeftOver(*window_);
        }
    }

    std::unique_ptr<Window> window_;
    QByteArray function_; // the test function whose rows share it
    QByteArray credentials_;
};

} // namespace tellwisp::testing
