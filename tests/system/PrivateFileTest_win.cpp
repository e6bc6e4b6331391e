// Creates real files through CreatePrivateFile in a temporary folder and checks what landed on
// disk: the bytes, the access lists of the file and of the folders made for it, and that
// nothing that was there already is changed.

#include "platform/PrivateFile.h"
#include "platform/WindowsApi.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>
// aclapi.h and sddl.h need the declarations of windows.h.
#include <aclapi.h>
#include <sddl.h>

namespace tellwisp {

using testing::FileContents;

namespace {

const QByteArray Content("[Tellwisp Keys]\r\nAppID=0\r\nSecret=0\r\n");

// The access list of whatever is at `path` in the security descriptor language, with the SID
// of the user we run as written "ME"; empty when it cannot be read.
QString AccessList(const QString& path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    LPWSTR text = nullptr;
    QString list;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
        list = QString::fromWCharArray(text);
        LocalFree(text);
    }
    LocalFree(descriptor);

    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<BYTE> buffer(size);
        LPWSTR sid = nullptr;
        if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
            ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
            list.replace(QString::fromWCharArray(sid), QStringLiteral("ME"));
            LocalFree(sid);
        }
        CloseHandle(token);
    }
    return list;
}

// Wine marks its ntdll with an export of its own.
bool RunningOnWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace

class PrivateFileTest : public QObject
{
    Q_OBJECT

private slots:
    void createsAFileOpenToTheUserAlone()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString path = root.filePath(QStringLiteral("config/tellwisp/TellwispSender.ini"));

        QVERIFY(CreatePrivateFile(path, Content));

        QCOMPARE(FileContents(path), Content);
        if (RunningOnWine()) {
            QSKIP(qPrintable(QStringLiteral("Wine does not keep the access list a file is created "
                                            "with; it reports one of its own: ") +
                             AccessList(path)));
        }
        // Protected (P): nothing inherited from above; one entry: full access for this user.
        QCOMPARE(AccessList(path), QStringLiteral("D:P(A;;FA;;;ME)"));
        const QString folder = QStringLiteral("D:P(A;OICI;FA;;;ME)");
        QCOMPARE(AccessList(root.filePath(QStringLiteral("config/tellwisp"))), folder);
        QCOMPARE(AccessList(root.filePath(QStringLiteral("config"))), folder);
    }

    void neverTouchesWhatExists_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addRow("a file") << false;
        QTest::addRow("a folder") << true;
    }

    void neverTouchesWhatExists()
    {
        QFETCH(bool, folder);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString path = root.filePath(QStringLiteral("TellwispSender.ini"));
        const QByteArray userContent("[Tellwisp Keys]\r\nAppID=mine\r\n");
        if (folder) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(userContent);
        }
        const QString accessBefore = AccessList(path);

        QVERIFY(!CreatePrivateFile(path, Content));

        QCOMPARE(AccessList(path), accessBefore);
        if (!folder) {
            QCOMPARE(FileContents(path), userContent);
        }
    }
};

} // namespace tellwisp

QTEST_GUILESS_MAIN(tellwisp::PrivateFileTest)
#include "PrivateFileTest_win.moc"
