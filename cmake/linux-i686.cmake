# The 32-bit check: lira and its unit tests cross-built for i686 with Debian's
# g++-i686-linux-gnu; its tests run under qemu-i386.
set(LIRA_CROSS_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(LIRA_DEBIAN_ARCHITECTURE i386)
set(LIRA_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
# Linked statically, as the s390x check is (cmake/linux-s390x.cmake).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# The floating point is SSE2's, as on x86-64. The number kernels compute in
# integers, so the x87's results would be the same; but the x87 reports a
# trapped exception only at its next instruction, so an overflow stored into
# a double would never reach the fault report. (Neither form keeps a
# signalling NaN in an unoptimized build: the 32-bit calling convention
# returns a float or a double in an x87 register, which quiets it.)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
