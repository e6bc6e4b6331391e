#include "credentials/AnsiCodePage.h"
#include "platform/WindowsApi.h"

#include <algorithm>
#include <limits>

namespace tellwisp {

// The system's ANSI code page, as GetPrivateProfileStringW reads a file without a byte-order
// mark. MultiByteToWideChar gives every byte or byte pair a character, never an error.
QString FromAnsiCodePage(QByteArrayView bytes)
{
    // One call takes at most INT_MAX bytes; a profile file is far smaller.
    const int size = int(std::min<qsizetype>(bytes.size(), std::numeric_limits<int>::max()));
    if (size == 0)
        return QString();
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return QString();
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()),
                        length);
    return text;
}

} // namespace tellwisp
