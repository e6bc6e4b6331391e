#pragma once

// Watches the capture server's folder for requests: the server writes each request to a
// temporary name and renames it to request-<n>.bin once the last byte has arrived, so the
// rename is the moment the request is complete at the server.

#include <deque>
#include <string>

namespace tellwisp::bench {

class RequestWatch
{
public:
    explicit RequestWatch(std::string folder);
    ~RequestWatch();
    RequestWatch(const RequestWatch&) = delete;
    RequestWatch& operator=(const RequestWatch&) = delete;

    bool Ok() const { return descriptor_ >= 0; }

    // Forgets the requests that arrived so far.
    void Drain();

    // Waits for the next request to arrive and returns when it did (NowMs), or -1 when none
    // arrived within `timeoutMs`.
    double WaitForNext(int timeoutMs);

    // The requests in the folder now.
    int Count() const;

private:
    // Reads the events that are there; true when at least one request arrived.
    bool ReadEvents();

    std::string folder_;
    int descriptor_ = -1;
    std::deque<double> arrivals_; // read but not yet handed out: when they were read
};

} // namespace tellwisp::bench
