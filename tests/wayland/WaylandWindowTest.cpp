// The window on a Wayland compositor (window_state.sh runs this on Weston), where Qt draws the
// title bar itself.

#include "support/ComposerFixture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QWindow>
#include <QtTest>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {

// The states a window is told of, in order.
class StateChanges : public QObject
{
public:
    explicit StateChanges(QWidget& window) { window.installEventFilter(this); }
    QList<Qt::WindowStates> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            seen.append(static_cast<QWidget*>(watched)->windowState());
        }
        return QObject::eventFilter(watched, event);
    }
};

// The size of the window titled so as the compositor shows it, title bar included, from its own
// account of what it shows (Weston's scene graph); empty while it shows no such window.
QSize CompositorSize(const QString& title)
{
    QProcess debug;
    debug.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
    if (!debug.waitForFinished(10000)) {
        debug.kill();
        debug.waitForFinished();
        return QSize();
    }
    const QString graph = QString::fromUtf8(debug.readAllStandardOutput());
    // "top-level window 'TITLE' of APP-ID, ...):" and on the next line
    // "position: (LEFT, TOP) -> (RIGHT, BOTTOM)", in whole or decimal numbers
    const QString number = QStringLiteral("(-?[0-9.]+)");
    const QRegularExpressionMatch place =
        QRegularExpression(QStringLiteral("top-level window '%1'[^\\n]*\\n\\s*position: "
                                          "\\(%2, %2\\) -> \\(%2, %2\\)")
                               .arg(QRegularExpression::escape(title), number))
            .match(graph);
    if (!place.hasMatch()) {
        return QSize();
    }
    const auto at = [&place](int i) { return qRound(place.captured(i).toDouble()); };
    return QSize(at(3) - at(1), at(4) - at(2));
}

} // namespace

class WaylandWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland")); }

    // Qt's own title bar offers to maximize every window, whatever its flags say. A compositor
    // that maximizes this one anyway gets it back as it was: not maximized, in its one size
    // (and not cut off for drawing itself at that size while maximized).
    void maximizeButtonLeavesTheWindowAsItWas()
    {
        ComposerWindow window;
        QVERIFY(window.RunUntilExposed());
        const QString title = window.form.windowTitle();
        const QSize size = window.form.size();
        QSize shown;
        QTRY_VERIFY((shown = CompositorSize(title)).isValid());
        StateChanges changes(window.form);

        // What the title bar's maximize button does.
        QWindow* handle = window.form.windowHandle();
        handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);

        // Weston grants it, and the window hears so.
        QTRY_VERIFY(changes.seen.contains(Qt::WindowMaximized));
        QTRY_COMPARE(window.form.windowState(), Qt::WindowNoState);
        QCOMPARE(handle->windowStates(), Qt::WindowNoState);
        QCOMPARE(window.form.size(), size);
        // Drawn again, it is shown again in its one size; a frame the compositor refused would
        // have ended the connection, and the program.
        window.form.repaint();
        QTRY_COMPARE(CompositorSize(title), shown);
        QTest::qWait(500);
        QCOMPARE(CompositorSize(title), shown);
        QCOMPARE(window.form.windowState(), Qt::WindowNoState);
    }
};

QTEST_MAIN(WaylandWindowTest)
#include "WaylandWindowTest.moc"
