#pragma once

// What the end-to-end test needs around the program that differs by system: the local HTTPS
// server that stands in for the push service, and a look at the processes the program starts.
// See CaptureSession_unix.cpp and CaptureSession_win.cpp.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace tellwisp::testing {

// One test's view of tellwisp-capture-server: requests are numbered from 1 for each session.
class CaptureSession
{
public:
    // Unix: starts a server of its own with the test certificate (tests/support/README.md).
    // Windows: joins the server that the test script started (its port, folder and certificate
    // come from the environment: TELLWISP_CAPTURE_PORT, _OUT and _CERT).
    // A null result with an empty `skipReason` is a failure; a non-empty one means the system
    // cannot run the test here.
    static std::unique_ptr<CaptureSession> Start(QString& skipReason);
    virtual ~CaptureSession() = default;

    virtual quint16 Port() const = 0;
    // The server's certificate, as a path curl on this system can open.
    virtual QString CertificatePath() const = 0;
    virtual int RequestCount() const = 0;
    virtual QByteArray Request(int number) const = 0;

    // Holding the server still keeps every curl waiting in its handshake. False where the
    // system cannot do it.
    virtual bool Pause() = 0;
    virtual void Resume() = 0;
    // Ends the session; false when the server did not end cleanly.
    virtual bool Stop() = 0;
};

// Lines the test's .curlrc needs on this system besides the server's address and certificate.
QByteArray CurlSystemOptions();

// Whether this system lets the test look into other processes (the functions below).
bool CanInspectProcesses();
// Whether a program we start can run ten nice steps behind us: not when we run at a nice value
// above 9 ourselves, as under `nice` beside other work.
bool HasRoomBehindUs();
// curl processes with `curlHome` in their environment, as the program starts them.
int CountCurls(const QString& curlHome);
// How each such curl runs against this process, one line each: "nice +N, same task group, same
// session, own process group" when it runs N nice steps behind us in our automatic task group
// and session, in a process group of its own ("other ..." and "our ..." where not).
QStringList CurlPlacesAgainstOurs(const QString& curlHome);
// Processes whose command line or environment holds `secret`.
QStringList ProcessesShowing(const QByteArray& secret);
// Children of ours that have ended and were never reaped.
QStringList OurZombies();

} // namespace tellwisp::testing
