// A small HTTPS server that stands in for the push service in end-to-end tests and benchmarks:
// it keeps every request it receives, byte for byte, and answers each with an empty 200.
//
//   tellwisp-capture-server --cert CERT.pem --key KEY.pem --out DIR [--port N]
//
// Listens on 127.0.0.1, port N (0, the default, takes any free one), prints the port and a line
// break on standard output, then serves until SIGTERM or SIGINT, which end it with status 0.
// Nothing else goes to standard output; errors go to standard error.
//
// Each connection carries one request: the head up to the empty line, then exactly
// Content-Length bytes of body. The n-th request to be complete (from 1) is saved as
// DIR/request-<n>.bin exactly as received; it is written as DIR/.request-<n>.tmp and then
// renamed, so whoever watches DIR never reads half a request. The answer is
// "HTTP/1.1 200 OK" with no body, and the connection is closed. A connection that sends
// nothing for 30 seconds is dropped.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace tellwisp {

namespace {

constexpr int IdleTimeoutMs = 30 * 1000;
constexpr qsizetype MaxHeadSize = 64 * 1024;
constexpr qint64 MaxBodySize = 64 * 1024 * 1024;
const QByteArray HeadEnd = QByteArrayLiteral("\r\n\r\n");
const QByteArray Continue = QByteArrayLiteral("HTTP/1.1 100 Continue\r\n\r\n");
const QByteArray Answer =
    QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
const QByteArray FailureAnswer = QByteArrayLiteral(
    "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");

void PrintError(const QString& message)
{
    std::fprintf(stderr, "tellwisp-capture-server: %s\n", qPrintable(message));
}

// The folder the requests go to, and how many have been completed.
class RequestStore
{
public:
    explicit RequestStore(const QString& folder) : folder_(folder) {}

    bool Save(const QByteArray& request)
    {
        const int number = ++count_;
        const QString temporary = folder_.filePath(QStringLiteral(".request-%1.tmp").arg(number));
        const QString final = folder_.filePath(QStringLiteral("request-%1.bin").arg(number));
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(request) != request.size() || !file.flush()) {
            PrintError(QStringLiteral("cannot write %1: %2").arg(temporary, file.errorString()));
            return false;
        }
        file.close();
        // rename() replaces atomically; QFile::rename would copy when it cannot rename.
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(final).constData()) != 0) {
            PrintError(QStringLiteral("cannot rename %1 to %2").arg(temporary, final));
            return false;
        }
        return true;
    }

private:
    QDir folder_;
    int count_ = 0;
};

// What the head says about the body that follows.
struct HeadInfo
{
    bool valid = false;
    qint64 bodySize = 0;
    bool expectsContinue = false;
};

HeadInfo ReadHead(const QByteArray& head)
{
    HeadInfo info;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            continue;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            info.bodySize = value.toLongLong(&ok);
            if (!ok || info.bodySize < 0 || info.bodySize > MaxBodySize) {
                return info;
            }
        } else if (name == "transfer-encoding") {
            return info; // only bodies of a known length are kept
        } else if (name == "expect") {
            info.expectsContinue = value.toLower() == "100-continue";
        }
    }
    info.valid = true;
    return info;
}

// One client connection; deletes itself when the connection ends.
class Connection : public QObject
{
public:
    Connection(qintptr descriptor, const QSslConfiguration& tls, RequestStore& store,
               QObject* parent)
        : QObject(parent), socket_(new QSslSocket(this)), store_(store)
    {
        if (!socket_->setSocketDescriptor(descriptor)) {
            PrintError(QStringLiteral("cannot take a connection: %1").arg(socket_->errorString()));
            deleteLater();
            return;
        }
        socket_->setSslConfiguration(tls);
        connect(socket_, &QSslSocket::readyRead, this, &Connection::Read);
        connect(socket_, &QSslSocket::disconnected, this, &QObject::deleteLater);
        connect(socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
            // A client that closes after our answer is the normal end.
            if (!answered_) {
                Drop(socket_->errorString());
            }
        });
        idle_.setSingleShot(true);
        idle_.setInterval(IdleTimeoutMs);
        connect(&idle_, &QTimer::timeout, this,
                [this] { Drop(QStringLiteral("nothing received for 30 seconds")); });
        idle_.start();
        socket_->startServerEncryption();
    }

private:
    void Read()
    {
        idle_.start();
        if (answered_) {
            socket_->readAll();
            return;
        }
        received_ += socket_->readAll();
        if (headSize_ < 0) {
            const qsizetype end = received_.indexOf(HeadEnd);
            if (end < 0) {
                if (received_.size() > MaxHeadSize) {
                    Drop(QStringLiteral("request head too long"));
                }
                return;
            }
            headSize_ = end + HeadEnd.size();
            const HeadInfo head = ReadHead(received_.left(headSize_));
            if (!head.valid) {
                Drop(QStringLiteral("request head without a usable Content-Length"));
                return;
            }
            bodySize_ = head.bodySize;
            if (head.expectsContinue && received_.size() < headSize_ + bodySize_) {
                socket_->write(Continue);
            }
        }
        const qint64 requestSize = headSize_ + bodySize_;
        if (received_.size() < requestSize) {
            return;
        }
        received_.truncate(requestSize); // one request a connection: anything after it is not kept
        answered_ = true;
        socket_->write(store_.Save(received_) ? Answer : FailureAnswer);
        received_.clear();
        socket_->disconnectFromHost();
    }

    void Drop(const QString& reason)
    {
        PrintError(QStringLiteral("connection dropped: %1").arg(reason));
        answered_ = true;
        idle_.stop();
        socket_->abort();
        deleteLater();
    }

    QSslSocket* socket_;
    RequestStore& store_;
    QTimer idle_;
    QByteArray received_;
    qsizetype headSize_ = -1;
    qint64 bodySize_ = 0;
    bool answered_ = false;
};

class CaptureServer : public QTcpServer
{
public:
    CaptureServer(const QSslConfiguration& tls, RequestStore& store) : tls_(tls), store_(store) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        new Connection(descriptor, tls_, store_, this);
    }

private:
    QSslConfiguration tls_;
    RequestStore& store_;
};

// Every saved request is complete on disk, so stopping at any moment loses nothing.
void Stop(int)
{
    std::_Exit(0);
}

QSslKey ReadKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray pem = file.readAll();
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull()) {
            return key;
        }
    }
    return {};
}

int Usage(const QString& error)
{
    PrintError(error);
    std::fputs("usage: tellwisp-capture-server --cert CERT.pem --key KEY.pem --out DIR "
               "[--port N]\n",
               stderr);
    return 2;
}

int Run(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QCommandLineOption certOption(QStringLiteral("cert"), QString(), QStringLiteral("CERT"));
    const QCommandLineOption keyOption(QStringLiteral("key"), QString(), QStringLiteral("KEY"));
    const QCommandLineOption outOption(QStringLiteral("out"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption portOption(QStringLiteral("port"), QString(), QStringLiteral("N"),
                                        QStringLiteral("0"));
    QCommandLineParser parser;
    parser.addOptions({certOption, keyOption, outOption, portOption});
    if (!parser.parse(QCoreApplication::arguments())) {
        return Usage(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Usage(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments()[0]));
    }
    const QString certPath = parser.value(certOption);
    const QString keyPath = parser.value(keyOption);
    const QString outPath = parser.value(outOption);
    if (certPath.isEmpty() || keyPath.isEmpty() || outPath.isEmpty()) {
        return Usage(QStringLiteral("--cert, --key and --out are needed"));
    }
    bool portOk = false;
    const quint16 port = parser.value(portOption).toUShort(&portOk);
    if (!portOk) {
        return Usage(QStringLiteral("%1 is no port number").arg(parser.value(portOption)));
    }
    if (!QFileInfo(outPath).isDir()) {
        PrintError(QStringLiteral("%1 is not a folder").arg(outPath));
        return 1;
    }
    if (!QSslSocket::supportsSsl()) {
        PrintError(QStringLiteral("no TLS support: %1").arg(QSslSocket::sslLibraryVersionString()));
        return 1;
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certPath, QSsl::Pem);
    if (chain.isEmpty()) {
        PrintError(QStringLiteral("no certificate in %1").arg(certPath));
        return 1;
    }
    const QSslKey key = ReadKey(keyPath);
    if (key.isNull()) {
        PrintError(QStringLiteral("no private key in %1").arg(keyPath));
        return 1;
    }

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);

    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN); // a client gone away is only that connection's end
#endif

    RequestStore store(outPath);
    CaptureServer server(tls, store);
    server.setListenBacklogSize(1024); // a burst of connections waits instead of retrying
    if (!server.listen(QHostAddress::LocalHost, port)) {
        PrintError(QStringLiteral("cannot listen on 127.0.0.1:%1: %2")
                       .arg(port)
                       .arg(server.errorString()));
        return 1;
    }
    std::printf("%u\n", unsigned(server.serverPort()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

} // namespace tellwisp

int main(int argc, char** argv)
{
    return tellwisp::Run(argc, argv);
}
