// The window's controls: their captions, hints, fonts, colours, places, tab order and what
// they tell assistive technologies.

#include "app/ProgramIcon.h"
#include "app/ProgramInfo.h"
#include "composer/CaptionLabel.h"
#include "composer/ControlPlacement.h"
#include "composer/CounterLabel.h"
#include "composer/DanglingSurrogateRemover.h"
#include "composer/DesignRectangles.h"
#include "composer/FrameRepainter.h"
#include "composer/Main.h"
#include "composer/NotificationMemo.h"
#include "composer/OptionCheckBox.h"
#include "composer/OptionField.h"
#include "composer/ReadableColor.h"
#include "composer/ScreenOnlyBoldHighlighter.h"
#include "composer/WindowFont.h"
#include "contact/ContactLinks.h"
#include "contact/LinkLabel.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <limits>
#include <tuple>
#include <utility>

namespace tellwisp {

namespace {

// The design's colours of the message and the link, kept where they read well.
const QColor MessageColor(0x00, 0x80, 0x00);
const QColor LinkColor(0x00, 0x00, 0xFF);

QLineEdit* CreateOptionField(QWidget* parent, const char* name, const QString& option,
                             const QString& hint)
{
    auto* field = new OptionField(parent);
    field->setObjectName(QLatin1String(name));
    field->setToolTip(hint);
    field->setAccessibleName(option);
    field->setAccessibleDescription(hint);
    field->setValidator(new DanglingSurrogateRemover(field));
    // No limit of the edit's own (32,767 by default): a field without a limit of the program's
    // takes a URL of any length, such as a data: URL. The limited fields set theirs after this.
    field->setMaxLength(std::numeric_limits<int>::max());
    field->hide();
    return field;
}

QCheckBox* CreateOption(QWidget* parent, const char* name, const QString& caption)
{
    auto* option = new OptionCheckBox(caption, parent);
    option->setObjectName(QLatin1String(name));
    return option;
}

QLabel* CreateLabel(QWidget* parent, const char* name, const QString& caption, bool bold = false)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        label->setFont(ScaledFont(parent->font(), 1, true));
    }
    return label;
}

// A caption that a control's accessible name says already: screen readers leave it out.
QLabel* CreateCaption(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new CaptionLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

CounterLabel* CreateCounter(QWidget* parent, const char* name, int maxLength,
                            const QString& countedText)
{
    auto* counter = new CounterLabel(countedText, parent);
    counter->setObjectName(QLatin1String(name));
    counter->setText(QString::number(maxLength));
    counter->setFont(ScaledFont(parent->font(), 1, true));
    return counter;
}

QPushButton* CreateButton(QWidget* parent, const char* name, const QString& caption,
                          bool bold = false)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    if (bold) {
        button->setFont(ScaledFont(parent->font(), 1, true));
    }
    return button;
}

// Sets a text colour for the active and inactive states, leaving the disabled one to the palette.
void SetTextColour(QWidget* control, QPalette::ColorRole text, QPalette::ColorRole background,
                   const QColor& designed)
{
    QPalette palette = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, text, ReadableColor(designed, palette.color(group, background)));
    }
    control->setPalette(palette);
}

// Makes Return and Enter press a focused button, as Space does. Not QPushButton::setAutoDefault:
// a focused auto-default button is drawn as the default one, which the design has none of.
class ButtonKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                static_cast<QPushButton*>(watched)->animateClick();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TFormMain::CreateControls()
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QLatin1String(ApplicationTitle));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    UseDesignFont(*this); // before the controls, which take their fonts from the window's

    Label1 = CreateCaption(this, "Label1", QStringLiteral("Notification Text:"));
    Label2 = CreateCounter(this, "Label2", MessageMaxLength, QStringLiteral("Notification text"));
    Label3 = CreateCaption(this, "Label3", QStringLiteral("characters left"));

    MemoNotificationText = new NotificationMemo(this);
    MemoNotificationText->setObjectName(QStringLiteral("MemoNotificationText"));
    MemoNotificationText->SetSentLengthLimit(MessageMaxLength);
    // Bold on the screen, plain in the characters' formats that screen readers read.
    MemoNotificationText->setFont(ScaledFont(font(), 1));
    new ScreenOnlyBoldHighlighter(MemoNotificationText->document());
    MemoNotificationText->setFrameStyle(QFrame::Box | QFrame::Plain);
    new FrameRepainter(MemoNotificationText);
    MemoNotificationText->setAccessibleName(QStringLiteral("Notification text"));
    MemoNotificationText->setAccessibleDescription(QStringLiteral("Enter notification text"));
    // Screen readers say the memo's count with it.
    Label2->SetCountedField(MemoNotificationText);

    Label4 = CreateCounter(this, "Label4", LongTextMaxLength, QStringLiteral("Long text"));
    Label5 = CreateCaption(this, "Label5", QStringLiteral("characters left"));

    CBLongText = CreateOption(this, "CBLongText", QStringLiteral("Long Text"));
    EditLongText = CreateOptionField(this, "EditLongText", CBLongText->text(),
                                     QStringLiteral("Enter long text for notification"));
    EditLongText->setMaxLength(LongTextMaxLength);
    CBOpenURL = CreateOption(this, "CBOpenURL", QStringLiteral("Open URL"));
    EditOpenURL = CreateOptionField(this, "EditOpenURL", CBOpenURL->text(),
                                    QStringLiteral("Enter URL to be opened"));
    CBOwnIcon = CreateOption(this, "CBOwnIcon", QStringLiteral("Own Icon"));
    EditOwnIcon = CreateOptionField(this, "EditOwnIcon", CBOwnIcon->text(),
                                    QStringLiteral("Enter your own icon URL"));
    CBCustomNotificationTitle = CreateOption(this, "CBCustomNotificationTitle",
                                             QStringLiteral("Custom Notification Title"));
    EditCustomNotificationTitle =
        CreateOptionField(this, "EditCustomNotificationTitle", CBCustomNotificationTitle->text(),
                          QStringLiteral("Enter your own notification title"));
    EditCustomNotificationTitle->setMaxLength(CustomTitleMaxLength);
    CBPictureInNotification =
        CreateOption(this, "CBPictureInNotification", QStringLiteral("Picture In Notification"));
    EditPictureInNotification =
        CreateOptionField(this, "EditPictureInNotification", CBPictureInNotification->text(),
                          QStringLiteral("Enter URL of picture"));

    Label7 = CreateCaption(this, "Label7", QStringLiteral("Tellwisp AppID:"));
    Label8 = CreateCaption(this, "Label8", QStringLiteral("Tellwisp Secret:"));
    Label9 = CreateLabel(this, "Label9", QString(), true);
    Label10 = CreateLabel(this, "Label10", QString(), true);

    Label11 = new LinkLabel(QLatin1String(WebSiteCaption), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setFont(ScaledFont(font(), DesignLinkPixelSize / DesignTextPixelSize));
    Label11->setAccessibleDescription(QStringLiteral("Opens the web site ") +
                                      QLatin1String(WebSiteUrl));

    Button1 = CreateButton(this, "Button1", QStringLiteral("E-mail"));
    BtnResetFields = CreateButton(this, "BtnResetFields", QStringLiteral("Reset Fields"));
    BtnSendPush = CreateButton(this, "BtnSendPush", QStringLiteral("Send Push"), true);
    auto* buttonKeys = new ButtonKeys(this);
    for (QPushButton* button : {Button1, BtnResetFields, BtnSendPush}) {
        button->installEventFilter(buttonKeys);
    }

    // The link comes last, after every control of the design's order.
    QWidget* tabOrder[] = {MemoNotificationText,
                           CBLongText,
                           EditLongText,
                           CBOpenURL,
                           EditOpenURL,
                           CBOwnIcon,
                           EditOwnIcon,
                           CBCustomNotificationTitle,
                           EditCustomNotificationTitle,
                           CBPictureInNotification,
                           EditPictureInNotification,
                           BtnResetFields,
                           BtnSendPush,
                           Button1,
                           Label11};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    ColourTexts();
    LayOutControls();

    // In the middle of the desktop; the window manager may still place it as it likes.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFormMain::LayOutControls()
{
    // The design's rectangles (DesignRectangles.h), at the scale of the desktop's font.
    const DesignScale scale(PixelSize(font(), logicalDpiY()));
    const auto designed = [&scale](const DesignRect& rect) {
        return scale.Rect(rect.left, rect.top, rect.width, rect.height);
    };

    // The option rows: a check box may grow into the free space before its field; where a
    // caption needs more, every field moves right and the window grows with them.
    struct OptionRow
    {
        QCheckBox* option;
        QLineEdit* field;
        DesignRect optionDesign;
        DesignRect fieldDesign;
    };
    const OptionRow options[] = {
        {CBLongText, EditLongText, design::CBLongText, design::EditLongText},
        {CBOpenURL, EditOpenURL, design::CBOpenURL, design::EditOpenURL},
        {CBOwnIcon, EditOwnIcon, design::CBOwnIcon, design::EditOwnIcon},
        {CBCustomNotificationTitle, EditCustomNotificationTitle, design::CBCustomNotificationTitle,
         design::EditCustomNotificationTitle},
        {CBPictureInNotification, EditPictureInNotification, design::CBPictureInNotification,
         design::EditPictureInNotification}};
    int fieldLeft = 0;
    int fieldWidth = 0;
    for (const OptionRow& row : options) {
        Place(row.option, designed(row.optionDesign));
        fieldLeft = qMax(qMax(fieldLeft, scale(row.fieldDesign.left)),
                         row.option->geometry().right() + 1 + scale(design::Gap));
        fieldWidth = qMax(fieldWidth, scale(row.fieldDesign.width));
    }
    // Right edge of the memo, the fields, the counters and the buttons.
    const int right = qMax(scale(design::MemoNotificationText.End()), fieldLeft + fieldWidth);
    for (const OptionRow& row : options) {
        const QRect place = designed(row.fieldDesign);
        Place(row.field, QRect(fieldLeft, place.top(), right - fieldLeft, place.height()));
    }

    Place(Label1, designed(design::Label1));
    const QRect memo = designed(design::MemoNotificationText);
    MemoNotificationText->setGeometry(memo.left(), memo.top(), right - memo.left(), memo.height());
    // The counters keep their right edge at the memo's and grow to the left.
    for (const auto& [counter, caption, counterDesign, captionDesign] :
         {std::tuple<QLabel*, QLabel*, DesignRect, DesignRect>{Label2, Label3, design::Label2,
                                                               design::Label3},
          {Label4, Label5, design::Label4, design::Label5}}) {
        const QRect row = designed(captionDesign);
        const int captionWidth = scale(captionDesign.width);
        PlaceRightAligned(caption,
                          QRect(right - captionWidth, row.top(), captionWidth, row.height()));
        const int counterRight = caption->x() - scale(design::Gap);
        const int counterWidth = scale(counterDesign.width);
        PlaceRightAligned(
            counter, QRect(counterRight - counterWidth, row.top(), counterWidth, row.height()));
    }

    Place(Label7, designed(design::Label7));
    Place(Label8, designed(design::Label8));
    // The values stand just right of the longer caption.
    const int valueLeft = qMax(scale(design::Label9.left),
                               qMax(Label7->geometry().right(), Label8->geometry().right()) + 1 +
                                   scale(design::ValueGap));
    Label9->move(valueLeft, scale(design::Label9.top));
    Label10->move(valueLeft, scale(design::Label10.top));

    Place(Label11, designed(design::Label11));

    // The buttons keep the design's order and gaps from the right edge leftwards; each is as
    // wide as the design's (the three are alike) or its caption needs.
    const QRect designButton = designed(design::BtnSendPush);
    int buttonRight = right;
    for (QPushButton* button : {BtnSendPush, BtnResetFields, Button1}) {
        PlaceRightAligned(button, QRect(buttonRight - designButton.width(), designButton.top(),
                                        designButton.width(), designButton.height()));
        buttonRight = button->x() - scale(design::Gap);
    }

    // Fixed size: no maximizing, no resizing by the user.
    setFixedSize(scale(design::FormMain.width) + right - scale(design::MemoNotificationText.End()),
                 scale(design::FormMain.height));
}

void TFormMain::ColourTexts()
{
    SetTextColour(MemoNotificationText, QPalette::Text, QPalette::Base, MessageColor);
    SetTextColour(Label11, QPalette::WindowText, QPalette::Window, LinkColor);
}

void TFormMain::changeEvent(QEvent* event)
{
    // A new desktop palette may turn the designed colours unreadable. The window hears of it
    // before its controls take the new palette, so they are coloured once they have.
    if (event->type() == QEvent::PaletteChange) {
        QMetaObject::invokeMethod(this, &TFormMain::ColourTexts, Qt::QueuedConnection);
    }
    // The window has one size and is never maximized. Qt's own title bars on Wayland offer to
    // maximize every window, whatever its flags say, and a compositor may grant it. By then the
    // maximized state is agreed, and the next frame must fill the screen: Qt 6.4 draws one of
    // the window's own size, which ends the connection and with it the program; Qt 6.8 fills
    // the screen. Shown anew, in its one size, the window starts from the normal state again.
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        hide();
        setWindowState(windowState() & ~Qt::WindowMaximized);
        resize(minimumSize());
        show();
    }
    QWidget::changeEvent(event);
}

void TFormMain::DescribeCredentials()
{
    // What a screen reader says for the values; it never hears the secret.
    Label9->setAccessibleName(credentials_.appId.isEmpty()
                                  ? QStringLiteral("App ID not set")
                                  : QStringLiteral("App ID ") + credentials_.appId);
    Label10->setAccessibleName(credentials_.secret.isEmpty() ? QStringLiteral("Secret not set")
                                                             : QStringLiteral("Secret set"));
}

void TFormMain::ConnectHandlers()
{
    connect(MemoNotificationText, &QPlainTextEdit::textChanged, this,
            &TFormMain::MemoNotificationTextChange);
    connect(EditLongText, &QLineEdit::textChanged, this, &TFormMain::EditLongTextChange);
    connect(MemoNotificationText, &NotificationMemo::InputRefused, Label2,
            &CounterLabel::AnnounceCount);
    connect(EditLongText, &QLineEdit::inputRejected, Label4, &CounterLabel::AnnounceCount);
    // toggled, unlike clicked, comes with every change of the checked state, also when a
    // handler sets it, and never when the state stays.
    connect(CBOwnIcon, &QCheckBox::toggled, this, &TFormMain::CBOwnIconClick);
    connect(CBCustomNotificationTitle, &QCheckBox::toggled, this,
            &TFormMain::CBCustomNotificationTitleClick);
    connect(CBOpenURL, &QCheckBox::toggled, this, &TFormMain::CBOpenURLClick);
    connect(CBPictureInNotification, &QCheckBox::toggled, this,
            &TFormMain::CBPictureInNotificationClick);
    connect(CBLongText, &QCheckBox::toggled, this, &TFormMain::CBLongTextClick);
    connect(BtnResetFields, &QPushButton::clicked, this, &TFormMain::BtnResetFieldsClick);
    connect(BtnSendPush, &QPushButton::clicked, this, &TFormMain::BtnSendPushClick);
    connect(Button1, &QPushButton::clicked, this, &TFormMain::Button1Click);
    connect(Label11, &LinkLabel::MouseEntered, this, &TFormMain::Label11MouseEnter);
    connect(Label11, &LinkLabel::clicked, this, &TFormMain::Label11Click);
}

} // namespace tellwisp
