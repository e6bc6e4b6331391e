// The window's controls: their places, captions, hints, fonts and tab order.

#include "app/ProgramIcon.h"
#include "app/ProgramInfo.h"
#include "composer/ControlPlacement.h"
#include "composer/Main.h"
#include "composer/NotificationMemo.h"
#include "composer/OptionCheckBox.h"
#include "composer/WholeCharacterValidator.h"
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

namespace tellwisp {

namespace {

constexpr int ClientWidth = 584;
constexpr int ClientHeight = 354;
const QColor MessageColor(0x00, 0x80, 0x00);
const QColor LinkColor(0x00, 0x00, 0xFF);

QLineEdit* CreateOptionField(QWidget* parent, const char* name, const QString& option,
                             const QString& hint, int top)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setToolTip(hint);
    field->setAccessibleName(option);
    field->setAccessibleDescription(hint);
    field->setValidator(new WholeCharacterValidator(field));
    // No limit of the edit's own (32,767 by default): a field without a limit of the program's
    // takes a URL of any length, such as a data: URL. The limited fields set theirs after this.
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setGeometry(176, top, 390, 21);
    field->hide();
    return field;
}

QCheckBox* CreateOption(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* option = new OptionCheckBox(caption, parent);
    option->setObjectName(QLatin1String(name));
    Place(option, 16, top, 137, 17);
    return option;
}

QLabel* CreateLabel(QWidget* parent, const char* name, const QString& caption, bool bold = false)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        label->setFont(WithPixelSize(parent->font(), TextPixelSize, true));
    }
    return label;
}

QPushButton* CreateButton(QWidget* parent, const char* name, const QString& caption, int left,
                          bool bold = false)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    if (bold) {
        button->setFont(WithPixelSize(parent->font(), TextPixelSize, true));
    }
    button->setGeometry(left, 316, 75, 25);
    return button;
}

// Makes Return and Enter press a focused button, as Space does.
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
    setFixedSize(ClientWidth, ClientHeight);
    setFont(WithPixelSize(font(), TextPixelSize));

    Label1 = CreateLabel(this, "Label1", QStringLiteral("Notification Text:"));
    Place(Label1, 16, 8, 83, 13);
    Label3 = CreateLabel(this, "Label3", QStringLiteral("characters left"));
    PlaceRightAligned(Label3, RightEdge, 13, 70, 13);
    Label2 = CreateLabel(this, "Label2", QString::number(MessageMaxLength), true);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setAccessibleName(QStringLiteral("Notification text characters left"));
    PlaceRightAligned(Label2, Label3->x() - Gap, 13, 21, 13);

    MemoNotificationText = new NotificationMemo(this);
    MemoNotificationText->setObjectName(QStringLiteral("MemoNotificationText"));
    MemoNotificationText->SetMaxLength(MessageMaxLength);
    MemoNotificationText->setFont(WithPixelSize(font(), TextPixelSize, true));
    QPalette memoPalette = MemoNotificationText->palette();
    memoPalette.setColor(QPalette::Text, MessageColor);
    MemoNotificationText->setPalette(memoPalette);
    MemoNotificationText->setFrameStyle(QFrame::Box | QFrame::Plain);
    MemoNotificationText->setAccessibleName(QStringLiteral("Notification text"));
    MemoNotificationText->setAccessibleDescription(QStringLiteral("Enter notification text"));
    MemoNotificationText->setGeometry(16, 27, 550, 38);
    Label1->setBuddy(MemoNotificationText);

    Label5 = CreateLabel(this, "Label5", QStringLiteral("characters left"));
    PlaceRightAligned(Label5, RightEdge, 85, 70, 13);
    Label4 = CreateLabel(this, "Label4", QString::number(LongTextMaxLength), true);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setAccessibleName(QStringLiteral("Long text characters left"));
    PlaceRightAligned(Label4, Label5->x() - Gap, 85, 21, 13);

    CBLongText = CreateOption(this, "CBLongText", QStringLiteral("Long Text"), 102);
    EditLongText = CreateOptionField(this, "EditLongText", CBLongText->text(),
                                     QStringLiteral("Enter long text for notification"), 100);
    EditLongText->setMaxLength(LongTextMaxLength);
    CBOpenURL = CreateOption(this, "CBOpenURL", QStringLiteral("Open URL"), 137);
    EditOpenURL = CreateOptionField(this, "EditOpenURL", CBOpenURL->text(),
                                    QStringLiteral("Enter URL to be opened"), 135);
    CBOwnIcon = CreateOption(this, "CBOwnIcon", QStringLiteral("Own Icon"), 172);
    EditOwnIcon = CreateOptionField(this, "EditOwnIcon", CBOwnIcon->text(),
                                    QStringLiteral("Enter your own icon URL"), 170);
    CBCustomNotificationTitle = CreateOption(this, "CBCustomNotificationTitle",
                                             QStringLiteral("Custom Notification Title"), 207);
    EditCustomNotificationTitle =
        CreateOptionField(this, "EditCustomNotificationTitle", CBCustomNotificationTitle->text(),
                          QStringLiteral("Enter your own notification title"), 205);
    EditCustomNotificationTitle->setMaxLength(CustomTitleMaxLength);
    CBPictureInNotification = CreateOption(this, "CBPictureInNotification",
                                           QStringLiteral("Picture In Notification"), 242);
    EditPictureInNotification =
        CreateOptionField(this, "EditPictureInNotification", CBPictureInNotification->text(),
                          QStringLiteral("Enter URL of picture"), 240);

    Label7 = CreateLabel(this, "Label7", QStringLiteral("Tellwisp AppID:"));
    Place(Label7, 16, 278, 81, 13);
    Label8 = CreateLabel(this, "Label8", QStringLiteral("Tellwisp Secret:"));
    Place(Label8, 16, 297, 82, 13);
    // The values stand just right of the longer caption.
    const int valueLeft =
        qMax(103, qMax(Label7->geometry().right(), Label8->geometry().right()) + Gap);
    Label9 = CreateLabel(this, "Label9", QString(), true);
    Label9->setAccessibleName(QStringLiteral("App ID"));
    Label9->move(valueLeft, 278);
    Label10 = CreateLabel(this, "Label10", QString(), true);
    Label10->setAccessibleName(QStringLiteral("Secret"));
    Label10->move(valueLeft, 297);

    Label11 = new LinkLabel(QLatin1String(WebSiteCaption), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setTextFormat(Qt::PlainText);
    Label11->setFont(WithPixelSize(font(), LinkPixelSize));
    QPalette linkPalette = Label11->palette();
    linkPalette.setColor(QPalette::WindowText, LinkColor);
    Label11->setPalette(linkPalette);
    Label11->setAccessibleName(QStringLiteral("Web site"));
    Place(Label11, 16, 323, 86, 11);

    Button1 = CreateButton(this, "Button1", QStringLiteral("E-mail"), 329);
    BtnResetFields = CreateButton(this, "BtnResetFields", QStringLiteral("Reset Fields"), 410);
    BtnSendPush = CreateButton(this, "BtnSendPush", QStringLiteral("Send Push"), 491, true);
    auto* buttonKeys = new ButtonKeys(this);
    for (QPushButton* button : {Button1, BtnResetFields, BtnSendPush}) {
        button->installEventFilter(buttonKeys);
    }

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
                           Button1};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    // In the middle of the desktop; the window manager may still place it as it likes.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFormMain::ConnectHandlers()
{
    connect(MemoNotificationText, &QPlainTextEdit::textChanged, this,
            &TFormMain::MemoNotificationTextChange);
    connect(EditLongText, &QLineEdit::textChanged, this, &TFormMain::EditLongTextChange);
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
    connect(Label11, &LinkLabel::mouseEntered, this, &TFormMain::Label11MouseEnter);
    connect(Label11, &LinkLabel::clicked, this, &TFormMain::Label11Click);
}

} // namespace tellwisp
