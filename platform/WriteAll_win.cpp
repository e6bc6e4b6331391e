/*
 * Writes a buffer chunk by chunk, on synchronous and overlapped handles alike: WriteAll starts
 * each write, and FinishOverlapped turns its immediate result into a final one with a byte count.
 */
#include "platform/WriteAll_win.h"

#include <algorithm>

namespace tellwisp {

bool FinishOverlapped(HANDLE file, OVERLAPPED& overlapped, BOOL started, HANDLE stop,
                      DWORD& transferred)
{
    transferred = 0;
    if (!started) {
        const DWORD error = GetLastError();
        if (error == ERROR_PIPE_CONNECTED)
            return true;
        if (error != ERROR_IO_PENDING)
            return false;
        // The event comes first: when both are signalled the lowest index wins, so a finished
        // operation beats a stop.
        const HANDLE waits[] = {overlapped.hEvent, stop};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
            // CancelIo reaches only this thread's operations and does not wait for them; until the
            // cancelled one ends, the system may still use the OVERLAPPED and the buffer.
            CancelIo(file);
            DWORD ignored = 0;
            GetOverlappedResult(file, &overlapped, &ignored, TRUE);
            return false;
        }
    }
    return GetOverlappedResult(file, &overlapped, &transferred, TRUE) != FALSE;
}

bool WriteAll(HANDLE file, const QByteArray& data, OVERLAPPED* overlapped, HANDLE stop)
{
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 20));
        DWORD written = 0;
        bool ok = false;
        if (overlapped) {
            ResetEvent(overlapped->hEvent);
            ok = FinishOverlapped(file, *overlapped,
                                  WriteFile(file, next, chunk, nullptr, overlapped), stop, written);
        } else {
            ok = WriteFile(file, next, chunk, &written, nullptr) != FALSE;
        }
        if (!ok)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

} // namespace tellwisp
