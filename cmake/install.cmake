# What `cmake --install` puts where (GNUInstallDirs; the Debian package in debian/ installs the
# same tree under /usr). The programs and the modules they load from beside themselves live in
# lib/zentavo (a tree with tests adds the project's shared libraries there), the commands are
# links in bin/; the guard's unit, bus policy and polkit action, the desktop entries, icons,
# AppStream metainfo and man pages go where the desktop and systemd look for them. Components:
# "desktop" (the desktop program and the web console), "guard" and "backend".
include(GNUInstallDirs)
set(ZENTAVO_INSTALL_PROGRAM_DIR "lib/zentavo" CACHE STRING
    "Where the programs and their modules go, below the prefix")
set(_zentavo_program_dir "${ZENTAVO_INSTALL_PROGRAM_DIR}")

install(TARGETS zentavo-desktop zentavo-web ${ZENTAVO_MODULES}
  RUNTIME DESTINATION ${_zentavo_program_dir} LIBRARY DESTINATION ${_zentavo_program_dir} COMPONENT desktop)
install(TARGETS zentavo-backend RUNTIME DESTINATION ${_zentavo_program_dir} COMPONENT backend)
install(TARGETS zentavo-guard RUNTIME DESTINATION ${_zentavo_program_dir} COMPONENT guard)
if(NOT ZENTAVO_STATIC_PROGRAMS)
  # The programs load the project's libraries from beside themselves.
  foreach(program zentavo-desktop zentavo-web zentavo-backend zentavo-guard)
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endforeach()
  get_property(_zentavo_libraries GLOBAL PROPERTY ZENTAVO_PROJECT_LIBRARIES)
  foreach(library IN LISTS _zentavo_libraries)
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
      install(TARGETS ${library} LIBRARY DESTINATION ${_zentavo_program_dir} COMPONENT desktop)
    endif()
  endforeach()
endif()
# The commands on the path.
foreach(program zentavo-desktop zentavo-web zentavo-backend)
  if(program STREQUAL "zentavo-backend")
    set(component backend)
  else()
    set(component desktop)
  endif()
  install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"../${_zentavo_program_dir}/${program}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" SYMBOLIC)"
    COMPONENT ${component})
endforeach()

# The guard's system files, naming where it is installed (the prefix of `cmake --install`, which
# may differ from the configured one).
install(CODE "set(ZENTAVO_PROGRAM_DIR \"\${CMAKE_INSTALL_PREFIX}/${_zentavo_program_dir}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/guard/system/zentavo-guard.service\"
    \"${CMAKE_BINARY_DIR}/installed/zentavo-guard.service\" @ONLY)
  configure_file(\"${CMAKE_SOURCE_DIR}/guard/system/settings.json.in\"
    \"${CMAKE_BINARY_DIR}/installed/guard-settings.json\" @ONLY)" COMPONENT guard)
install(FILES ${CMAKE_BINARY_DIR}/installed/zentavo-guard.service
  DESTINATION lib/systemd/system COMPONENT guard)
install(FILES ${CMAKE_SOURCE_DIR}/guard/system/com.zentavo.Guard.conf
  DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/system.d COMPONENT guard)
install(FILES ${CMAKE_SOURCE_DIR}/guard/system/com.zentavo.guard.policy
  DESTINATION ${CMAKE_INSTALL_DATADIR}/polkit-1/actions COMPONENT guard)
install(FILES ${CMAKE_BINARY_DIR}/installed/guard-settings.json
  DESTINATION /etc/zentavo-guard RENAME settings.json COMPONENT guard)
# The family's layout (the program's account and folders), shared by the package's maintainer
# scripts and scripts/install-guard.sh.
install(FILES ${CMAKE_SOURCE_DIR}/scripts/zentavo-layout.sh
  DESTINATION ${_zentavo_program_dir} COMPONENT guard)

# The machine's settings over the compiled ones (none set: every entry as built), in the one
# folder every program reads, whatever the prefix.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/settings.json
  DESTINATION /etc/zentavo COMPONENT desktop)

# Desktop integration.
install(FILES packaging/com.zentavo.Zentavo.desktop packaging/com.zentavo.Zentavo.Web.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
install(FILES packaging/com.zentavo.Zentavo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT desktop)
install(FILES src/foundation/resources/assets/svgs/app_icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME com.zentavo.Zentavo.svg
  COMPONENT desktop)
foreach(size 16 32 48 64 128 256)
  install(FILES packaging/icons/${size}/com.zentavo.Zentavo.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT desktop)
endforeach()

# Man pages.
install(FILES packaging/man/zentavo-desktop.1 packaging/man/zentavo-web.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT desktop)
install(FILES packaging/man/zentavo-backend.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT backend)
install(FILES packaging/man/zentavo-guard.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT guard)
