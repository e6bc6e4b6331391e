#include "platform/PrivateFile.h"
#include "platform/UserSecurity.h"
#include "platform/WindowsApi.h"
#include "platform/WriteAll_win.h"

#include <QDir>
#include <QFileInfo>

#include <string>
#include <vector>
// sddl.h needs the declarations of windows.h.
#include <sddl.h>

// "Readable by the user alone" is an access list that grants the current user full access and
// nobody else anything, protected from the entries the folder above would pass down. The file
// and its folders are created with it, so they never exist with looser rights.

namespace tellwisp {

namespace {

// Security attributes that open an object to the current user alone; a folder passes the same
// rights on to what is created in it.
class PrivateSecurity
{
public:
    enum class Kind
    {
        File,
        Folder,
    };

    explicit PrivateSecurity(Kind kind)
    {
        const std::wstring sid = CurrentUserSid();
        if (sid.empty()) {
            return;
        }
        const std::wstring inheritance = kind == Kind::Folder ? L"OICI" : L"";
        const std::wstring sddl = L"D:P(A;" + inheritance + L";FA;;;" + sid + L")";
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                  &descriptor_, nullptr)) {
            descriptor_ = nullptr;
            return;
        }
        attributes_.nLength = sizeof(attributes_);
        attributes_.lpSecurityDescriptor = descriptor_;
        attributes_.bInheritHandle = FALSE;
    }
    ~PrivateSecurity() { LocalFree(descriptor_); }
    PrivateSecurity(const PrivateSecurity&) = delete;
    PrivateSecurity& operator=(const PrivateSecurity&) = delete;

    // Null when the rights could not be set up; then nothing must be created.
    SECURITY_ATTRIBUTES* Attributes() { return descriptor_ ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolders(const QString& folder, SECURITY_ATTRIBUTES* security)
{
    const std::wstring native = QDir::toNativeSeparators(folder).toStdWString();
    if (IsFolder(native)) {
        return true;
    }
    const QString parent = QFileInfo(folder).path();
    if (parent != folder && !CreateFolders(parent, security)) {
        return false;
    }
    // Someone else may have made it meanwhile; theirs is used as it is.
    return CreateDirectoryW(native.c_str(), security) ||
           (GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(native));
}

} // namespace

bool CreatePrivateFile(const QString& path, const QByteArray& content)
{
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    PrivateSecurity folderSecurity(PrivateSecurity::Kind::Folder);
    PrivateSecurity fileSecurity(PrivateSecurity::Kind::File);
    if (!folderSecurity.Attributes() || !fileSecurity.Attributes() ||
        !CreateFolders(QFileInfo(absolutePath).path(), folderSecurity.Attributes())) {
        return false;
    }
    const std::wstring native = QDir::toNativeSeparators(absolutePath).toStdWString();
    // CREATE_NEW fails on anything that exists, so nothing is ever overwritten; a link at the
    // path is taken as itself, never followed to a target.
    const HANDLE file =
        CreateFileW(native.c_str(), GENERIC_WRITE, 0, fileSecurity.Attributes(), CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool written = WriteAll(file, content);
    const bool closed = CloseHandle(file) != 0;
    if (!written || !closed) {
        DeleteFileW(native.c_str());
        return false;
    }
    return true;
}

} // namespace tellwisp
