# What every Linux cross build shares, included by the toolchain file of one
# processor (linux-arm64.cmake, linux-s390x.cmake, linux-i686.cmake), which
# sets before it:
#   LIRA_CROSS_TRIPLE         the GNU triple of Debian's cross compiler (aarch64-linux-gnu)
#   CMAKE_SYSTEM_PROCESSOR    the processor as CMake names it (aarch64)
#   LIRA_DEBIAN_ARCHITECTURE  the Debian architecture of the package (arm64)
#   LIRA_QEMU                 the qemu-user program that runs the target's programs (qemu-aarch64)
# and after it whatever else that processor's build needs (static linking,
# floating-point flags). A dynamically linked target's C and C++ libraries are
# Debian's multiarch ones (libc6:arm64, installed with `dpkg
# --add-architecture`), so qemu finds the dynamic loader where the program
# names it, with no -L sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${LIRA_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LIRA_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${LIRA_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The tests run the target's programs under qemu-user: CMake's own calls
# (GoogleTest's discovery, add_test) and the comparison with the native
# program through this emulator, and the programs the tests start through sh
# or tmux (label starts_programs) through binfmt_misc.
find_program(LIRA_QEMU_PROGRAM ${LIRA_QEMU})
if(LIRA_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LIRA_QEMU_PROGRAM})
endif()
