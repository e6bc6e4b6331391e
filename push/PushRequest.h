#pragma once

// The one request the program sends: push-to-all at the push service.

#include "credentials/Credentials.h"

#include <QString>

namespace tellwisp {

inline constexpr char ApiBaseUrl[] = "https://api.tellwisp.com";

// One header: its line is the name, a colon and the value, as the design writes each.
struct HttpHeader
{
    QString name;
    QString value;
};

struct PushRequest
{
    QString method; // "POST"
    QString url;    // ApiBaseUrl + "/push/all"
    // The headers, sent in this order; the secret's never goes on a command line.
    HttpHeader appId;       // "x-tellwisp-appid", the App ID
    HttpHeader secret;      // "x-tellwisp-secret", the secret
    HttpHeader contentType; // "Content-Type", " application/json" (the design has a blank)
    QString body;           // the JSON body
};

// The notification's texts as the composer holds them; URL fields already completed, line
// breaks in the message as CR LF, unchecked options empty.
struct NotificationTexts
{
    QString message;
    QString ownIcon;
    QString customTitle;
    QString picture;
    QString longText;
    QString openUrl;
};

// The text of a checked URL field after completion: "http://" in front unless the text already
// begins with exactly that (case-sensitive).
QString CompletedUrl(const QString& text);

// The JSON body, members in their fixed order and layout.
QString PushBody(const NotificationTexts& texts);

PushRequest MakePushRequest(const Credentials& credentials, const NotificationTexts& texts);

} // namespace tellwisp
