#include "push/PushRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tellwisp;

// These let the two structures be columns of a test table, whose cells are kept as QVariant.
Q_DECLARE_METATYPE(tellwisp::Credentials)
Q_DECLARE_METATYPE(tellwisp::NotificationTexts)

class PushRequestTest : public QObject
{
    Q_OBJECT

private slots:
    void completesUrl_data();
    void completesUrl();
    void composesBody_data();
    void composesBody();
    void makesRequest_data();
    void makesRequest();
};

void PushRequestTest::completesUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::addRow("bare host") << "example.com/a.png"
                               << "http://example.com/a.png";
    QTest::addRow("already complete") << "http://example.com"
                                      << "http://example.com";
    QTest::addRow("only the scheme") << "http://"
                                     << "http://";
    // The comparison respects case, so an upper-case scheme does not count as one.
    QTest::addRow("upper-case scheme") << "HTTP://x"
                                       << "http://HTTP://x";
    QTest::addRow("https") << "https://x"
                           << "http://https://x";
    QTest::addRow("empty") << ""
                           << "http://";
    // One character short of the full prefix, so it is treated like any other text.
    QTest::addRow("short prefix") << "http:/"
                                  << "http://http:/";
    QTest::addRow("leading blank") << " http://x"
                                   << "http:// http://x";
}

void PushRequestTest::completesUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(CompletedUrl(text), expected);
    // Completing again changes nothing, so a second Send adds no second scheme.
    QCOMPARE(CompletedUrl(CompletedUrl(text)), expected);
}

// The initializers depend on the order of the structure's fields: message, own icon, custom title,
// picture, long text, address to open. An empty field still appears in the body as "", and both
// style entries are "true" whether or not there is a picture or a long text.
void PushRequestTest::composesBody_data()
{
    QTest::addColumn<NotificationTexts>("texts");
    QTest::addColumn<QString>("expected");

    QTest::addRow("no options, plain message")
        << NotificationTexts{QStringLiteral("Hello all"), {}, {}, {}, {}, {}}
        << QStringLiteral(R"({"platform":1, "msg":"Hello all", "payload":{"largeIcon":"", )"
                          R"("customNotificationTitle":"", "BigPictureStyle":"true", "imgUrl":"", )"
                          R"("BigTextStyle":"true", "bigText":"", "openURL":""}})");

    QTest::addRow("every option filled")
        << NotificationTexts{QStringLiteral("Sale"),
                             QStringLiteral("http://cdn.example/icon.png"),
                             QStringLiteral("Big news"),
                             QStringLiteral("http://cdn.example/pic.jpg"),
                             QStringLiteral("All week long."),
                             QStringLiteral("http://shop.example/")}
        << QStringLiteral("{\"platform\":1, \"msg\":\"Sale\", \"payload\":{"
                          "\"largeIcon\":\"http://cdn.example/icon.png\", "
                          "\"customNotificationTitle\":\"Big news\", "
                          "\"BigPictureStyle\":\"true\", "
                          "\"imgUrl\":\"http://cdn.example/pic.jpg\", \"BigTextStyle\":\"true\", "
                          "\"bigText\":\"All week long.\", \"openURL\":\"http://shop.example/\"}}");

    // The texts begin with different letters, so two fields that changed places would show up in
    // the comparison.
    QTest::addRow("quote and backslash everywhere")
        << NotificationTexts{QStringLiteral("m\"\\"), QStringLiteral("i\"\\"),
                             QStringLiteral("t\"\\"), QStringLiteral("p\"\\"),
                             QStringLiteral("l\"\\"), QStringLiteral("o\"\\")}
        << QStringLiteral(
               R"({"platform":1, "msg":"m\"\\", "payload":{"largeIcon":"i\"\\", )"
               R"("customNotificationTitle":"t\"\\", "BigPictureStyle":"true", "imgUrl":"p\"\\", )"
               R"("BigTextStyle":"true", "bigText":"l\"\\", "openURL":"o\"\\"}})");

    QTest::addRow("e-acute in message and picture URL")
        << NotificationTexts{QStringLiteral("caf\u00E9"),
                             {},
                             {},
                             QStringLiteral("http://caf\u00E9.example/"),
                             {},
                             {}}
        << QStringLiteral(R"({"platform":1, "msg":"caf\u00E9", "payload":{"largeIcon":"", )"
                          R"("customNotificationTitle":"", "BigPictureStyle":"true", )") +
               QStringLiteral("\"imgUrl\":\"http://caf\u00E9.example/\", ") +
               QStringLiteral(R"("BigTextStyle":"true", "bigText":"", "openURL":""}})");

    // The custom title and the long text are escaped like the message, the icon address and the
    // address to open like the picture URL. In these ordinary literals a doubled backslash gives
    // the six-character escape and a single one the character itself.
    QTest::addRow("non-ASCII in title and long text, not in URLs")
        << NotificationTexts{QStringLiteral("x"),      QStringLiteral("http://\u00FC/"),
                             QStringLiteral("\u00FC"), {},
                             QStringLiteral("\u4E2D"), QStringLiteral("http://\u4E2D/")}
        << QStringLiteral("{\"platform\":1, \"msg\":\"x\", \"payload\":{\"largeIcon\":\"http://"
                          "\u00FC/\", \"customNotificationTitle\":\"\\u00FC\", "
                          "\"BigPictureStyle\":\"true\", \"imgUrl\":\"\", "
                          "\"BigTextStyle\":\"true\", \"bigText\":\"\\u4E2D\", "
                          "\"openURL\":\"http://\u4E2D/\"}}");

    // A raw line break is not allowed inside a JSON string, so both halves of CR LF must appear as
    // escapes.
    QTest::addRow("line break in message")
        << NotificationTexts{QStringLiteral("one\r\ntwo"), {}, {}, {}, {}, {}}
        << QStringLiteral(
               R"({"platform":1, "msg":"one\u000D\u000Atwo", "payload":{"largeIcon":"", )"
               R"("customNotificationTitle":"", "BigPictureStyle":"true", "imgUrl":"", )"
               R"("BigTextStyle":"true", "bigText":"", "openURL":""}})");
}

void PushRequestTest::composesBody()
{
    QFETCH(NotificationTexts, texts);
    QFETCH(QString, expected);

    const QString body = PushBody(texts);
    QCOMPARE(body, expected);

    // Whatever the texts, the body is one JSON object that gives back exactly those texts.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    // Must come before the lookups: after a parse error the document is empty and the failures
    // below would say nothing about the cause.
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject root = document.object();
    QCOMPARE(root.size(), 3);
    // The default of -1 makes a missing entry fail, and also a "1" written as a string.
    QCOMPARE(root.value(QLatin1String("platform")).toInt(-1), 1);
    QCOMPARE(root.value(QLatin1String("msg")).toString(), texts.message);
    const QJsonObject payload = root.value(QLatin1String("payload")).toObject();
    // Five texts and two style entries. toString() gives an empty string for a missing key, so
    // where the text is empty too, the comparison below could not tell that the key is gone; the
    // count can.
    QCOMPARE(payload.size(), 7);
    QCOMPARE(payload.value(QLatin1String("largeIcon")).toString(), texts.ownIcon);
    QCOMPARE(payload.value(QLatin1String("customNotificationTitle")).toString(), texts.customTitle);
    // The value has to be the string "true": for a JSON boolean toString() would give an empty
    // string.
    QCOMPARE(payload.value(QLatin1String("BigPictureStyle")).toString(), QStringLiteral("true"));
    QCOMPARE(payload.value(QLatin1String("imgUrl")).toString(), texts.picture);
    QCOMPARE(payload.value(QLatin1String("BigTextStyle")).toString(), QStringLiteral("true"));
    QCOMPARE(payload.value(QLatin1String("bigText")).toString(), texts.longText);
    QCOMPARE(payload.value(QLatin1String("openURL")).toString(), texts.openUrl);
}

void PushRequestTest::makesRequest_data()
{
    QTest::addColumn<Credentials>("credentials");
    QTest::addColumn<QString>("appId");
    QTest::addColumn<QString>("secret");

    QTest::addRow("typical") << Credentials{QStringLiteral("a1b2"), QStringLiteral("s3cr3t")}
                             << "a1b2"
                             << "s3cr3t";
    QTest::addRow("empty credentials") << Credentials{} << ""
                                       << "";
    QTest::addRow("zero and blanks kept")
        << Credentials{QStringLiteral("0"), QStringLiteral(" s ")} << "0"
        << " s ";
}

void PushRequestTest::makesRequest()
{
    QFETCH(Credentials, credentials);
    QFETCH(QString, appId);
    QFETCH(QString, secret);

    const NotificationTexts texts{QStringLiteral("Hi \"you\""), {}, {}, {}, {}, {}};
    const PushRequest request = MakePushRequest(credentials, texts);

    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.url, QStringLiteral("https://api.tellwisp.com/push/all"));
    QCOMPARE(request.appId.name, QStringLiteral("x-tellwisp-appid"));
    QCOMPARE(request.appId.value, appId);
    QCOMPARE(request.secret.name, QStringLiteral("x-tellwisp-secret"));
    QCOMPARE(request.secret.value, secret);
    QCOMPARE(request.contentType.name, QStringLiteral("Content-Type"));
    QCOMPARE(request.contentType.value, QStringLiteral(" application/json"));
    const QString body =
        QStringLiteral(R"({"platform":1, "msg":"Hi \"you\"", "payload":{"largeIcon":"", )"
                       R"("customNotificationTitle":"", "BigPictureStyle":"true", "imgUrl":"", )"
                       R"("BigTextStyle":"true", "bigText":"", "openURL":""}})");
    QCOMPARE(request.body, body);
}

QTEST_APPLESS_MAIN(PushRequestTest)
#include "PushRequestTest.moc"
