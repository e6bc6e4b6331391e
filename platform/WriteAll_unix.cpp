/*
 * Repeats write from where the last call stopped until nothing is left; an empty buffer succeeds
 * without a call, and a failure may leave part written.
 */
#include "platform/WriteAll_unix.h"

#include <errno.h>
#include <unistd.h>

namespace tellwisp {

bool WriteAll(int fd, const char* data, size_t size)
{
    const char* next = data;
    size_t left = size;
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= size_t(written);
    }
    return true;
}

} // namespace tellwisp
