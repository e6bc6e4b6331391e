#pragma once

// Writing a whole buffer through a Unix descriptor, which may take less than it is offered.

#include <cstddef>

namespace tellwisp {

// Writes all `size` bytes at `data` to `fd`, again after a call that a signal interrupted. False
// when a write fails: the reader has gone, or a non-blocking descriptor would have to wait.
// Async-signal-safe, for a child between fork and exec.
bool WriteAll(int fd, const char* data, size_t size);

} // namespace tellwisp
