#include <QTest>
class ProfileFileTest : public QObject { Q_OBJECT };
QTEST_MAIN(ProfileFileTest)
#include "ProfileFileTest.moc"
