#pragma once

// Writing a whole buffer through a Windows handle, which may take less than it is offered, and
// waiting for overlapped operations, which a handle opened for them needs for every write.

#include "platform/WindowsApi.h"

#include <QByteArray>

namespace tellwisp {

// Waits until the overlapped operation on `file` that returned `started` is done, or until
// `stop` is signalled first, which cancels it. True when the operation succeeded, with the bytes
// it moved in `transferred`. A pipe's client that connected before ConnectNamedPipe was called
// counts as done.
bool FinishOverlapped(HANDLE file, OVERLAPPED& overlapped, BOOL started, HANDLE stop,
                      DWORD& transferred);

// Writes all of `data` to `file`, at most 1 MiB a call. A handle opened for overlapped operations
// passes `overlapped`, with its event, and `stop` (see FinishOverlapped). False when a write
// fails: the reader has gone, or `stop` came first.
bool WriteAll(HANDLE file, const QByteArray& data, OVERLAPPED* overlapped = nullptr,
              HANDLE stop = nullptr);

} // namespace tellwisp
