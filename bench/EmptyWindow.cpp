// An empty window of the main window's size: what any Qt Widgets window costs on this machine.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.setFixedSize(584, 354);
    window.show();
    return QApplication::exec();
}
