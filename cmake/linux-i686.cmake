# The 32-bit check: lira and its unit tests cross-built for i686 with
# Debian's cross compiler, linked statically and run under qemu-user. The
# floating point is the compiler's default for i686, the x87's, as a 32-bit
# distribution builds it: the number kernels compute in integers, so the
# x87's wider registers change no result (with SSE2 math the results are the
# same). Only an unoptimized build differs: the 32-bit calling convention
# returns a float or a double in an x87 register, which quiets a signalling
# NaN on the way, with SSE2 math too, so two tests of the NaN words hold in
# the optimized builds alone.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
find_program(LIRA_QEMU qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LIRA_QEMU})
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
