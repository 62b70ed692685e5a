# The 32-bit check: lira and its unit tests cross-built for i686 with
# Debian's cross compiler, linked statically and run under qemu-user. The
# floating point is SSE2's, as on x86-64. The number kernels compute in
# integers, so the x87's results would be the same; but the x87 reports a
# trapped exception only at its next instruction, so an overflow stored into
# a double would never reach the fault report. (Neither form keeps a
# signalling NaN in an unoptimized build: the 32-bit calling convention
# returns a float or a double in an x87 register, which quiets it.)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
find_program(LIRA_QEMU qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LIRA_QEMU})
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
