# The browser edition's toolchain: clang 19 for wasm32-wasi with wasi-libc
# and libc++ (built without C++ exceptions), linked by wasm-ld; the module
# is then passed through binaryen's wasm-opt --asyncify.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(LIRA_WEB ON)

set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_EXECUTABLE_SUFFIX_CXX .wasm)
# wasi-libc gives <csignal> its types (the core's sig_atomic_t fields) only
# with signal emulation asked for; nothing calls its functions.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -D_WASI_EMULATED_SIGNAL")
# A reactor, not a command: a command's export runs the constructors on every
# call, and Asyncify's glue calls the entry again to resume it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mexec-model=reactor -Wl,--strip-all")
