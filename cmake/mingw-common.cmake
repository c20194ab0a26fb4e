# Shared part of the two mingw-w64 toolchain files. The -posix compilers give std::thread and std::mutex.
set(CMAKE_C_COMPILER ${FRAGMO_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FRAGMO_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${FRAGMO_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${FRAGMO_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Only the 64-bit programs can run on this machine (through wine64); ctest starts them through this.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
endif()
