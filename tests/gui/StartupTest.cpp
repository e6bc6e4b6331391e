#include <QTest>
class StartupTest : public QObject { Q_OBJECT };
QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
