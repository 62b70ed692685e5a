# The arm64 (aarch64) Linux edition, cross-built with Debian's
# g++-aarch64-linux-gnu; its tests run under qemu-aarch64.
set(LIRA_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LIRA_DEBIAN_ARCHITECTURE arm64)
set(LIRA_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
