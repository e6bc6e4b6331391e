// The window in the design's font on Windows: with "Tahoma" on the system the window is drawn
// in it at 11 pixels, the link at 9, the design's bold controls bold, in a client area of 584
// by 354. Without it the window keeps the desktop's font (WindowLayoutTest shows the layout
// scaling with that font). The offscreen platform rasterises Tahoma a little wider than
// Windows does, so the controls' places are measured on the real platform, in screenshots
// (tests/windows/design_window.sh).
//
// The tests run on the offscreen platform, whose fonts are a folder's files rather than the
// system's: TELLWISP_DESIGN_FONTS names the folder that holds tahoma.ttf and tahomabd.ttf
// (Wine's own, which scripts/test-windows.sh gives), by default the system's font folder.

#include "composer/Main.h"
#include "platform/WindowsApi.h"
#include "support/ComposerFixture.h"
#include "support/SharedWindow.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {

const QString Tahoma = QStringLiteral("Tahoma");
const QByteArray DesignCredentials = "[Tellwisp Keys]\nAppID=4f1c-92ab-7d3e\nSecret=s3cr3t\n";

QString DesignFontFolder()
{
    const QString folder = qEnvironmentVariable("TELLWISP_DESIGN_FONTS");
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::FontsLocation)
                            : folder;
}

// The system's message font at another height for as long as this lives, as Settings >
// Accessibility > Text size makes it; for this session alone (not saved), so that a failing test
// leaves no larger text behind. The whole system sees it: the test runs alone.
class MessageFontHeight
{
public:
    explicit MessageFontHeight(LONG height)
    {
        saved_.cbSize = sizeof(saved_);
        set_ = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, saved_.cbSize, &saved_, 0);
        NONCLIENTMETRICSW larger = saved_;
        larger.lfMessageFont.lfHeight = height;
        set_ = set_ && SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, larger.cbSize, &larger, 0);
    }
    ~MessageFontHeight()
    {
        if (set_) {
            SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, saved_.cbSize, &saved_, 0);
        }
    }
    MessageFontHeight(const MessageFontHeight&) = delete;
    MessageFontHeight& operator=(const MessageFontHeight&) = delete;

    bool IsSet() const { return set_; }

private:
    NONCLIENTMETRICSW saved_{};
    bool set_ = false;
};

} // namespace

class DesignFontTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();
    void desktopFontWithoutTahoma();
    void designClientArea();
    void designFonts_data();
    void designFonts();
    void largerTextSize_data();
    void largerTextSize();

private:
    // Gives the application Tahoma, as on a system that has it, unless it has it already;
    // tells which font is missing.
    QString UseTahoma();

    bool tahomaInUse_ = false;
    // The window with Tahoma on the system, its App ID and secret filled in.
    SharedWindow<> window_;
};

void DesignFontTest::init()
{
    window_.Init();
}

void DesignFontTest::cleanup()
{
    window_.Cleanup();
}

void DesignFontTest::cleanupTestCase()
{
    window_.Close();
}

void DesignFontTest::desktopFontWithoutTahoma()
{
    if (QFontDatabase::hasFamily(Tahoma)) {
        QSKIP("Tahoma is among the platform's own fonts here");
    }
    ComposerWindow window;
    TFormMain& form = window.form;
    QCOMPARE(form.font(), QApplication::font());
    QCOMPARE(Control<QPushButton>(form, "BtnSendPush")->font().family(),
             QApplication::font().family());
}

QString DesignFontTest::UseTahoma()
{
    if (tahomaInUse_) {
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
    tahomaInUse_ = true;
    return QString();
}

void DesignFontTest::designClientArea()
{
    if (const QString missing = UseTahoma(); !missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
    const ResettableWindow* shown = window_.ForThisRow(DesignCredentials);
    if (!shown) {
        return; // ForThisRow() has told why
    }
    QCOMPARE(shown->form.size(), QSize(584, 354));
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
    if (const QString missing = UseTahoma(); !missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
    ResettableWindow* shown = window_.ForThisRow(DesignCredentials);
    if (!shown) {
        return; // ForThisRow() has told why
    }

    QWidget* widget = control == shown->form.objectName()
                          ? &shown->form
                          : shown->form.findChild<QWidget*>(control);
    QVERIFY(widget);
    // What the control is drawn with, not only what it asks for.
    QFont font = widget->font();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        // The memo keeps a plain font for screen readers and draws its text in the weight of
        // the format laid over the text.
        memo->setPlainText(QStringLiteral("Sale"));
        const auto formats = memo->document()->firstBlock().layout()->formats();
        QVERIFY(!formats.isEmpty());
        font.setWeight(QFont::Weight(formats.first().format.fontWeight()));
    }
    const QFontInfo drawn(font);
    QCOMPARE(drawn.family(), Tahoma);
    QCOMPARE(drawn.pixelSize(), pixelSize);
    QCOMPARE(drawn.bold(), bold);
}

void DesignFontTest::largerTextSize_data()
{
    QTest::addColumn<int>("messageFontHeight"); // pixels at 96 dpi, Windows' negative height
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("linkPixelSize");
    QTest::addColumn<QSize>("clientArea");

    // Wine's message font is Tahoma at 8 pt, 11 pixels: the design's, and its default.
    QTest::addRow("default") << -11 << 11 << 9 << QSize(584, 354);
    // 11 pt instead of 8: 15 / 11 of the design, every rectangle alike.
    QTest::addRow("15 pixels") << -15 << 15 << 12 << QSize(796, 483);
    QTest::addRow("twice the default") << -22 << 22 << 18 << QSize(1168, 708);
    // A smaller font than Windows ships leaves the design as it is.
    QTest::addRow("smaller than the default") << -9 << 11 << 9 << QSize(584, 354);
}

// Settings > Accessibility > Text size enlarges the system's message font: the window keeps
// Tahoma and grows with it, in the design's proportions.
void DesignFontTest::largerTextSize()
{
    QFETCH(int, messageFontHeight);
    QFETCH(int, pixelSize);
    QFETCH(int, linkPixelSize);
    QFETCH(QSize, clientArea);
    if (const QString missing = UseTahoma(); !missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
    const MessageFontHeight textSize(messageFontHeight);
    QVERIFY(textSize.IsSet());

    ComposerWindow window(DesignCredentials);
    TFormMain& form = window.form;
    QCOMPARE(QFontInfo(form.font()).family(), Tahoma);
    QCOMPARE(QFontInfo(form.font()).pixelSize(), pixelSize);
    QCOMPARE(QFontInfo(Control<QWidget>(form, "Label11")->font()).pixelSize(), linkPixelSize);
    QCOMPARE(form.size(), clientArea);
}

QTEST_MAIN(DesignFontTest)
#include "DesignFontTest.moc"
