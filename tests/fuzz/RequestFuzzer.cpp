// Builds the whole push request, as curl is handed it, from arbitrary texts in every field and
// both credentials. The body must parse as one JSON object with a strict reader of our own
// (StrictJson.h, apart from the program's escaping), hold its members in their order and give
// each field's text back unit for unit; the escaped fields must be pure ASCII. The credentials
// must come on standard input as exactly two header lines, and nothing of any text on the
// command line.
//
// The first seven bytes give the lengths, in UTF-16 code units, of the own icon, the custom
// title, the picture, the long text, the URL to open, the App ID and the secret; the rest are
// their units, UTF-16 LE, one text after the other (an odd last byte is dropped), and the
// message takes what is left.

#include "StrictJson.h"
#include "push/CurlDispatch.h"
#include "push/PushRequest.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tellwisp {

namespace {

using fuzz::JsonValue;

void Fail(const char* what)
{
    std::fprintf(stderr, "push request: %s\n", what);
    std::abort();
}

// The member `name` at `index` of `object`, which must be there, in that place.
const JsonValue& Member(const JsonValue& object, size_t index, const char* name)
{
    if (object.names.size() <= index || object.names[index] != QLatin1String(name)) {
        std::fprintf(stderr, "push request: member %zu is not \"%s\"\n", index, name);
        std::abort();
    }
    return object.items[index];
}

// A string member that reads back as `text`; escaped fully, it is written in ASCII alone.
void CheckString(const JsonValue& value, const QString& text, bool full, const char* name)
{
    if (value.kind != JsonValue::Kind::String || value.text != text) {
        std::fprintf(stderr, "push request: \"%s\" does not read back as its field\n", name);
        std::abort();
    }
    if (full && !value.rawAscii) {
        std::fprintf(stderr, "push request: \"%s\" is not pure ASCII\n", name);
        std::abort();
    }
}

void CheckTrue(const JsonValue& value, const char* name)
{
    if (value.kind != JsonValue::Kind::String || value.text != QLatin1String("true")) {
        std::fprintf(stderr, "push request: \"%s\" is not the string true\n", name);
        std::abort();
    }
}

void CheckBody(const QByteArray& body, const NotificationTexts& texts)
{
    const std::optional<JsonValue> parsed = fuzz::ParseStrictJson(body);
    if (!parsed)
        Fail("the body is no valid JSON");
    const JsonValue& root = *parsed;
    if (root.kind != JsonValue::Kind::Object || root.items.size() != 3)
        Fail("the body is not an object of three members");
    const JsonValue& platform = Member(root, 0, "platform");
    if (platform.kind != JsonValue::Kind::Number || platform.text != QLatin1String("1"))
        Fail("\"platform\" is not the number 1");
    CheckString(Member(root, 1, "msg"), texts.message, true, "msg");
    const JsonValue& payload = Member(root, 2, "payload");
    if (payload.kind != JsonValue::Kind::Object || payload.items.size() != 7)
        Fail("\"payload\" is not an object of seven members");
    CheckString(Member(payload, 0, "largeIcon"), texts.ownIcon, false, "largeIcon");
    CheckString(Member(payload, 1, "customNotificationTitle"), texts.customTitle, true,
                "customNotificationTitle");
    CheckTrue(Member(payload, 2, "BigPictureStyle"), "BigPictureStyle");
    CheckString(Member(payload, 3, "imgUrl"), texts.picture, false, "imgUrl");
    CheckTrue(Member(payload, 4, "BigTextStyle"), "BigTextStyle");
    CheckString(Member(payload, 5, "bigText"), texts.longText, true, "bigText");
    CheckString(Member(payload, 6, "openURL"), texts.openUrl, false, "openURL");
}

void CheckCommand(const CurlCommand& command)
{
    // Two lines, each one header, in the order App ID, secret.
    const QList<QByteArray> lines = command.input.standardInput.split('\n');
    if (lines.size() != 3 || !lines[2].isEmpty())
        Fail("standard input is not two header lines");
    for (const QByteArray& line : lines) {
        if (line.contains('\r') || line.contains('\0'))
            Fail("a header line holds CR or NUL");
    }
    if (!lines[0].startsWith("x-tellwisp-appid") || !lines[1].startsWith("x-tellwisp-secret"))
        Fail("the header lines are not App ID, secret");
    // Whatever the texts, the command line is the one of a request with none.
    static const QStringList emptyRequest =
        CurlCommandFor(MakePushRequest(Credentials{}, NotificationTexts{})).arguments;
    if (command.arguments != emptyRequest)
        Fail("a text is on the command line");
}

} // namespace

} // namespace tellwisp

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tellwisp;
    constexpr size_t Lengths = 7;
    if (size < Lengths)
        return 0;
    const size_t units = (size - Lengths) / 2;
    size_t next = 0;
    const auto take = [&](size_t wanted) {
        const size_t count = std::min(wanted, units - next);
        QString text(qsizetype(count), Qt::Uninitialized);
        for (size_t i = 0; i < count; ++i, ++next) {
            const uint8_t* unit = data + Lengths + 2 * next;
            text[qsizetype(i)] = QChar(char16_t(unit[0] | (unit[1] << 8)));
        }
        return text;
    };
    NotificationTexts texts;
    Credentials credentials;
    texts.ownIcon = take(data[0]);
    texts.customTitle = take(data[1]);
    texts.picture = take(data[2]);
    texts.longText = take(data[3]);
    texts.openUrl = take(data[4]);
    credentials.appId = take(data[5]);
    credentials.secret = take(data[6]);
    texts.message = take(units);

    const PushRequest request = MakePushRequest(credentials, texts);
    const CurlCommand command = CurlCommandFor(request);
    CheckBody(command.input.extraInput, texts);
    CheckCommand(command);
    return 0;
}
