#pragma once

// The main window as designed: its client area and each control's rectangle, in pixels at the
// design's 11-pixel text. The window scales them by its font and grows a control whose caption
// needs more room (MainControls.cpp); the benchmark's plain-Qt floor and its drivers read them
// here too, which is why this file uses no Qt.
//
// The real-window tests and the Windows screenshot check read the rectangles with
// tests/support/design_table.py, which fails on an entry it cannot read: keep each on one line
// of the form
//     inline constexpr DesignRect ObjectName{left, top, width, height};
//     inline constexpr DesignPoint ObjectName{left, top};
// named after the control's object name.

namespace tellwisp {

struct DesignRect
{
    int left;
    int top;
    int width;
    int height;

    // The first column right of the rectangle.
    constexpr int End() const { return left + width; }
};

// The top left corner of a text that is as wide as it needs.
struct DesignPoint
{
    int left;
    int top;
};

namespace design {

// The window's client area.
inline constexpr DesignRect FormMain{0, 0, 584, 354};

inline constexpr DesignRect Label1{16, 8, 83, 13};   // "Notification Text:"
inline constexpr DesignRect Label2{469, 13, 21, 13}; // the message's counter
inline constexpr DesignRect Label3{496, 13, 70, 13}; // "characters left"
inline constexpr DesignRect MemoNotificationText{16, 27, 550, 38};
inline constexpr DesignRect Label4{469, 85, 21, 13}; // the long text's counter
inline constexpr DesignRect Label5{496, 85, 70, 13}; // "characters left"

// The option rows: a check box, and the field it shows.
inline constexpr DesignRect CBLongText{16, 102, 137, 17};
inline constexpr DesignRect EditLongText{176, 100, 390, 21};
inline constexpr DesignRect CBOpenURL{16, 137, 137, 17};
inline constexpr DesignRect EditOpenURL{176, 135, 390, 21};
inline constexpr DesignRect CBOwnIcon{16, 172, 137, 17};
inline constexpr DesignRect EditOwnIcon{176, 170, 390, 21};
inline constexpr DesignRect CBCustomNotificationTitle{16, 207, 137, 17};
inline constexpr DesignRect EditCustomNotificationTitle{176, 205, 390, 21};
inline constexpr DesignRect CBPictureInNotification{16, 242, 137, 17};
inline constexpr DesignRect EditPictureInNotification{176, 240, 390, 21};

inline constexpr DesignRect Label7{16, 278, 81, 13};  // "Tellwisp AppID:"
inline constexpr DesignRect Label8{16, 297, 82, 13};  // "Tellwisp Secret:"
inline constexpr DesignPoint Label9{103, 278};        // the App ID
inline constexpr DesignPoint Label10{103, 297};       // the secret's dots
inline constexpr DesignRect Label11{16, 323, 86, 11}; // the web site's link

inline constexpr DesignRect Button1{329, 316, 75, 25}; // "E-mail"
inline constexpr DesignRect BtnResetFields{410, 316, 75, 25};
inline constexpr DesignRect BtnSendPush{491, 316, 75, 25};

// Between a counter and its caption, and between two buttons.
inline constexpr int Gap = 6;
// Between the longer of the App ID's and the secret's captions and the values.
inline constexpr int ValueGap = 5;

// What the window's layout takes for granted: the memo, the fields, the counters' captions and
// the buttons end at one right edge, which moves with the fields; a counter stands a gap left of
// its caption, in its row; the buttons are alike, a gap apart; the values stand a value gap right
// of the longer caption.
static_assert(EditLongText.End() == MemoNotificationText.End() &&
              EditOpenURL.End() == MemoNotificationText.End() &&
              EditOwnIcon.End() == MemoNotificationText.End() &&
              EditCustomNotificationTitle.End() == MemoNotificationText.End() &&
              EditPictureInNotification.End() == MemoNotificationText.End() &&
              Label3.End() == MemoNotificationText.End() &&
              Label5.End() == MemoNotificationText.End() &&
              BtnSendPush.End() == MemoNotificationText.End());
static_assert(Label2.End() + Gap == Label3.left && Label2.top == Label3.top &&
              Label2.height == Label3.height);
static_assert(Label4.End() + Gap == Label5.left && Label4.top == Label5.top &&
              Label4.height == Label5.height);
static_assert(Button1.End() + Gap == BtnResetFields.left &&
              BtnResetFields.End() + Gap == BtnSendPush.left);
static_assert(Button1.top == BtnSendPush.top && Button1.width == BtnSendPush.width &&
              Button1.height == BtnSendPush.height && BtnResetFields.top == BtnSendPush.top &&
              BtnResetFields.width == BtnSendPush.width &&
              BtnResetFields.height == BtnSendPush.height);
static_assert(Label8.End() >= Label7.End() && Label9.left == Label8.End() + ValueGap &&
              Label10.left == Label9.left && Label9.top == Label7.top && Label10.top == Label8.top);

} // namespace design

} // namespace tellwisp
