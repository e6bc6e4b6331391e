// The E-mail button and the web-site link.

#include "contact/ContactLinks.h"

#include "composer/Main.h"
#include "composer/NotificationMemo.h"
#include "support/ComposerFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace tellwisp;
using namespace tellwisp::testing;

class ContactLinksTest : public QObject
{
    Q_OBJECT

private slots:
    void emailOpensMessageWithSubject_data();
    void emailOpensMessageWithSubject();
    void linkShowsHandFromFirstEntryAndOpensSite();
};

void ContactLinksTest::emailOpensMessageWithSubject_data()
{
    QTest::addColumn<QString>("message");
    QTest::addRow("nothing composed") << QString();
    QTest::addRow("while composing") << QStringLiteral("half-written");
}

void ContactLinksTest::emailOpensMessageWithSubject()
{
    QFETCH(QString, message);

    RecordingPlatform platform;
    SetUpWorkingPlatform(platform);
    TFormMain form(platform);
    platform.Run(form);
    auto* memo = Control<NotificationMemo>(form, "MemoNotificationText");
    auto* send = Control<QPushButton>(form, "BtnSendPush");
    QTest::keyClicks(memo, message);
    const bool sendEnabled = send->isEnabled();

    QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);

    QCOMPARE(platform.openedUrls.size(), 1);
    const RecordedUrl& opened = platform.openedUrls.at(0);
    QCOMPARE(opened.url, QStringLiteral("mailto:support@tellwisp.com?subject=Tellwisp Sender 1.2 "
                                        "Application Comment"));
    // What the mail program receives once the desktop has encoded the blanks.
    const QUrl url(opened.url);
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("support@tellwisp.com"));
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("Tellwisp Sender 1.2 Application Comment"));
    // The window is not touched.
    QCOMPARE(memo->Text(), message);
    QCOMPARE(send->isEnabled(), sendEnabled);
    QVERIFY(platform.startedPrograms.isEmpty());
}

void ContactLinksTest::linkShowsHandFromFirstEntryAndOpensSite()
{
    RecordingPlatform platform;
    SetUpWorkingPlatform(platform);
    TFormMain form(platform);
    platform.Run(form);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* link = Control<QLabel>(form, "Label11");
    QCOMPARE(link->text(), QStringLiteral("www.tellwisp.com"));
    QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseMove(link);
    QTRY_COMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&form, QPoint(300, 150));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor); // never set back

    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(platform.openedUrls.size(), 1);
    QCOMPARE(platform.openedUrls.at(0).url, QStringLiteral("http://www.tellwisp.com"));
    QCOMPARE(platform.openedUrls.at(0).show, ShowCommand::Maximized);

    // A press that ends outside the label is no click.
    QTest::mousePress(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(platform.openedUrls.size(), 1);
}

QTEST_MAIN(ContactLinksTest)
#include "ContactLinksTest.moc"
