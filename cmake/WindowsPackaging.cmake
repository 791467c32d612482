# The Windows installer and the portable zip (make package-windows), from data/windows/: the two
# programs, the sample textures and the licence in one folder, the textures in "textures" beside
# the programs, where the program looks for them. Included by data/windows/, whose ${textures}
# are the sample textures' files in the build.
#
# The programs need no DLL: everything is linked in. They are defined after data/windows/, so
# their install rule waits for the end of the configuration.
function(cube_install_windows_programs)
  install(TARGETS cube cube-render RUNTIME DESTINATION .)
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL cube_install_windows_programs)
install(FILES ${textures} DESTINATION textures)
# Windows opens a file by its extension.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR NSIS64 ZIP)
set(CPACK_PACKAGE_NAME ${CUBE_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${CUBE_PACKAGE}-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_VENDOR "The Software Cube developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "textured cube drawn pixel by pixel in software")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The static C++ library brings its debugging sections: half of each program.
set(CPACK_STRIP_FILES ON)

# The installer: 64-bit itself (a 32-bit one would need Wine's 32-bit half, and would see the
# 32-bit registry), into "Program Files\Software Cube", for all users when run as administrator.
# What it adds to CPack's own is in data/windows/installer.nsh: a running program is closed
# before anything is replaced or removed, an earlier install is removed by its own uninstaller
# (and a failure there stops the installer), and the Apps & features entry gets the usual values
# CPack leaves out.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Software Cube")
# Apps & features: HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Software Cube. No
# version in the key, so that a newer installer finds the older one and removes it first.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Software Cube")
string(CONCAT CPACK_NSIS_DEFINES
       "Target amd64-unicode\n"
       "  !define CUBE_UNINSTALL_KEY \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
       "${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"\n"
       "  !include \"${PROJECT_SOURCE_DIR}/data/windows/installer.nsh\"")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "  Call CubeReplaceInstalled")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "  Call CubeRegisterInstall")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "  Call un.CubeBeforeRemoving")
# CPack's own removal of an earlier install asks a question and ignores the uninstaller's failure.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL OFF)
# Drawn at the screen's own resolution, as the programs are, rather than stretched by the system.
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# "Run Software Cube" on the last page; the programs are in the install folder itself.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN cube.exe)
set(CPACK_NSIS_PACKAGE_NAME "Software Cube")
set(CPACK_NSIS_DISPLAY_NAME "Software Cube")
set(CPACK_NSIS_INSTALLED_ICON_NAME cube.exe)
set(CPACK_NSIS_MUI_ICON ${CUBE_ICO})
set(CPACK_NSIS_MUI_UNIICON ${CUBE_ICO})
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")

# The start-menu entry, made here to point at the program itself with its icon (the one from
# CPACK_PACKAGE_EXECUTABLES points into a folder of its own). The start-menu folder is "Software
# Cube" too, the installer's name.
string(CONCAT CPACK_NSIS_CREATE_ICONS_EXTRA
       "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Software Cube.lnk\""
       " \"$INSTDIR\\cube.exe\" \"\" \"$INSTDIR\\cube.exe\" 0")
# The uninstaller removes the key under the vendor's and leaves the vendor's own empty: removed
# here, which comes after.
set(CPACK_NSIS_DELETE_ICONS_EXTRA
    "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Software Cube.lnk\"
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")

include(CPack)
