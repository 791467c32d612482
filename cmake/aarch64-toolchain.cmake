# Cross-building for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu. Programs run under
# qemu-user with the target's libraries from /usr/aarch64-linux-gnu (ctest uses the emulator).
#
# With CUBE_AARCH64_QT_ROOT, a folder holding Debian's arm64 Qt and the libraries it needs
# (scripts/arm64-qt-root), the window and its tools are built as well: Qt's libraries from that
# folder, its code generators (moc, uic) from the host's Qt of the same version, and programs run
# with that folder as their root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CUBE_AARCH64_QT_ROOT)
if(CUBE_AARCH64_QT_ROOT)
  set(root ${CUBE_AARCH64_QT_ROOT})
  list(APPEND CMAKE_FIND_ROOT_PATH ${root})
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
  # Qt's libraries need others of the folder, which the linker finds only when told where.
  set(CMAKE_EXE_LINKER_FLAGS_INIT
      "-Wl,-rpath-link,${root}/usr/lib/aarch64-linux-gnu:${root}/lib/aarch64-linux-gnu")
  # The emulator finds the folder's libraries by its root; Qt its plugins by the path given.
  set(CMAKE_CROSSCOMPILING_EMULATOR env QT_PLUGIN_PATH=${root}/usr/lib/aarch64-linux-gnu/qt6/plugins
                                    qemu-aarch64 -L ${root})
endif()
