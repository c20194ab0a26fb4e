#!/bin/sh
# Une las partes de un archivo partido con Fragmo XL y comprueba el resultado con su SHA-256.
# Uso: sh "unir <nombre>.sh", desde cualquier carpeta: une las partes que están junto a este script.
# The name is data, single-quoted: a "$" or a backquote in it is meant as it is.
# shellcheck disable=SC2016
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
*/*) CDPATH='' cd -P -- "${0%/*}/" || fail "No se puede entrar en la carpeta de las partes." ;;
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

# Only a tool that is not there leaves the file unverified: one that fails or prints no digest fails the join.
tool=
if command -v sha256sum >/dev/null 2>&1; then
    tool=sha256sum
    got=$(sha256sum <"$tmp") || got=
elif command -v shasum >/dev/null 2>&1; then
    tool=shasum
    got=$(shasum -a 256 <"$tmp") || got=
fi
verified=0
if [ -n "$tool" ]; then
    got=${got%%[!0-9a-f]*}
    if [ "${#got}" -ne 64 ]; then
        fail "No se ha podido comprobar el SHA-256 del archivo unido: $tool ha fallado."
    fi
    if [ "$got" != "$sha256" ]; then
        fail "El archivo restaurado no coincide con el original: alguna de las partes está dañada."
    fi
    verified=1
fi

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
