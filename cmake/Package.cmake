# Installing: `cmake --install` (`make install`) puts the programs in bin/, the
# data files in share/vetlan/ and the examples in share/vetlan/examples/, where
# an installed trov finds them from its own folder (../share/vetlan/). Each
# program and data file brings its own rule where it is built; this file adds
# what only an installed copy needs (the menu entry, its icon, the manual pages,
# the package's documents) and the Debian package of `make deb`.

set(VETLAN_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(VETLAN_VERSION ${PROJECT_VERSION})
file(MAKE_DIRECTORY ${VETLAN_PACKAGING_DIR})
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The menu icon at the sizes menus ask for most, cut from the splash picture.
set(icons "")
foreach(size 32 48 64)
  set(icon ${VETLAN_PACKAGING_DIR}/icon-${size}/vetlan.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VETLAN_PACKAGING_DIR}/icon-${size}
    COMMAND make_icon ${VETLAN_BIN_DIR}/TROV.PAL ${VETLAN_BIN_DIR}/TROV.SCR ${size} ${icon}
    DEPENDS make_icon ${VETLAN_BIN_DIR}/TROV.PAL ${VETLAN_BIN_DIR}/TROV.SCR
    COMMENT "Making the ${size}x${size} menu icon"
    VERBATIM)
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the changelog, compressed as Debian keeps them.
set(compressed "")
foreach(page trov.1 trovlogo.1 changelog)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${page} ${VETLAN_PACKAGING_DIR}/${page} @ONLY)
  add_custom_command(
    OUTPUT ${VETLAN_PACKAGING_DIR}/${page}.gz
    COMMAND gzip -9 -n -f -k ${VETLAN_PACKAGING_DIR}/${page}
    DEPENDS ${VETLAN_PACKAGING_DIR}/${page}
    COMMENT "Compressing ${page}"
    VERBATIM)
  list(APPEND compressed ${VETLAN_PACKAGING_DIR}/${page}.gz)
endforeach()
install(FILES ${VETLAN_PACKAGING_DIR}/trov.1.gz ${VETLAN_PACKAGING_DIR}/trovlogo.1.gz DESTINATION share/man/man1)
install(FILES ${VETLAN_PACKAGING_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION share/doc/vetlan)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME vetlan)

add_custom_target(packaging_files ALL DEPENDS ${icons} ${compressed})
add_dependencies(packaging_files splash_picture)

# The menu entry names the installed program and examples, so it is written
# when installing, under the prefix of that installation (a prefix off the PATH
# works too).
set(desktop_file ${VETLAN_PACKAGING_DIR}/vetlan.desktop)
install(CODE "
  set(VETLAN_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/bin/trov\")
  set(VETLAN_EXAMPLES_DIR \"\${CMAKE_INSTALL_PREFIX}/share/vetlan/examples\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/vetlan.desktop.in\" \"${desktop_file}\" @ONLY)
")
install(FILES ${desktop_file} DESTINATION share/applications)

# `make deb`: the Debian package, its dependencies worked out from the shared
# libraries the programs use.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vetlan)
set(CPACK_PACKAGE_VENDOR "the Vetlan developers")
set(CPACK_PACKAGE_CONTACT "Vetlan developers <vetlan@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching environment for dynamic data structures")
set(CPACK_PACKAGE_DESCRIPTION
"Vetlan is a teaching environment for courses on dynamic data structures.
A student types a program in a small Pascal-like language into a
syntax-highlighting editor and runs it (fast, animated, to the cursor or one
line at a time) while windows show its variables, its node heap drawn as a
binary tree, its deque, its stack and its output screen. Errors stop the run
with a numbered message and put the cursor on the fault.

The package holds the environment trov with its menu entry, the picture
program trovlogo, the data files, example programs and a batch runner for
checking many programs against the same input. The screens and messages are
in Russian.

The 8x8 bitmap font compiled in is the console font 866_8x8.psf of the
console-cyrillic package, which is in the public domain.")
# The files go under /usr, whatever prefix `make install` uses here.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
