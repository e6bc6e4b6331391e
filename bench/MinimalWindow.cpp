// The main window's controls with nothing behind them (see MinimalControls.h): the toolkit's
// floor for showing the window.

#include "MinimalControls.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    tellwisp::bench::CreateMinimalControls(window, QStringLiteral("Minimal"));
    window.show();
    return QApplication::exec();
}
