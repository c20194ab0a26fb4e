// Stands in for Windows' certutil on wine's PATH, whose own certutil prints nothing: "certutil -hashfile <file>
// SHA256" prints the hash as certutil does. FRAGMO_CERTUTIL picks the form: "spaced" for the bytes apart of
// older Windows, "silent" for wine's stub (nothing at all, status 0), "failed" for a certutil that cannot read the
// file (its failure lines and status); otherwise the form of current Windows.
#include "common/Sha256.h"
#include "common/FileHandle.h"
#include "winui/Utf8.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main() {
    const char* style = std::getenv("FRAGMO_CERTUTIL");
    const std::string form = style ? style : "";
    if (form == "silent")
        return 0;
    if (form == "failed") { // as when another program holds the file, or a policy blocks the tool
        std::printf("CertUtil: -hashfile command FAILED: 0x80070020 (WIN32: 32 ERROR_SHARING_VIOLATION)\r\n"
                    "CertUtil: The process cannot access the file because it is being used by another process.\r\n");
        return -2147024864;
    }
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count != 4 || std::wstring(args[1]) != L"-hashfile" || std::wstring(args[3]) != L"SHA256") {
        std::printf("CertUtil: -hashfile command FAILED: 0x80070057 (WIN32: 87 ERROR_INVALID_PARAMETER)\r\n");
        return 87;
    }
    FileHandle file(CreateFileW(args[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsOpen()) {
        std::printf("CertUtil: -hashfile command FAILED: 0x80070002 (WIN32: 2 ERROR_FILE_NOT_FOUND)\r\n");
        return 2;
    }
    Sha256 sha;
    std::vector<char> buffer(1 << 16);
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0)
        sha.Update(buffer.data(), got);
    const Sha256Digest digest = sha.Final();
    std::string hex;
    for (size_t i = 0; i < sizeof digest.bytes; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", digest.bytes[i]);
        if (form == "spaced" && i > 0)
            hex += ' ';
        hex += pair;
    }
    std::printf("SHA256 hash of %s:\r\n%s\r\nCertUtil: -hashfile command completed successfully.\r\n",
                winui::Narrow(args[2]).c_str(), hex.c_str());
    LocalFree(args);
    return 0;
}
