#include "support/FileContents.h"
#include "system/CaptureSession.h"

#include <QDir>
#include <QFile>

namespace tellwisp::testing {

namespace {

// The server runs outside (the test script starts it and names it in the environment): a
// session counts only the requests that arrive after it began.
class SharedServer : public CaptureSession
{
public:
    SharedServer(quint16 port, const QString& folder, const QString& cert)
        : port_(port), folder_(folder), cert_(cert), before_(StoredCount())
    {}

    quint16 Port() const override { return port_; }
    QString CertificatePath() const override { return cert_; }
    int RequestCount() const override { return StoredCount() - before_; }
    QByteArray Request(int number) const override
    {
        return FileContents(
            QDir(folder_).filePath(QStringLiteral("request-%1.bin").arg(before_ + number)),
            QByteArray());
    }
    // Another system's process: nothing here can hold it still.
    bool Pause() override { return false; }
    void Resume() override {}
    bool Stop() override { return true; }

private:
    int StoredCount() const
    {
        return QDir(folder_).entryList({QStringLiteral("request-*.bin")}, QDir::Files).size();
    }

    quint16 port_;
    QString folder_;
    QString cert_;
    int before_;
};

} // namespace

std::unique_ptr<CaptureSession> CaptureSession::Start(QString& skipReason)
{
    bool ok = false;
    const quint16 port = qEnvironmentVariable("TELLWISP_CAPTURE_PORT").toUShort(&ok);
    const QString folder = qEnvironmentVariable("TELLWISP_CAPTURE_OUT");
    const QString cert = qEnvironmentVariable("TELLWISP_CAPTURE_CERT");
    if (!ok || port == 0 || folder.isEmpty() || cert.isEmpty()) {
        skipReason = QStringLiteral("no capture server named in the environment "
                                    "(scripts/test-windows.sh starts one)");
        return nullptr;
    }
    return std::make_unique<SharedServer>(port, folder, cert);
}

// Schannel asks for the certificate's revocation status by default, which a self-signed
// certificate cannot give.
QByteArray CurlSystemOptions()
{
    return "ssl-no-revoke\n";
}

bool CanInspectProcesses()
{
    return false;
}

bool HasRoomBehindUs()
{
    return true;
}

int CountCurls(const QString& /*curlHome*/)
{
    return 0;
}

QStringList CurlPlacesAgainstOurs(const QString& /*curlHome*/)
{
    return {};
}

QStringList ProcessesShowing(const QByteArray& /*secret*/)
{
    return {};
}

QStringList OurZombies()
{
    return {};
}

} // namespace tellwisp::testing
