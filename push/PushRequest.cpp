/*
 * Turns credentials and composer texts into a request held as plain data; nothing is sent here.
 * MakePushRequest fills in the fixed parts and has PushBody escape and join the texts.
 * CompletedUrl is not applied on that path.
 */
#include "push/PushRequest.h"

#include "push/JsonEscape.h"

namespace tellwisp {

namespace {

constexpr QLatin1String UrlScheme("http://");

} // namespace

QString CompletedUrl(const QString& text)
{
    return text.startsWith(UrlScheme, Qt::CaseSensitive) ? text : UrlScheme + text;
}

QString PushBody(const NotificationTexts& texts)
{
    const auto full = [](const QString& text) { return EscapeForJson(text, JsonEscaping::Full); };
    const auto basic = [](const QString& text) { return EscapeForJson(text, JsonEscaping::Basic); };
    // Quotes come from the literals, so each text must be escaped; an empty one still yields its
    // member, as "".
    return QStringLiteral("{\"platform\":1, \"msg\":\"") + full(texts.message) +
           QStringLiteral("\", \"payload\":{\"largeIcon\":\"") + basic(texts.ownIcon) +
           QStringLiteral("\", \"customNotificationTitle\":\"") + full(texts.customTitle) +
           QStringLiteral("\", \"BigPictureStyle\":\"true\", \"imgUrl\":\"") +
           basic(texts.picture) + QStringLiteral("\", \"BigTextStyle\":\"true\", \"bigText\":\"") +
           full(texts.longText) + QStringLiteral("\", \"openURL\":\"") + basic(texts.openUrl) +
           QStringLiteral("\"}}");
}

PushRequest MakePushRequest(const Credentials& credentials, const NotificationTexts& texts)
{
    PushRequest request;
    request.method = QStringLiteral("POST");
    request.url = QLatin1String(ApiBaseUrl) + QStringLiteral("/push/all");
    request.appId = {QStringLiteral("x-tellwisp-appid"), credentials.appId};
    request.secret = {QStringLiteral("x-tellwisp-secret"), credentials.secret};
    // CurlHeaderLine adds no space after the colon, hence the leading blank.
    request.contentType = {QStringLiteral("Content-Type"), QStringLiteral(" application/json")};
    request.body = PushBody(texts);
    return request;
}

} // namespace tellwisp
