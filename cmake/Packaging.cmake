# The Debian package (make package): what data/ installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${CUBE_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Software Cube developers")
set(CPACK_PACKAGE_CONTACT "The Software Cube developers <developers@softcube.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "textured cube drawn pixel by pixel in software")
set(CPACK_PACKAGE_DESCRIPTION [[
A small desktop program that renders a rotating cube entirely in software,
in exact 80-bit extended arithmetic: outlines, and faces filled with the
texels of a 24-bit BMP image. Sliders rotate the cube and choose how much of
the image covers each face. Check boxes switch the outline, the texture, the
perspective view and a spin timer.

cube-render writes the frame the window would show without a display. Sample
textures come with the program.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link, found by dpkg-shlibdeps; then what the toolkit loads at run
# time: its window-system plugins, and the font the window asks for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
