#include "platform/PrivateFile.h"
#include "platform/WriteAll_unix.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tellwisp {

namespace {

// Creates `folder` and any missing folder above it, each open to the user alone. The mode is
// set again after mkdir because the umask may have taken bits away; it can only have been
// stricter, never looser, so there is no moment at which others could enter.
bool CreateFolders(const QString& folder)
{
    const QByteArray encoded = QFile::encodeName(folder);
    struct stat existing;
    if (::stat(encoded.constData(), &existing) == 0) {
        return S_ISDIR(existing.st_mode);
    }
    const QString parent = QFileInfo(folder).path();
    if (parent != folder && !CreateFolders(parent)) {
        return false;
    }
    if (::mkdir(encoded.constData(), S_IRWXU) != 0) {
        // Someone else may have made it meanwhile; theirs is used as it is.
        return errno == EEXIST && ::stat(encoded.constData(), &existing) == 0 &&
               S_ISDIR(existing.st_mode);
    }
    return ::chmod(encoded.constData(), S_IRWXU) == 0;
}

} // namespace

bool CreatePrivateFile(const QString& path, const QByteArray& content)
{
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    if (!CreateFolders(QFileInfo(absolutePath).path())) {
        return false;
    }
    const QByteArray encoded = QFile::encodeName(absolutePath);
    // O_EXCL fails on anything that exists, a dangling link included, so nothing is followed.
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return false;
    }
    // The umask may have made the mode stricter than asked; make it exactly the user's.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                         WriteAll(fd, content.constData(), size_t(content.size()));
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(encoded.constData());
        return false;
    }
    return true;
}

} // namespace tellwisp
