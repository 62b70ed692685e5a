# The browser edition's toolchain: clang 19 for wasm32-wasi with wasi-libc
# and libc++ (built without C++ exceptions), linked by wasm-ld; the module
# is then passed through binaryen's wasm-opt --asyncify.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(LIRA_WEB ON)

set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_EXECUTABLE_SUFFIX_CXX .wasm)
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--strip-all")
