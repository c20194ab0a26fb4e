#include "splitter/Thread/Sidecars.h"

#include "common/FileHandle.h"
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

// The script works in its own folder (pushd also maps a share's path to a drive), and makes sure it is there.
// Every message goes to the error stream; a name appears only inside double quotes, where the batch
// language takes it as it is (percent signs doubled). The part numbers of the loops reach the subroutines
// as %1, so no name is ever inside a for loop's body, where "%i" in it would be taken for the loop variable.
constexpr std::u8string_view kCmdHead = u8R"(@echo off
rem Une las partes de un archivo partido con Fragmo XL y comprueba el resultado con su SHA-256.
rem Doble clic, o desde una consola en cualquier carpeta; con /q no espera una tecla al terminar.
setlocal EnableExtensions DisableDelayedExpansion
set "NoDefaultCurrentDirectoryInExePath=1"
set "cp="
for /f "tokens=2 delims=:." %%c in ('chcp') do set "cp=%%c"
chcp 65001 >nul 2>&1
pushd "%~dp0"
if not exist "%~nx0" goto nofolder
set "t="
set "missing="
set "failed="
set "hashed="
set "verified="
if exist @QNAME@ goto exists
)";

constexpr std::u8string_view kCmdCheckParts = u8R"(for /L %%i in (0,@GROUP@,@LAST@) do call :check %%i
if defined missing goto missing
)";

constexpr std::u8string_view kCmdPickTemporary = u8R"(:pick
set "t=unir-%RANDOM%-%RANDOM%.tmp"
if exist "%t%" goto pick
)";

constexpr std::u8string_view kCmdNoParts = u8R"(type nul >"%t%"
if not exist "%t%" goto notemp
)";

constexpr std::u8string_view kCmdFirstPart = u8R"(copy /b /y @QPART0@ "%t%" >nul
if errorlevel 1 set "failed=0"
if not exist "%t%" goto notemp
if defined failed goto copyfail
)";

constexpr std::u8string_view kCmdGroups =
    u8R"(for /L %%i in (1,@GROUP@,@LASTGROUP@) do if not defined failed call :append %%i
)";

constexpr std::u8string_view kCmdSingles =
    u8R"(for /L %%i in (@FIRSTSINGLE@,1,@LAST@) do if not defined failed call :append1 %%i
)";

constexpr std::u8string_view kCmdJoined = u8R"(if defined failed goto copyfail
)";

constexpr std::u8string_view kCmdTail = u8R"(set "got="
for %%a in ("%t%") do set "got=%%~za"
if not "%got%"=="@SIZE@" goto wrongsize
if "@SIZE@"=="0" set "verified=1"
if "@SIZE@"=="0" goto rename
for /f "delims=" %%h in ('certutil -hashfile "%t%" SHA256 2^>nul') do (
    set "line=%%h"
    call :hashline
)
if defined verified goto rename
if defined hashed goto damaged
>&2 echo No se ha podido comprobar el SHA-256 del archivo: no se encontró certutil.

:rename
if exist @QNAME@ goto exists
ren "%t%" @QNAME@
if exist "%t%" goto renamefail
if not exist @QNAME@ goto renamefail
set "t="
if defined verified goto verified
>&2 echo Archivo Restaurado: @QNAME@. Está completo, pero no se ha comprobado que sea idéntico al original.
goto success

:verified
>&2 echo Archivo Restaurado: @QNAME@. Se ha comprobado que es idéntico al original.
goto success

:exists
>&2 echo Ya existe un archivo @QNAME@ en esta carpeta: no se ha tocado.
goto fail

:missing
>&2 echo No se ha unido nada.
goto fail

:nofolder
>&2 echo No se puede entrar en la carpeta de las partes.
goto fail

:notemp
>&2 echo No se puede crear un archivo temporal en esta carpeta.
goto fail

:copyfail
>&2 echo No se pudieron unir las partes a partir de @QFAILED@.
goto fail

:wrongsize
>&2 echo El archivo unido no tiene el tamaño del original, @SIZE@ bytes: alguna de las partes está incompleta o es más larga de lo que era.
goto fail

:damaged
>&2 echo El archivo restaurado no coincide con el original: alguna de las partes está dañada.
goto fail

:renamefail
>&2 echo No se pudo dar al archivo unido el nombre @QNAME@.
goto fail

:success
popd
if defined cp chcp %cp% >nul 2>&1
if /i not "%~1"=="/q" pause
exit /b 0

:fail
if defined t if exist "%t%" del /f /q "%t%" >nul 2>&1
popd
if defined cp chcp %cp% >nul 2>&1
if /i not "%~1"=="/q" pause
exit /b 1

rem One line of certutil's output: a hash is 64 hexadecimal digits, bytes apart on older Windows.
:hashline
set "l=%line: =%"
if not defined l goto :eof
if "%l:~63,1%"=="" goto :eof
if not "%l:~64,1%"=="" goto :eof
if not "%l::=%"=="%l%" goto :eof
if not "%l:.=%"=="%l%" goto :eof
set "hashed=1"
if /i "%l%"=="@SHA256@" set "verified=1"
goto :eof

)";

constexpr std::u8string_view kSh = u8R"(#!/bin/sh
# Une las partes de un archivo partido con Fragmo XL y comprueba el resultado con su SHA-256.
# Uso: sh "unir <nombre>.sh", desde cualquier carpeta: une las partes que están junto a este script.
name=@NAME@
parts=@PARTS@
size=@SIZE@
sha256=@SHA256@

tmp=
say() {
    printf '%s\n' "$1" >&2
}
fail() {
    say "$1"
    if [ -n "$tmp" ]; then
        rm -f -- "$tmp"
    fi
    exit 1
}
trap 'fail "La unión se ha interrumpido."' HUP INT TERM

case $0 in
*/*) cd -- "${0%/*}/" || fail "No se puede entrar en la carpeta de las partes." ;;
esac
if [ -e "./$name" ] || [ -L "./$name" ]; then
    fail "Ya existe un archivo \"$name\" en esta carpeta: no se ha tocado."
fi

missing=0
i=0
while [ "$i" -lt "$parts" ]; do
    if [ ! -f "./$name.$i" ]; then
        say "Falta la parte \"$name.$i\" en esta carpeta."
        missing=1
    fi
    i=$((i + 1))
done
if [ "$missing" -ne 0 ]; then
    fail "No se ha unido nada."
fi

# A temporary file of our own (noclobber never opens an existing one), removed on every way out but success.
n=0
while :; do
    candidate=./unir-$$-$n.tmp
    if (set -C && : >"$candidate") 2>/dev/null; then
        tmp=$candidate
        break
    fi
    n=$((n + 1))
    if [ "$n" -ge 100 ]; then
        fail "No se puede crear un archivo temporal en esta carpeta."
    fi
done

# The parts in their order, a few dozen to each cat.
i=0
while [ "$i" -lt "$parts" ]; do
    first=$i
    set --
    while [ "$i" -lt "$parts" ] && [ "$#" -lt 64 ]; do
        set -- "$@" "./$name.$i"
        i=$((i + 1))
    done
    if ! cat -- "$@" >>"$tmp"; then
        fail "No se pudieron unir las partes de la \"$name.$first\" en adelante."
    fi
done

got=$(wc -c <"$tmp") || fail "No se puede leer el archivo unido."
got=$((got))
if [ "$got" != "$size" ]; then
    fail "El archivo unido no tiene el tamaño del original, $size bytes: alguna de las partes está incompleta o es más larga de lo que era."
fi

if command -v sha256sum >/dev/null 2>&1; then
    got=$(sha256sum <"$tmp")
elif command -v shasum >/dev/null 2>&1; then
    got=$(shasum -a 256 <"$tmp")
else
    got=
fi
got=${got%%[!0-9a-f]*}
case $got in
"$sha256") verified=1 ;;
"") verified=0 ;;
*) fail "El archivo restaurado no coincide con el original: alguna de las partes está dañada." ;;
esac

# mv -n never replaces a file that appeared meanwhile; whether the rename took is seen, not assumed. No link is
# made: FAT32 and exFAT have none.
if [ -e "./$name" ] || [ -L "./$name" ]; then
    fail "Ya existe un archivo \"$name\" en esta carpeta: no se ha tocado."
fi
mv -n -- "$tmp" "./$name" 2>/dev/null
if [ -e "$tmp" ] || [ ! -f "./$name" ]; then
    fail "No se pudo dar al archivo unido el nombre \"$name\"."
fi
tmp=
if [ "$verified" -eq 1 ]; then
    say "Archivo Restaurado: \"$name\". Se ha comprobado que es idéntico al original."
else
    say "Archivo Restaurado: \"$name\". Está completo, pero no se ha comprobado que sea idéntico al original: no se encontró sha256sum ni shasum."
fi
exit 0
)";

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
    return "Unir " + name + ".cmd";
}

std::string ShJoinerName(const std::string& name) {
    return "unir " + name + ".sh";
}

std::vector<std::string> SidecarNames(const std::string& name) {
    return {ChecksumFileName(name), CmdJoinerName(name), ShJoinerName(name)};
}

std::optional<std::string> ExistingSidecar(const std::string& folder, const std::string& name) {
    for (const std::string& sidecar : SidecarNames(name)) {
        const std::string path = folder + sidecar;
        if (GetFileAttributesW(winui::SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES)
            return path;
    }
    return std::nullopt;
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
    const std::pair<std::string_view, std::string> values[] = {
        {"@QNAME@", quotedName},
        {"@QPART0@", part("0")},
        {"@QFAILED@", part("%failed%")},
        {"@LAST@", std::to_string(last)},
        {"@GROUP@", std::to_string(group)},
        {"@LASTGROUP@", std::to_string(1 + (groups - 1) * group)},
        {"@FIRSTSINGLE@", std::to_string(1 + groups * group)},
        {"@SIZE@", std::to_string(file.size)},
        {"@SHA256@", HexDigest(file.sha256)},
    };
    std::string text = Fill(Utf8(kCmdHead), values);
    if (file.partCount > 0)
        text += Fill(Utf8(kCmdCheckParts), values);
    text += Fill(Utf8(kCmdPickTemporary), values);
    if (file.partCount == 0) {
        text += Fill(Utf8(kCmdNoParts), values);
    } else {
        text += Fill(Utf8(kCmdFirstPart), values);
        if (groups > 0)
            text += Fill(Utf8(kCmdGroups), values);
        if (rest % group > 0)
            text += Fill(Utf8(kCmdSingles), values);
        text += Fill(Utf8(kCmdJoined), values);
    }
    text += Fill(Utf8(kCmdTail), values);

    // The subroutines take the first part's number as %1; the others of the group are worked out into p1, p2...
    auto numbers = [&](int count) {
        std::string line = "set /a \"p1=%1+1";
        for (int k = 2; k < count; ++k)
            line += ", p" + std::to_string(k) + "=%1+" + std::to_string(k);
        return line + "\"\n";
    };
    auto number = [](int k) { return k == 0 ? std::string("%1") : "%p" + std::to_string(k) + "%"; };
    if (file.partCount > 0) {
        text += "rem Parts %1 and the next ones of its group: names those missing.\n:check\n";
        if (group > 1)
            text += numbers(group);
        for (int k = 0; k < group; ++k) {
            if (k > 0)
                text += "if " + number(k) + " GTR " + std::to_string(last) + " goto :eof\n";
            text += "if not exist " + part(number(k)) + " (>&2 echo Falta la parte " + part(number(k)) +
                    Utf8(u8" en esta carpeta.& set \"missing=1\")\n");
        }
        text += "goto :eof\n\n";
    }
    if (groups > 0) {
        text += "rem Parts %1 and the next ones of its group, appended to the temporary file.\n:append\n";
        if (group > 1)
            text += numbers(group);
        text += "copy /b /y \"%t%\"";
        for (int k = 0; k < group; ++k)
            text += " + " + part(number(k));
        text += " \"%t%\" >nul\nif errorlevel 1 set \"failed=%1\"\ngoto :eof\n\n";
    }
    if (rest % group > 0) {
        text += "rem Part %1 appended to the temporary file.\n:append1\ncopy /b /y \"%t%\" + " + part("%1") +
                " \"%t%\" >nul\nif errorlevel 1 set \"failed=%1\"\ngoto :eof\n";
    }
    return WithCrLf(text);
}

std::string ShJoiner(const JoinedFile& file) {
    const std::pair<std::string_view, std::string> values[] = {
        {"@NAME@", ShQuoted(file.name)},
        {"@PARTS@", std::to_string(file.partCount)},
        {"@SIZE@", std::to_string(file.size)},
        {"@SHA256@", HexDigest(file.sha256)},
    };
    return Fill(Utf8(kSh), values);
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
