# Cross build for 64-bit ARM Linux with Debian's cross compiler (crossbuild-essential-arm64)
# and the arm64 builds of the libraries installed beside the amd64 ones through multiarch
# (scripts/install-deps.sh --arm64). Programs built here run under qemu-user: CMake prefixes
# the emulator to tests, test discovery and build-time tools (the content generators).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(_triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${_triple}-gcc)
set(CMAKE_CXX_COMPILER ${_triple}-g++)
# GCC fuses a multiply and an add into one instruction on arm64 unless told not to; x86-64's
# baseline has no fused form. Unfused, the game's own arithmetic rounds as on the desktop, so
# the same seed plays the same until a library's arithmetic (Debian's arm64 Bullet and Recast
# are built fused) parts them.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")
# Libraries, CMake package files and pkg-config files from the multiarch folders
# (/usr/lib/aarch64-linux-gnu/...); headers in /usr/include serve every architecture.
set(CMAKE_LIBRARY_ARCHITECTURE ${_triple})
set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# The host's own libraries must never be picked up by a search that falls through.
list(APPEND CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake
     /usr/lib/x86_64-linux-gnu/pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${_triple}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# qemu-user runs the arm64 programs with the multiarch loader and C library (libc6:arm64, in
# /lib/aarch64-linux-gnu beside the libraries the program loads). Not with the cross
# compiler's copy under /usr/aarch64-linux-gnu: that loader is of another point release than
# the multiarch C library it would then load, and a thread never starts under the pair.
find_program(STILLFIRE_QEMU_AARCH64 qemu-aarch64 REQUIRED DOC "qemu-user for arm64 (qemu-user)")
set(CMAKE_CROSSCOMPILING_EMULATOR "${STILLFIRE_QEMU_AARCH64};-L;/" CACHE STRING
    "Runs the arm64 programs on this machine")

# The game's JNI library links the virtual machine of the target: only an arm64 JDK will do.
set(_arm64_jdk /usr/lib/jvm/java-17-openjdk-arm64)
if(EXISTS "${_arm64_jdk}/include/jni.h" AND EXISTS "${_arm64_jdk}/lib/server/libjvm.so")
  set(JAVA_HOME "${_arm64_jdk}")
else()
  set(CMAKE_DISABLE_FIND_PACKAGE_JNI ON)
endif()
