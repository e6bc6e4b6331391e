#pragma once

// The main window's controls with nothing behind them: the same kinds of widgets at the same
// places, with the same fonts and colours, and no icon, handlers, validators, credentials or
// curl look-up. What the toolkit needs, at least, to show this window.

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
