#include <QTest>
class ContactLinksTest : public QObject { Q_OBJECT };
QTEST_MAIN(ContactLinksTest)
#include "ContactLinksTest.moc"
