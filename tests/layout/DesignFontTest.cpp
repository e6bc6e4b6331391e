// The window in the design's font on Windows: with "Tahoma" on the system the window is drawn
// in it at 11 pixels, the link at 9, the design's bold controls bold, and every control sits at
// its designed rectangle in a client area of 584 by 354. Without it the window keeps the
// desktop's font (WindowLayoutTest shows the layout scaling with that font).
//
// The tests run on the offscreen platform, whose fonts are a folder's files rather than the
// system's: TELLWISP_DESIGN_FONTS names the folder that holds tahoma.ttf and tahomabd.ttf
// (Wine's own, which scripts/test-windows.sh gives), by default the system's font folder.

#include "composer/Main.h"
#include "contact/LinkLabel.h"
#include "support/ComposerFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {

const QString Tahoma = QStringLiteral("Tahoma");

QString DesignFontFolder()
{
    const QString folder = qEnvironmentVariable("TELLWISP_DESIGN_FONTS");
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::FontsLocation)
                            : folder;
}

} // namespace

class DesignFontTest : public QObject
{
    Q_OBJECT

private slots:
    void desktopFontWithoutTahoma();
    void designRectangles_data();
    void designRectangles();
    void designFonts_data();
    void designFonts();

private:
    // Starts the window as it is with Tahoma on the system, its App ID and secret filled in,
    // unless it runs already; tells which font is missing.
    QString StartWithTahoma();

    RecordingPlatform platform_;
    std::unique_ptr<TFormMain> form_;
};

void DesignFontTest::desktopFontWithoutTahoma()
{
    if (QFontDatabase::hasFamily(Tahoma)) {
        QSKIP("Tahoma is among the platform's own fonts here");
    }
    RecordingPlatform platform;
    SetUpWorkingPlatform(platform);
    TFormMain form(platform);
    QCOMPARE(form.font(), QApplication::font());
    QCOMPARE(Control<QPushButton>(form, "BtnSendPush")->font().family(),
             QApplication::font().family());
}

QString DesignFontTest::StartWithTahoma()
{
    if (form_) {
        return QString();
    }
    const QDir folder(DesignFontFolder());
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
        if (QFontDatabase::addApplicationFont(folder.filePath(QLatin1String(file))) < 0) {
            return QStringLiteral("no %1 in %2 (set TELLWISP_DESIGN_FONTS)")
                .arg(QLatin1String(file), folder.path());
        }
    }
    // The desktop's own font larger than the design's, as Windows 10's Segoe UI 9 pt: the
    // window keeps to the design.
    QFont desktopFont = QApplication::font();
    desktopFont.setPixelSize(12);
    QApplication::setFont(desktopFont);
    SetUpWorkingPlatform(platform_, "[Tellwisp Keys]\nAppID=4f1c-92ab-7d3e\nSecret=s3cr3t\n");
    form_ = std::make_unique<TFormMain>(platform_);
    platform_.Run(*form_);
    return QString();
}

void DesignFontTest::designRectangles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("rect"); // an empty size: as large as its text

    const auto row = [](const char* name, int left, int top, int width, int height) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(left, top, width, height);
    };
    row("FormMain", 0, 0, 584, 354); // the client area
    row("Label1", 16, 8, 83, 13);
    row("Label2", 469, 13, 21, 13);
    row("Label3", 496, 13, 70, 13);
    row("MemoNotificationText", 16, 27, 550, 38);
    row("Label4", 469, 85, 21, 13);
    row("Label5", 496, 85, 70, 13);
    row("CBLongText", 16, 102, 137, 17);
    row("EditLongText", 176, 100, 390, 21);
    row("CBOpenURL", 16, 137, 137, 17);
    row("EditOpenURL", 176, 135, 390, 21);
    row("CBOwnIcon", 16, 172, 137, 17);
    row("EditOwnIcon", 176, 170, 390, 21);
    row("CBCustomNotificationTitle", 16, 207, 137, 17);
    row("EditCustomNotificationTitle", 176, 205, 390, 21);
    row("CBPictureInNotification", 16, 242, 137, 17);
    row("EditPictureInNotification", 176, 240, 390, 21);
    row("Label7", 16, 278, 81, 13);
    row("Label9", 103, 278, 0, 0);
    row("Label8", 16, 297, 82, 13);
    row("Label10", 103, 297, 0, 0);
    row("Label11", 16, 323, 86, 11);
    row("Button1", 329, 316, 75, 25);
    row("BtnResetFields", 410, 316, 75, 25);
    row("BtnSendPush", 491, 316, 75, 25);
}

void DesignFontTest::designRectangles()
{
    QFETCH(QString, control);
    QFETCH(QRect, rect);
    if (const QString missing = StartWithTahoma(); !missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));

    const QWidget* widget =
        control == form_->objectName() ? form_.get() : form_->findChild<QWidget*>(control);
    QVERIFY(widget);
    if (widget == form_.get()) {
        QCOMPARE(widget->size(), rect.size());
    } else if (qobject_cast<const QCheckBox*>(widget)) {
        // Qt's check box asks a few pixels beyond its caption, room for its focus frame; they
        // stay empty before the field, which keeps its place.
        QCOMPARE(widget->pos(), rect.topLeft());
        QCOMPARE(widget->height(), rect.height());
        QVERIFY2(widget->width() >= rect.width() && widget->width() <= rect.width() + 8,
                 qPrintable(QString::number(widget->width())));
    } else if (rect.isEmpty()) {
        QCOMPARE(widget->pos(), rect.topLeft());
        QCOMPARE(widget->size(), widget->sizeHint());
    } else {
        QCOMPARE(widget->geometry(), rect);
    }
}

void DesignFontTest::designFonts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    const auto row = [](const char* name, int pixelSize, bool bold) {
        QTest::newRow(name) << QString::fromLatin1(name) << pixelSize << bold;
    };
    row("FormMain", 11, false);
    row("Label1", 11, false);
    row("Label2", 11, true);
    row("Label3", 11, false);
    row("MemoNotificationText", 11, true);
    row("Label4", 11, true);
    row("CBLongText", 11, false);
    row("EditLongText", 11, false);
    row("Label7", 11, false);
    row("Label9", 11, true);
    row("Label10", 11, true);
    row("Label11", 9, false);
    row("Button1", 11, false);
    row("BtnResetFields", 11, false);
    row("BtnSendPush", 11, true);
}

void DesignFontTest::designFonts()
{
    QFETCH(QString, control);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    if (const QString missing = StartWithTahoma(); !missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));

    const QWidget* widget =
        control == form_->objectName() ? form_.get() : form_->findChild<QWidget*>(control);
    QVERIFY(widget);
    // What the control is drawn with, not only what it asks for.
    const QFontInfo drawn(widget->font());
    QCOMPARE(drawn.family(), Tahoma);
    QCOMPARE(drawn.pixelSize(), pixelSize);
    QCOMPARE(drawn.bold(), bold);
}

QTEST_MAIN(DesignFontTest)
#include "DesignFontTest.moc"
