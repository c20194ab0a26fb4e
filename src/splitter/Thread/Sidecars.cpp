#include "splitter/Thread/Sidecars.h"

#include "common/FileHandle.h"
#include "unir_cmd.h"
#include "unir_sh.h"
#include "winui/Utf8.h"

#include <algorithm>
#include <string_view>

namespace {

// The scripts' texts are UTF-8 whatever the compiler makes of plain literals.
std::string Utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

// Copies text with each "@KEY@" replaced by its value. Values are never scanned again, so a name holding
// "@NAME@" stays what it is.
template <size_t N>
std::string Fill(std::string_view text, const std::pair<std::string_view, std::string> (&values)[N]) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        bool replaced = false;
        if (text[at] == '@') {
            for (const auto& [key, value] : values) {
                if (text.substr(at, key.size()) == key) {
                    out += value;
                    at += key.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[at++];
    }
    return out;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char ch : text) {
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}

// Writes text to path as a new file: a file of that name already there is never opened, and the write fails with
// ERROR_FILE_EXISTS. The failure, if any, with the file this call created removed.
std::optional<SplitFailure> WriteWhole(SplitOperation operation, const std::string& path, const std::string& text) {
    const std::wstring systemPath = winui::SystemPath(path);
    FileHandle file(
        CreateFileW(systemPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return SplitFailure{operation, path, GetLastError()};
    DWORD error = 0;
    DWORD written = 0;
    if (!WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        error = GetLastError();
    else if (written != text.size())
        error = ERROR_DISK_FULL;
    else if (!FlushFileBuffers(file.Get()))
        error = GetLastError();
    if (!file.Close() && error == 0)
        error = GetLastError();
    if (error == 0)
        return std::nullopt;
    DeleteFileW(systemPath.c_str());
    return SplitFailure{operation, path, error};
}

} // namespace

std::string HexDigest(const Sha256Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest.bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::string ChecksumFileName(const std::string& name) {
    return name + ".sha256";
}

std::string CmdJoinerName(const std::string& name) {
    std::string safe = name;
    std::replace(safe.begin(), safe.end(), '%', '_');
    std::replace(safe.begin(), safe.end(), '!', '_');
    return "Unir " + safe + ".cmd";
}

std::string ShJoinerName(const std::string& name) {
    return "unir " + name + ".sh";
}

std::vector<std::string> SidecarNames(const std::string& name) {
    return {ChecksumFileName(name), CmdJoinerName(name), ShJoinerName(name)};
}

std::string ChecksumLine(const Sha256Digest& digest, const std::string& name) {
    return HexDigest(digest) + "  " + name + "\n";
}

std::string CmdQuoted(const std::string& name) {
    std::string out = "\"";
    for (char ch : name) {
        if (ch == '%')
            out += '%';
        out += ch;
    }
    return out + "\"";
}

std::string ShQuoted(const std::string& name) {
    std::string out = "'";
    for (char ch : name) {
        if (ch == '\'')
            out += "'\\''";
        else
            out += ch;
    }
    return out + "'";
}

// The batch file is resources/joiners/unir.cmd with its values filled in. It works in its own folder (pushd also
// maps a share's path to a drive), and makes sure it is there. Every message goes to the error stream; a name
// appears only inside double quotes, where the batch language takes it as it is (percent signs doubled). The part
// numbers of the loops reach the subroutines as %1, so no name is ever inside a for loop's body, where "%i" in it
// would be taken for the loop variable.
std::string CmdJoiner(const JoinedFile& file) {
    const std::string quotedName = CmdQuoted(file.name);
    // A part's name whose number is a variable of the script (%1, %p3%): only the name's own percent signs are
    // doubled.
    auto part = [&](const std::string& number) {
        std::string quoted = quotedName;
        return quoted.insert(quoted.size() - 1, "." + number);
    };
    // Each call of a subroutine takes a group of parts, few enough that no line comes near cmd's limit of 8,191
    // characters even for the longest name.
    const int group = std::clamp(1800 / static_cast<int>(quotedName.size() + 12), 1, 16);
    const int rest = std::max(file.partCount - 1, 0); // the parts after the first
    const int groups = rest / group;
    const int last = file.partCount - 1;

    // The subroutines take the first part's number as %1; the others of the group are worked out into p1, p2...
    std::string numbers;
    if (group > 1) {
        numbers = "set /a \"p1=%1+1";
        for (int k = 2; k < group; ++k)
            numbers += ", p" + std::to_string(k) + "=%1+" + std::to_string(k);
        numbers += "\"\n";
    }
    auto number = [](int k) { return k == 0 ? std::string("%1") : "%p" + std::to_string(k) + "%"; };
    std::string checks = numbers;
    std::string appended = numbers + "copy /b /y \"%t%\"";
    for (int k = 0; k < group; ++k) {
        if (k > 0)
            checks += "if " + number(k) + " GTR " + std::to_string(last) + " goto :eof\n";
        checks += "if not exist " + part(number(k)) + " call :lack " + number(k) + "\n";
        appended += " + " + part(number(k));
    }
    appended += " \"%t%\" >nul\n";

    const std::pair<std::string_view, std::string> values[] = {
        {"@QNAME@", quotedName},
        {"@QPART0@", part("0")},
        {"@QPARTN@", part("%1")},
        {"@QFAILED@", part("%failed%")},
        {"@PARTS@", std::to_string(file.partCount)},
        {"@LAST@", std::to_string(last)},
        {"@GROUP@", std::to_string(group)},
        {"@LASTGROUP@", std::to_string(1 + (groups - 1) * group)},
        {"@FIRSTSINGLE@", std::to_string(1 + groups * group)},
        {"@SIZE@", std::to_string(file.size)},
        {"@SHA256@", HexDigest(file.sha256)},
        {"@CHECKGROUP@", checks},
        {"@APPENDGROUP@", appended},
    };
    return WithCrLf(Fill(Utf8(kUnirCmd), values));
}

// The shell script is resources/joiners/unir.sh with its values filled in.
std::string ShJoiner(const JoinedFile& file) {
    const std::pair<std::string_view, std::string> values[] = {
        {"@NAME@", ShQuoted(file.name)},
        {"@PARTS@", std::to_string(file.partCount)},
        {"@SIZE@", std::to_string(file.size)},
        {"@SHA256@", HexDigest(file.sha256)},
    };
    return Fill(Utf8(kUnirSh), values);
}

std::optional<SplitFailure> WriteSidecars(const std::string& folder, const std::string& fileName, int partCount,
                                          const FileCheck& check) {
    const JoinedFile file{fileName, partCount, check.size, check.sha256};
    if (auto failure = WriteWhole(SplitOperation::WriteChecksum, folder + ChecksumFileName(fileName),
                                  ChecksumLine(check.sha256, fileName)))
        return failure;
    if (auto failure = WriteWhole(SplitOperation::WriteJoiner, folder + CmdJoinerName(fileName), CmdJoiner(file)))
        return failure;
    return WriteWhole(SplitOperation::WriteJoiner, folder + ShJoinerName(fileName), ShJoiner(file));
}
