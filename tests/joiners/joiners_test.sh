#!/usr/bin/env bash
# The joiners written beside the parts, run for real: the shell script under dash and bash, the batch file under
# wine's cmd, started by its own name as Explorer starts it. Hostile names, an empty file, one part, 10,000 parts, a part removed, a byte flipped, a part cut
# short and an existing file; every failure exits 1 leaving no file under the real name and no temporary file.
#   joiners_test.sh BUILD_DIR FAT32_FOLDER     every case but the 10,000 parts
#   joiners_test.sh BUILD_DIR --many-parts     10,000 parts (wine's cmd takes minutes over them)
# Wine's cmd cannot switch to code page 65001, so the batch file is run with ASCII names only; its certutil prints
# nothing, so a stand-in (stub/certutil.exe, first on WINEPATH) prints the hash as Windows' does.
set -uo pipefail
build=$1
fat=${2:-}
many=
if [ "$fat" = --many-parts ]; then
    many=1 fat=
fi
here=$(cd "$(dirname "$0")" && pwd)
wine=/usr/lib/wine/wine64
tool="$build/tests/joiners/joiner_tool.exe"
stub_dir="$build/tests/joiners/stub"
# Wine takes the names' encoding from the locale: UTF-8, so names outside ASCII reach the programs whole.
export LC_ALL=en_US.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/fragmo_joiners.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
checks=0

winpath() { printf 'Z:%s' "${1//\//\\}"; }
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
check() { # description, command...
    local what=$1
    shift
    checks=$((checks + 1))
    "$@" || fail "$what"
}

# A fresh folder holding the parts of a random file and the three files the program writes beside them.
# Sets dir, original, count.
setup() { # label name size part [base folder]
    local label=$1 name=$2 size=$3 part=$4 base=${5:-$work}
    dir="$base/$label"
    original="$base/$label.original"
    rm -rf "$dir" && mkdir -p "$dir"
    count=$(python3 "$here/make_parts.py" "$original" "$dir" "$name" "$size" "$part" "${#label}")
    local sum
    sum=$(sha256sum <"$original")
    sum=${sum%% *}
    "$wine" "$tool" write "$(winpath "$dir")" "$name" "$count" "$size" "$sum" </dev/null >/dev/null 2>"$work/tool.err" ||
        fail "$label: the files beside the parts could not be written: $(cat "$work/tool.err")"
    for f in "$name.sha256" "$(cmd_name "$name")" "unir $name.sh"; do
        [ -f "$dir/$f" ] || fail "$label: \"$f\" was not written"
    done
    # The shell script as written, checked as a script.
    check "$label: dash -n accepts \"unir $name.sh\"" dash -n "$dir/unir $name.sh"
    check "$label: shellcheck finds nothing in \"unir $name.sh\"" shellcheck "$dir/unir $name.sh"
    # A file that a name taken as code would touch or create.
    echo keep >"$dir/sentinel"
}

no_temporary() { ! compgen -G "$dir/unir-*.tmp" >/dev/null; }
joined_whole() { cmp -s "$dir/$1" "$original"; }
sentinel_kept() { [ "$(cat "$dir/sentinel")" = keep ] && [ "$(ls -A "$dir" | wc -l)" -eq "$1" ]; }

# Runs a joiner; sets status and err (its messages).
run_sh() { # shell name [from]: from "inside" runs it in the parts' folder, otherwise from elsewhere by path
    local shell=$1 name=$2
    if [ "${3:-}" = inside ]; then
        (cd "$dir" && "$shell" "./unir $name.sh") </dev/null >"$work/out" 2>"$work/err"
    else
        (cd "$work" && "$shell" "$dir/unir $name.sh") </dev/null >"$work/out" 2>"$work/err"
    fi
    status=$?
    err=$(cat "$work/err")
}
# The batch file's own name: "%" and "!" of the name become "_" there, since cmd would expand them in the path.
cmd_name() { local safe=${1//%/_}; printf 'Unir %s.cmd' "${safe//!/_}"; }
# The batch file is started by its own name as Explorer starts it: CreateProcessW on its path, which runs it by
# cmd /c with that path.
run_cmd() { # name [certutil form] [PATH of the batch file]
    local name=$1 form=${2:-} path=${3:-}
    (cd "$dir" && WINEPATH="$(winpath "$stub_dir")" FRAGMO_CERTUTIL="$form" FRAGMO_CHILD_PATH="$path" \
        "$wine" "$tool" start "$(winpath "$dir/$(cmd_name "$name")")" /q) </dev/null >"$work/out" 2>"$work/err"
    status=$?
    err=$(cat "$work/out" "$work/err")
}

expect_success() { # label name message
    local label=$1 name=$2 message=$3
    check "$label: exit 0 (got $status: $err)" [ "$status" -eq 0 ]
    check "$label: the joined file equals the original" joined_whole "$name"
    check "$label: no temporary file is left" no_temporary
    check "$label: says \"$message\" (said: $err)" grep -qF -- "$message" <<<"$err"
}
expect_failure() { # label name message [existing target kept]
    local label=$1 name=$2 message=$3
    check "$label: exit 1 (got $status: $err)" [ "$status" -eq 1 ]
    if [ -z "${4:-}" ]; then
        check "$label: no file under the real name" [ ! -e "$dir/$name" ]
    fi
    check "$label: no temporary file is left" no_temporary
    check "$label: says \"$message\" (said: $err)" grep -qF -- "$message" <<<"$err"
}

hostile=("50% off.zip" "a&b (1).txt" "it's \$HOME.txt" "-rf.bin" "año 😀.bin" "%PATH%.bin"
    "!x! ^caret^ \`date\` \$(id) ;.txt" "%i %%i %~dp0 %1.bin" "a+b,c;d=e.bin" "  espacios  .txt")
ascii_only() { LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; }

# The shell script's source, with its values still to be filled in, is a script that dash and shellcheck accept.
check "resources/joiners/unir.sh: dash -n" dash -n "$here/../../resources/joiners/unir.sh"
check "resources/joiners/unir.sh: shellcheck" shellcheck "$here/../../resources/joiners/unir.sh"

# 10,000 parts, by each joiner.
if [ -n "$many" ]; then
    setup many "datos many.bin" 50000 5
    [ "$count" -eq 10000 ] || fail "$count parts, not 10,000"
    for joiner in dash bash cmd; do
        if [ "$joiner" = cmd ]; then run_cmd "datos many.bin"; else run_sh "$joiner" "datos many.bin"; fi
        said="Se ha comprobado que es idéntico al original"
        [ "$joiner" = cmd ] && said="Se ha comprobado que es identico al original"
        expect_success "10,000 parts, $joiner" "datos many.bin" "$said"
        rm -f "$dir/datos many.bin"
    done
    rm -f "$dir/datos many.bin.7777"
    run_cmd "datos many.bin"
    expect_failure "10,000 parts less one, cmd" "datos many.bin" "Falta la parte \"datos many.bin.7777\""
    echo "$checks checks, $failures failed"
    [ "$failures" -eq 0 ]
    exit
fi

# Hostile names: each joiner rebuilds the file, and the line checks it.
for i in "${!hostile[@]}"; do
    name=${hostile[$i]}
    label="name$i"
    setup "$label" "$name" 2500 1000
    run_sh dash "$name"
    expect_success "$label dash" "$name" "Se ha comprobado que es idéntico al original"
    check "$label dash: nothing else touched" sentinel_kept 8
    # The line beside the parts checks the joined file with the system's own tools.
    check "$label: sha256sum -c accepts \"$name.sha256\"" \
        bash -c 'cd "$1" && sha256sum -c --status -- "$2"' _ "$dir" "$name.sha256"
    check "$label: shasum -a 256 -c accepts it" \
        bash -c 'cd "$1" && shasum -a 256 -c --status -- "$2"' _ "$dir" "$name.sha256"
    rm -f "$dir/$name"
    run_sh bash "$name" inside
    expect_success "$label bash" "$name" "Se ha comprobado que es idéntico al original"
    rm -f "$dir/$name"
    if ascii_only "$name"; then
        run_cmd "$name"
        expect_success "$label cmd" "$name" "Se ha comprobado que es identico al original"
        check "$label cmd: nothing else touched" sentinel_kept 8
    fi
done

# The older form of certutil's hash (bytes apart) is verified. A certutil that fails (policy, antivirus, a file
# held) or prints nothing (wine's own) is no check: the join fails and leaves nothing. Only a certutil that is not
# there gives a file that is complete but not verified, never called verified.
setup spaced "datos.bin" 2500 1000
run_cmd "datos.bin" spaced
expect_success "certutil with spaces" "datos.bin" "Se ha comprobado que es identico al original"
rm -f "$dir/datos.bin"
for form in failed silent; do
    run_cmd "datos.bin" "$form"
    expect_failure "$form certutil" "datos.bin" "No se ha podido comprobar el SHA-256 del archivo unido: certutil ha fallado."
    check "$form certutil: nothing else touched" sentinel_kept 7
done
mkdir -p "$work/no-certutil"
run_cmd "datos.bin" "" "$(winpath "$work/no-certutil")"
expect_success "no certutil" "datos.bin" "No se ha podido comprobar el SHA-256 del archivo: no se encontro certutil."
check "no certutil: says it is complete, unverified" grep -qF "Esta completo, pero no se ha comprobado" <<<"$err"
check "no certutil: not called verified" bash -c '! grep -qF "Se ha comprobado" <<<"$1"' _ "$err"
# The shell script: a sha256sum or shasum that fails or prints no digest fails the join; with neither there, the
# file is complete but unverified.
rm -f "$dir/datos.bin"
for stand_in in "sha256sum:exit 1" "sha256sum:exit 0" "shasum:exit 2" "shasum:echo short; exit 0"; do
    rm -rf "$work/bin" && mkdir -p "$work/bin"
    for tool_name in cat wc mv rm; do ln -sf "$(command -v "$tool_name")" "$work/bin/$tool_name"; done
    printf '#!/bin/sh\necho "%s: cannot read: Permission denied" >&2\n%s\n' "${stand_in%%:*}" "${stand_in#*:}" \
        >"$work/bin/${stand_in%%:*}"
    chmod +x "$work/bin/${stand_in%%:*}"
    (cd "$dir" && PATH="$work/bin" "$(command -v dash)" "./unir datos.bin.sh") </dev/null >"$work/out" 2>"$work/err"
    status=$? err=$(cat "$work/err")
    expect_failure "sh with a $stand_in" "datos.bin" \
        "No se ha podido comprobar el SHA-256 del archivo unido: ${stand_in%%:*} ha fallado."
    check "sh with a $stand_in: nothing else touched" sentinel_kept 7
done
rm -rf "$work/bin" && mkdir -p "$work/bin"
for tool_name in cat wc mv rm; do ln -sf "$(command -v "$tool_name")" "$work/bin/$tool_name"; done
(cd "$dir" && PATH="$work/bin" "$(command -v dash)" "./unir datos.bin.sh") </dev/null >"$work/out" 2>"$work/err"
status=$? err=$(cat "$work/err")
expect_success "sh without a hash tool" "datos.bin" "no se ha comprobado que sea idéntico al original"

# Started by a relative path while CDPATH names a folder holding one of the same name: the script works in its
# own folder, not in the one CDPATH would pick.
setup cdpath "datos.bin" 2500 1000
mkdir -p "$work/decoy/cdpath"
for shell in dash bash; do
    (cd "$work" && CDPATH="$work/decoy" "$shell" "cdpath/unir datos.bin.sh") </dev/null >"$work/out" 2>"$work/err"
    status=$? err=$(cat "$work/err")
    expect_success "CDPATH, $shell" "datos.bin" "Se ha comprobado que es idéntico al original"
    check "CDPATH, $shell: nothing in the other folder" [ -z "$(ls -A "$work/decoy/cdpath")" ]
    rm -f "$dir/datos.bin"
done

# Sizes: an empty file (no parts), one part, and parts that a wildcard would list out of order.
for shape in "empty 0 1000" "one 999 4096" "eleven 10001 1000"; do
    read -r label size part <<<"$shape"
    setup "$label" "datos $label.bin" "$size" "$part"
    run_sh dash "datos $label.bin"
    expect_success "$label dash" "datos $label.bin" "Se ha comprobado que es idéntico al original"
    rm -f "$dir/datos $label.bin"
    run_sh bash "datos $label.bin"
    expect_success "$label bash" "datos $label.bin" "Se ha comprobado que es idéntico al original"
    rm -f "$dir/datos $label.bin"
    run_cmd "datos $label.bin"
    expect_success "$label cmd" "datos $label.bin" "Se ha comprobado que es identico al original"
done

# Faults, for each joiner, with a plain and a hostile name.
for name in "datos.bin" "50% off.zip" "año 😀.bin"; do
    joiners=(dash bash)
    ascii_only "$name" && joiners+=(cmd)
    for joiner in "${joiners[@]}"; do
        run() { if [ "$joiner" = cmd ]; then run_cmd "$name"; else run_sh "$joiner" "$name"; fi; }
        label="$joiner, $name"
        setup fault "$name" 25000 1000
        rm "$dir/$name.7" "$dir/$name.12"
        run
        expect_failure "$label, two parts removed" "$name" "Falta la parte \"$name.7\""
        check "$label: names every missing part" grep -qF -- "Falta la parte \"$name.12\"" <<<"$err"

        setup fault "$name" 25000 1000
        printf '\x55' | dd of="$dir/$name.13" bs=1 seek=500 conv=notrunc status=none
        run
        expect_failure "$label, a byte flipped" "$name" "no coincide con el original"

        setup fault "$name" 25000 1000
        truncate -s 999 "$dir/$name.3"
        run
        expect_failure "$label, a part cut short" "$name" "no tiene el tama"

        setup fault "$name" 25000 1000
        echo "already here" >"$dir/$name"
        run
        expect_failure "$label, the file already there" "$name" "Ya existe un archivo" kept
        check "$label: the existing file is untouched" [ "$(cat "$dir/$name")" = "already here" ]
    done
done

# The real worker writes the files, and the system's sha256sum agrees with the line.
mkdir -p "$work/src" "$work/split"
head -c 3000000 /dev/urandom >"$work/src/a&b (1).txt"
if "$wine" "$tool" split "$(winpath "$work/src/a&b (1).txt")" "$(winpath "$work/split")" 1000000 </dev/null \
    >/dev/null 2>"$work/tool.err"; then
    dir="$work/split" original="$work/src/a&b (1).txt"
    run_sh dash "a&b (1).txt"
    expect_success "split, dash" "a&b (1).txt" "Se ha comprobado que es idéntico al original"
    check "split: sha256sum -c accepts the worker's line" \
        bash -c 'cd "$1" && sha256sum -c --status "a&b (1).txt.sha256"' _ "$work/split"
    check "split: the restorer is there too" [ -f "$work/split/Restaurador de a&b (1).txt.exe" ]
else
    fail "the worker could not split: $(cat "$work/tool.err")"
fi

# On a FAT32 stick: no hard links, and the rename must still never replace a file. (A name in ASCII: fusefat,
# which stands in for a kernel without vfat, takes no other.)
if [ -n "$fat" ]; then
    fat_name="it's \$HOME & 50% (1).txt"
    setup fat "$fat_name" 25000 1000 "$fat"
    check "FAT32: no hard links there" bash -c '! ln "$1/sentinel" "$1/link" 2>/dev/null' _ "$dir"
    run_sh dash "$fat_name"
    expect_success "FAT32, dash" "$fat_name" "Se ha comprobado que es idéntico al original"
    rm -f "$dir/$fat_name"
    echo "already here" >"$dir/$fat_name"
    run_sh bash "$fat_name"
    expect_failure "FAT32, existing file" "$fat_name" "Ya existe un archivo" kept
    check "FAT32: the existing file is untouched" [ "$(cat "$dir/$fat_name")" = "already here" ]
    rm -rf "$dir"
else
    fail "no FAT32 folder given"
fi

echo "$checks checks, $failures failed"
[ "$failures" -eq 0 ]
