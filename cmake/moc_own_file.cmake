# moc without the include path (see moc_own_file.sh.in). A class declared through a macro of
# ours would not be seen by moc this way: declare Q_OBJECT, signals and properties in the
# class itself, as Qt's own classes do.
foreach(property IMPORTED_LOCATION IMPORTED_LOCATION_NONE IMPORTED_LOCATION_RELEASE)
  get_target_property(ZENTAVO_REAL_MOC Qt6::moc ${property})
  if(ZENTAVO_REAL_MOC)
    break()
  endif()
endforeach()
if(NOT ZENTAVO_REAL_MOC)
  message(FATAL_ERROR "Qt's moc was not found")
endif()
set(ZENTAVO_MOC_WRAPPER "${CMAKE_BINARY_DIR}/moc_own_file.sh")
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc_own_file.sh.in ${ZENTAVO_MOC_WRAPPER} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(zentavo_moc_own_files dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${ZENTAVO_MOC_WRAPPER})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zentavo_moc_own_files(${sub})
  endforeach()
endfunction()
