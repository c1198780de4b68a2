# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the POSIX thread
# flavour: std::thread and std::mutex need it). Usage:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZUV_WIN_DEPS=<prefix> ...
# ZUV_WIN_DEPS is the prefix the static libpng and libjpeg-turbo were installed to.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZUV_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZUV_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZUV_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZUV_MINGW}-windres)

# Try-compiles see the same deps prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZUV_WIN_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${ZUV_MINGW} ${ZUV_WIN_DEPS})
# Host programs (juceaide, sh) come from the build machine; everything linked
# into a Windows binary from the mingw tree or the deps prefix.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# No mingw runtime DLLs next to the plug-in or the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
