#include "composer/Main.h"

#include "app/Startup.h"
#include "app/TextEditor.h"
#include "composer/CounterLabel.h"
#include "composer/NotificationMemo.h"
#include "contact/ContactLinks.h"
#include "contact/LinkLabel.h"
#include "credentials/CredentialsFile.h"
#include "platform/Platform.h"
#include "push/CurlDispatch.h"
#include "push/CurlLocation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tellwisp {

namespace {
// Stands in for a secret that is set; the secret itself is never shown.
const QString SecretMask(8, QChar(0x2022));

// Setting the text, unlike clear(), also drops the edit's undo history: an emptied field has no
// way back to the discarded text.
void EmptyField(QLineEdit* field)
{
    field->setText(QString());
}
} // namespace

TFormMain::TFormMain(Platform& platform, QWidget* parent) : QWidget(parent), platform_(platform)
{
    CreateControls();
    ConnectHandlers();
    FormCreate();
}

void TFormMain::FormCreate()
{
    if (FindCurl(platform_).isEmpty()) {
        ReportCurlMissing(platform_, this);
        platform_.Terminate();
        return;
    }

    const QString credentialsFile = CredentialsFilePath(platform_);
    credentials_ = ReadCredentials(platform_, credentialsFile);
    Label9->setText(credentials_.appId);
    Label9->adjustSize();
    Label10->setText(credentials_.secret.isEmpty() ? QString() : SecretMask);
    Label10->adjustSize();
    DescribeCredentials();

    if (CredentialsNotSetUp(credentials_)) {
        if (AskToEditCredentials(platform_, this)) {
            // Desktop openers refuse a missing file, and an editor could not save one where it
            // cannot be made, so there must be a file to open; without one the user is told.
            QStringList tried;
            const QString editable = EditableCredentialsFile(platform_, credentialsFile, tried);
            if (editable.isEmpty()) {
                ReportCredentialsNotCreated(platform_, this, tried);
            } else {
                OpenInTextEditor(platform_, editable, this);
            }
        }
        platform_.Terminate();
    }

    MemoNotificationText->setFocus();
    if (MemoNotificationText->TextLength() == 0) {
        BtnSendPush->setEnabled(false);
        Label2->ShowCount(MessageMaxLength);
        Label4->ShowCount(LongTextMaxLength);
        Label4->hide();
        Label5->hide();
    }
}

void TFormMain::MemoNotificationTextChange()
{
    const int length = MemoNotificationText->TextLength();
    BtnSendPush->setEnabled(length > 0);
    Label2->ShowCount(MessageMaxLength - length);
}

void TFormMain::EditLongTextChange()
{
    Label4->ShowCount(LongTextMaxLength - int(EditLongText->text().size()));
}

void TFormMain::EmptyLongText()
{
    // Emptying the field counts as a change of its text even when it was empty already.
    const bool wasEmpty = EditLongText->text().isEmpty();
    EmptyField(EditLongText);
    if (wasEmpty) {
        EditLongTextChange();
    }
}

void TFormMain::ApplyOptionRule(QCheckBox* option, QLineEdit* field)
{
    if (option->isChecked()) {
        EmptyField(field);
        field->show();
        field->setFocus();
    } else {
        field->hide();
        EmptyField(field);
    }
}

void TFormMain::CBOwnIconClick()
{
    ApplyOptionRule(CBOwnIcon, EditOwnIcon);
}

void TFormMain::CBCustomNotificationTitleClick()
{
    ApplyOptionRule(CBCustomNotificationTitle, EditCustomNotificationTitle);
}

void TFormMain::CBOpenURLClick()
{
    ApplyOptionRule(CBOpenURL, EditOpenURL);
}

void TFormMain::CBPictureInNotificationClick()
{
    if (CBPictureInNotification->isChecked()) {
        EmptyField(EditPictureInNotification);
        EditPictureInNotification->show();
        EditPictureInNotification->setFocus();
        CBLongText->setChecked(false);
        CBLongText->setEnabled(false);
        EditLongText->hide();
        EmptyLongText();
    } else {
        EditPictureInNotification->hide();
        EmptyField(EditPictureInNotification);
        CBLongText->setEnabled(true);
    }
}

void TFormMain::CBLongTextClick()
{
    if (CBLongText->isChecked()) {
        EmptyLongText();
        EditLongText->show();
        EditLongText->setFocus();
        CBPictureInNotification->setChecked(false);
        CBPictureInNotification->setEnabled(false);
        EditPictureInNotification->hide();
        Label4->show();
        Label5->show();
    } else {
        EditLongText->hide();
        EmptyLongText();
        CBPictureInNotification->setEnabled(true);
        Label4->hide();
        Label5->hide();
    }
}

void TFormMain::BtnResetFieldsClick()
{
    MemoNotificationText->clear(); // drops the undo history too
    Label2->ShowCount(MessageMaxLength);
    Label4->ShowCount(LongTextMaxLength);
    for (QCheckBox* option :
         {CBOwnIcon, CBCustomNotificationTitle, CBPictureInNotification, CBLongText, CBOpenURL}) {
        option->setChecked(false);
    }
    MemoNotificationText->setFocus();
    BtnSendPush->setEnabled(false);
    // A screen reader would not say the emptied memo: it follows the memo's cursor there before
    // the focus comes.
    Label2->AnnounceCount();
}

void TFormMain::CompleteUrl(QCheckBox* option, QLineEdit* field)
{
    if (!option->isChecked()) {
        return;
    }
    const QString completed = CompletedUrl(field->text());
    if (completed != field->text()) {
        field->setText(completed);
    }
}

PushRequest TFormMain::BuildPushRequest()
{
    CompleteUrl(CBOwnIcon, EditOwnIcon);
    CompleteUrl(CBPictureInNotification, EditPictureInNotification);
    CompleteUrl(CBOpenURL, EditOpenURL);

    NotificationTexts texts;
    texts.message = MemoNotificationText->Text();
    texts.ownIcon = EditOwnIcon->text();
    texts.customTitle = EditCustomNotificationTitle->text();
    texts.picture = EditPictureInNotification->text();
    texts.longText = EditLongText->text();
    texts.openUrl = EditOpenURL->text();
    return MakePushRequest(credentials_, texts);
}

void TFormMain::BtnSendPushClick()
{
    SendPushRequest(BuildPushRequest(), platform_);
}

void TFormMain::Button1Click()
{
    platform_.OpenUrl(MailtoUrl(windowTitle()), ShowCommand::Show, this);
}

void TFormMain::Label11MouseEnter()
{
    Label11->setCursor(Qt::PointingHandCursor);
}

void TFormMain::Label11Click()
{
    platform_.OpenUrl(QLatin1String(WebSiteUrl), ShowCommand::Maximized, nullptr);
}

} // namespace tellwisp
