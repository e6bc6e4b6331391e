#include "app/Startup.h"

#include "platform/Platform.h"

#include <QString>

namespace tellwisp {

namespace {
// Line breaks are single carriage returns, as the boxes have always written them.
const QString CurlMissingText =
    QStringLiteral("cURL is not installed properly.\rReinstall this application and try it again.");
const QString CurlMissingCaption = QStringLiteral("cURL not installed");
const QString CredentialsNotSetText =
    QStringLiteral("AppID and Secret values has default values.\r"
                   "Do you want to edit INI file to enter correct values?");
const QString CredentialsNotSetCaption = QStringLiteral("Values not set");
const QString CredentialsNotCreatedText = QStringLiteral("INI file could not be created:\r");
const QString CredentialsNotCreatedHint =
    QStringLiteral("\rCreate it with correct AppID and Secret values and try it again.");
const QString CredentialsNotCreatedCaption = QStringLiteral("INI file not created");
} // namespace

void ReportCurlMissing(Platform& platform, QWidget* owner)
{
    // The result is dropped because OK leaves nothing to choose; nothing here ends the program, so
    // that stays with the caller.
    platform.ShowMessageBox(owner, CurlMissingText, CurlMissingCaption, MessageBoxIcon::Error,
                            MessageBoxButtons::Ok);
}

bool AskToEditCredentials(Platform& platform, QWidget* owner)
{
    // Only an explicit Yes gives true; any other result the box may return counts as a refusal.
    return platform.ShowMessageBox(owner, CredentialsNotSetText, CredentialsNotSetCaption,
                                   MessageBoxIcon::Question,
                                   MessageBoxButtons::YesNo) == MessageBoxResult::Yes;
}

void ReportCredentialsNotCreated(Platform& platform, QWidget* owner, const QStringList& paths)
{
    platform.ShowMessageBox(
        owner, CredentialsNotCreatedText + paths.join(u'\r') + CredentialsNotCreatedHint,
        CredentialsNotCreatedCaption, MessageBoxIcon::Error, MessageBoxButtons::Ok);
}

} // namespace tellwisp
