# Cross-building for 64-bit Windows with Debian's MinGW-w64 compiler (the POSIX-threads
# variant, which C++ threads and GoogleTest need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingwTriple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingwTriple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingwTriple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingwTriple}-windres)

# What is built names no folder of the machine it was built on (assertions' __FILE__, debugging
# information): the source tree reads as src/, the build folder as build/ and the libraries'
# prefix as deps/. This holds for the libraries built from Debian's sources with this file too.
foreach(language C CXX)
  set(CMAKE_${language}_FLAGS_INIT "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=src -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
  if(MILFEDA_WINDOWS_DEPS)
    string(APPEND CMAKE_${language}_FLAGS_INIT " -ffile-prefix-map=${MILFEDA_WINDOWS_DEPS}=deps")
  endif()
endforeach()

# Libraries and headers come from the compiler's own tree and from the cross-built
# dependencies (MILFEDA_WINDOWS_DEPS, given by scripts/windows.sh); programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingwTriple} ${MILFEDA_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives only: the release is one exe that needs nothing but Windows' own DLLs.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
# Variables the dependency builds pass on to try_compile projects.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MILFEDA_WINDOWS_DEPS)
