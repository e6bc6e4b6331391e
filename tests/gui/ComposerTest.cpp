#include <QTest>
class ComposerTest : public QObject { Q_OBJECT };
QTEST_MAIN(ComposerTest)
#include "ComposerTest.moc"
