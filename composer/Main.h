#pragma once

// The program's one window, where the user writes a notification and sends it.
//
// The controls are the only store of the notification being composed: every handler reads and
// writes control state directly. Handlers are named after their control and event
// (BtnSendPushClick, CBLongTextClick) and run one at a time on the UI thread. What is not about
// controls lives elsewhere and is called from here: the start-up questions and the credentials
// file (app/), the request format and the hand-over to curl (push/), the contact links
// (contact/). Everything that reaches outside the program goes through the Platform given to
// the constructor.
//
// The window's rules:
// - a field is visible exactly while its check box is checked, and a hidden field is empty;
// - "Long Text" and "Picture In Notification" are never checked together: while one is
//   checked, the other is unchecked and disabled;
// - the long-text counter shows exactly while "Long Text" is checked;
// - "Send Push" is enabled exactly while the notification text is not empty;
// - the counters show how many code units are left (a line break counts two).

#include "credentials/Credentials.h"
#include "push/PushRequest.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tellwisp {

class CounterLabel;
class LinkLabel;
class NotificationMemo;
class Platform;

// Lengths in UTF-16 code units; a line break in the message counts two.
inline constexpr int MessageMaxLength = 107;
inline constexpr int LongTextMaxLength = 555;
inline constexpr int CustomTitleMaxLength = 60;

class TFormMain : public QWidget
{
    Q_OBJECT
public:
    // Creates the window and runs its create handler, the start-up sequence. When that asks
    // the platform to terminate, the window must not be shown.
    explicit TFormMain(Platform& platform, QWidget* parent = nullptr);

    // Completes the checked URL fields in place and builds the request from the fields and the
    // credentials.
    PushRequest BuildPushRequest();

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void LayOutControls();
    void ColourTexts();
    void DescribeCredentials();
    void ConnectHandlers();

    void FormCreate();
    void MemoNotificationTextChange();
    void EditLongTextChange();
    void CBOwnIconClick();
    void CBCustomNotificationTitleClick();
    void CBOpenURLClick();
    void CBPictureInNotificationClick();
    void CBLongTextClick();
    void BtnResetFieldsClick();
    void BtnSendPushClick();
    void Button1Click();
    void Label11MouseEnter();
    void Label11Click();

    // The rule of the options that exclude nothing: an empty field appears when checked and
    // goes away, emptied, when unchecked.
    void ApplyOptionRule(QCheckBox* option, QLineEdit* field);
    void CompleteUrl(QCheckBox* option, QLineEdit* field);
    void EmptyLongText();

    Platform& platform_;
    Credentials credentials_;

    QLabel* Label1 = nullptr;
    CounterLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    NotificationMemo* MemoNotificationText = nullptr;
    CounterLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* CBLongText = nullptr;
    QLineEdit* EditLongText = nullptr;
    QCheckBox* CBOpenURL = nullptr;
    QLineEdit* EditOpenURL = nullptr;
    QCheckBox* CBOwnIcon = nullptr;
    QLineEdit* EditOwnIcon = nullptr;
    QCheckBox* CBCustomNotificationTitle = nullptr;
    QLineEdit* EditCustomNotificationTitle = nullptr;
    QCheckBox* CBPictureInNotification = nullptr;
    QLineEdit* EditPictureInNotification = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label10 = nullptr;
    LinkLabel* Label11 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnResetFields = nullptr;
    QPushButton* BtnSendPush = nullptr;
};

} // namespace tellwisp
