# Writes OUT, a C++ header holding the text of IN as the UTF-8 string NAME, so that a script the program writes
# out can live in a file of its own and still be part of the program. Line ends become LF whatever the checkout
# made of them. Run as: cmake -DIN=... -DOUT=... -DNAME=... -P embed_text.cmake
file(READ "${IN}" text)
string(REPLACE "\r" "" text "${text}")
set(delimiter "fragmo_text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${IN} holds the raw string's closing sequence )${delimiter}\"")
endif()
file(WRITE "${OUT}.new"
    "// Made at build time from ${IN} by cmake/embed_text.cmake: edit that file, not this one.\n"
    "#pragma once\n\n#include <string_view>\n\n"
    "inline constexpr std::u8string_view ${NAME} = u8R\"${delimiter}(${text})${delimiter}\";\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
