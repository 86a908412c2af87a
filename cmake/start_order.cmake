# The functions a start of the desktop program runs (to the sign-in page, and in a child's idle
# session) are placed together at the head of the programs' code, in the order of
# cmake/start_order.txt (made by scripts/start-order.sh from runs of the program). Compiled
# into sections of their own, the functions otherwise lie in the order of their files, so that
# a start touches a few functions on each of thousands of pages, and the kernel maps each
# touched page of the program's file with the fifteen around it: most of the program's code
# became resident at start. A name the program no longer has orders nothing, so a stale list
# only costs memory, never the link.
#
# GNU ld (the programs' link when their relocations are packed) takes the order as a linker
# script that adds one output section of code before the default script's `.text`; lld takes
# the list itself. The same script moves two kinds of read-only data a start reads little of
# behind the rest (`.rodata.rarely_read`): the classes' type names (half a megabyte, which only
# a type comparison's string check reads, and then few) and the compressed resources (the
# shipped translations, of which a start reads the language it shows). Among the rest, which the
# start reads throughout, they kept all of the read-only data resident. The trees that link no
# programs of their own (those with tests or checking only) leave it out.
set(ZENTAVO_START_ORDER_FILE ${CMAKE_SOURCE_DIR}/cmake/start_order.txt)
option(ZENTAVO_START_ORDER "Place the functions a start runs together at the head of the programs' code" ON)

if(ZENTAVO_START_ORDER AND ZENTAVO_STATIC_PROGRAMS AND NOT ZENTAVO_CHECK_ONLY
   AND EXISTS ${ZENTAVO_START_ORDER_FILE})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZENTAVO_START_ORDER_FILE})
  if(ZENTAVO_PACK_RELOCATIONS)
    file(STRINGS ${ZENTAVO_START_ORDER_FILE} names REGEX "^[A-Za-z_.$][A-Za-z0-9_.$]*$")
    # A function's code is in its own section, the static constructors' and `main`'s in the
    # start-up code's; a function's cold part (`f.cold`) in the section of its unlikely code.
    list(TRANSFORM names REPLACE "^(.+)\\.cold(\\.[0-9]+)?$" "    *(.text.unlikely.\\1)")
    list(TRANSFORM names REPLACE "^([^ ].*)$" "    *(.text.\\1 .text.startup.\\1)")
    list(JOIN names "\n" sections)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/start_order.ld
      CONTENT "SECTIONS\n{\n  .text.start_order :\n  {\n${sections}\n  }\n}\nINSERT BEFORE .text;\n\
SECTIONS\n{\n  .rodata.rarely_read :\n  {\n    *(.rodata._ZTS*)\n    *(.rodata._ZL16qt_resource_data)\n  }\n}\n\
INSERT AFTER .rodata;\n"
      @ONLY)
    set(ZENTAVO_START_ORDER_LINK "-Wl,-T,${CMAKE_BINARY_DIR}/start_order.ld")
    set(ZENTAVO_START_ORDER_DEPENDS ${CMAKE_BINARY_DIR}/start_order.ld)
  else()
    set(ZENTAVO_START_ORDER_LINK
      "-Wl,--symbol-ordering-file=${ZENTAVO_START_ORDER_FILE}" "-Wl,--no-warn-symbol-ordering")
    set(ZENTAVO_START_ORDER_DEPENDS ${ZENTAVO_START_ORDER_FILE})
  endif()
endif()

# zentavo_start_order(<target>): the program's link places the start's functions first.
function(zentavo_start_order target)
  if(ZENTAVO_START_ORDER_LINK)
    target_link_options(${target} PRIVATE ${ZENTAVO_START_ORDER_LINK})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ZENTAVO_START_ORDER_DEPENDS})
  endif()
endfunction()
