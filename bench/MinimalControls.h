#pragma once

// The main window's controls in plain Qt, with none of the program's code behind them: the same
// kinds of widgets at the design's places, scaled by the desktop's font as the program scales
// them, with the same fonts (bold where the design is bold, the smaller link), colours and
// window-icon sizes, and no handlers, validators, credentials, curl look-up, accessibility
// interfaces, palette-dependent colours or fitting of the controls to their captions. What the
// toolkit needs, at least, to show this window.

class QPlainTextEdit;
class QPushButton;
class QString;
class QWidget;

namespace tellwisp::bench {

struct MinimalControls
{
    QPlainTextEdit* message = nullptr;
    QPushButton* sendPush = nullptr; // disabled, as in the program with no message
};

MinimalControls CreateMinimalControls(QWidget& window, const QString& title);

} // namespace tellwisp::bench
