# Settings every target of the project shares.

# Warnings are errors everywhere; the sources are UTF-8 and so are their string literals, which the programs
# hand to the system's wide ("W") functions through one conversion.
function(fragmo_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wshadow -finput-charset=UTF-8)
    target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
endfunction()

# Programs carry their C and C++ runtimes inside, so they need only DLLs that ship with Windows.
function(fragmo_static_runtime target)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
endfunction()

# Places a program in dist/<arch>/ under a fixed name.
function(fragmo_dist target name)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${FRAGMO_DIST})
endfunction()

# A program that ships: no symbol table or debugging data in the image.
function(fragmo_ship target)
    target_link_options(${target} PRIVATE -s)
endfunction()

# The splitter's code, for size: it carries the restorer and its pictures, and its windows and texts run at the
# speed of the person using them. The paths that are not (fragmo_fast) keep the release build's optimisation.
# Each function and datum in a section of its own, so that the linker drops what nothing uses.
function(fragmo_small target)
    target_compile_options(${target} PRIVATE -Os -ffunction-sections -fdata-sections)
endfunction()

function(fragmo_fast)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -O3)
endfunction()
