# The big-endian check: lira and its unit tests cross-built for s390x (IBM Z,
# 64-bit, big-endian) with Debian's g++-s390x-linux-gnu; its tests run under
# qemu-s390x.
set(LIRA_CROSS_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(LIRA_DEBIAN_ARCHITECTURE s390x)
set(LIRA_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
# Linked statically: the programs need none of the target's libraries at run
# time, so no multiarch libc6:s390x is installed, and qemu needs no sysroot
# (one given with -L hangs GoogleTest's death-test children).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
