# Helpers that declare the layers, their tests and benchmarks from the folder tree,
# so a new class only needs its files.

set(ZENTAVO_PCH_HEADERS
  <QObject> <QString> <QStringList> <QByteArray> <QVariant> <QList> <QHash> <QMap>
  <QDateTime> <QDebug> <QPointer> <QUrl> <QCoro/QCoroTask>
  <functional> <memory> <optional> <string> <vector>)
set(ZENTAVO_GUI_PCH_HEADERS ${ZENTAVO_PCH_HEADERS}
  <QWidget> <QLabel> <QVBoxLayout> <QHBoxLayout> <QPainter> <QColor> <QMouseEvent> <QFrame>)

# The precompiled headers are made once per configuration and reused by every library: one
# for the libraries without widgets, one for those with. GCC takes a precompiled header only
# when every macro defined on its command line is defined the same way where it is used, so
# each is made with the Qt modules all its users share (a user may define more, such as its
# own export macro). Made per library, they cost half a minute each, twice per CI run.
function(_zentavo_shared_pch target headers)
  add_library(${target} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(${target} PRIVATE ${ARGN})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON UNITY_BUILD OFF)
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
_zentavo_shared_pch(zentavo_pch_core "${ZENTAVO_PCH_HEADERS}" Qt6::Core Qt6::Concurrent QCoro6::Core)
_zentavo_shared_pch(zentavo_pch_gui "${ZENTAVO_GUI_PCH_HEADERS}" Qt6::Core Qt6::Concurrent
  QCoro6::Core Qt6::Widgets Qt6::Svg Qt6::Network Qt6::Sql Qt6::DBus)

# Under the sanitizers the program's code is checked by ASan and UBSan; the tests' and
# benchmarks' own code (and their support libraries) by ASan alone, unoptimised. UBSan's checks
# make test code, heavy with templates and lambdas, take two fifths longer to compile, and what
# they would find there is a fault of a test rather than of the program, whose every line the
# tests still run with both. At -O0 test code compiles a sixth faster than at -Og; how fast it
# runs does not matter beside the program's code it drives.
function(_zentavo_test_code target)
  if(ZENTAVO_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined $<$<CONFIG:Debug>:-O0>)
  endif()
endfunction()

# Test code compiled with other options than the program's needs precompiled headers made with
# the same options (GCC checks, among others, that __OPTIMIZE__ is set alike).
if(ZENTAVO_SANITIZE AND (ZENTAVO_TESTS OR ZENTAVO_BENCHMARKS))
  _zentavo_shared_pch(zentavo_pch_test_core "${ZENTAVO_PCH_HEADERS}" Qt6::Core Qt6::Concurrent
    QCoro6::Core)
  _zentavo_shared_pch(zentavo_pch_test_gui "${ZENTAVO_GUI_PCH_HEADERS}" Qt6::Core
    Qt6::Concurrent QCoro6::Core Qt6::Widgets Qt6::Svg Qt6::Network Qt6::Sql Qt6::DBus)
  _zentavo_test_code(zentavo_pch_test_core)
  _zentavo_test_code(zentavo_pch_test_gui)
  set(ZENTAVO_TEST_PCH_PREFIX zentavo_pch_test)
else()
  set(ZENTAVO_TEST_PCH_PREFIX zentavo_pch)
endif()

# The shared precompiled header a library can take: the one whose macros its own include.
# _zentavo_use_pch(<target> [TEST]): TEST for the tests' and benchmarks' own code.
function(_zentavo_use_pch target)
  set(prefix zentavo_pch)
  if("TEST" IN_LIST ARGN)
    set(prefix ${ZENTAVO_TEST_PCH_PREFIX})
  endif()
  get_target_property(links ${target} LINK_LIBRARIES)
  set(gui FALSE)
  foreach(l IN LISTS links)
    if(l MATCHES "^(zentavo_widgets|zentavo_ui_.*|zentavo_support_widgets|zentavo_support_ui|zentavo_app)$")
      set(gui TRUE)
    endif()
  endforeach()
  if(target STREQUAL "zentavo_widgets" OR gui)
    target_precompile_headers(${target} REUSE_FROM ${prefix}_gui)
  else()
    target_precompile_headers(${target} REUSE_FROM ${prefix}_core)
  endif()
endfunction()

function(_zentavo_common target)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
endfunction()

# A shared library binds its references to its own type information and virtual tables within
# itself (cmake/link_own_type_info_locally.sh): under the sanitizers each library holds tens of
# thousands of them, most to weak copies of templates' and function types' type information,
# which the loader otherwise looks up through every library of the process at each start.
function(_zentavo_bind_own_type_info target)
  if(NOT ZENTAVO_CHECK_ONLY)
    set_target_properties(${target} PROPERTIES
      CXX_LINKER_LAUNCHER "sh;${CMAKE_SOURCE_DIR}/cmake/link_own_type_info_locally.sh;${CMAKE_NM}")
  endif()
endfunction()

# The libraries a layer may link: those of its allowed layers that exist.
function(_zentavo_allowed_targets layer out)
  set(result "")
  foreach(dep IN LISTS ZENTAVO_ALLOWED_${layer})
    if(dep STREQUAL layer)
      continue()
    endif()
    if(dep STREQUAL "ui")
      get_property(features GLOBAL PROPERTY ZENTAVO_UI_TARGETS)
      list(APPEND result ${features})
    elseif(TARGET zentavo_${dep})
      list(APPEND result zentavo_${dep})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# In a unity build the files of a batch share one unit, so their file-local helpers must not
# clash. The one every screen file has by convention, `_loc` (its texts' keys on the file's
# own page), is renamed per file in the batch; other file-local names must be unique within
# their library.
function(_zentavo_unity_file_locals target)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD_UNIQUE_ID ZENTAVO_UNITY_ID
    UNITY_BUILD_CODE_BEFORE_INCLUDE
      "#define ZENTAVO_UNITY_PASTE(a, b) a##b\n#define ZENTAVO_UNITY_LOCAL(a, b) ZENTAVO_UNITY_PASTE(a, b)\n#define _loc ZENTAVO_UNITY_LOCAL(_loc_, ZENTAVO_UNITY_ID)"
    UNITY_BUILD_CODE_AFTER_INCLUDE "#undef _loc")
endfunction()

# zentavo_add_library(<target> <layer> <dir> QT ... EXTRA ...)
# UNLINKED names layers the library's folder may include (its programs' own main files do) but
# that the library itself does not link.
function(zentavo_add_library target layer dir)
  cmake_parse_arguments(ARG "" "" "QT;EXTRA;SOURCES;UNLINKED" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/(web_)?main\\.cpp$")
  # A layer's loadable modules are built on their own (see the top-level list).
  list(FILTER sources EXCLUDE REGEX "/modules/")
  _zentavo_allowed_targets(${layer} deps)
  foreach(unlinked IN LISTS ARG_UNLINKED)
    list(REMOVE_ITEM deps zentavo_${unlinked})
  endforeach()
  list(APPEND sources ${ARG_SOURCES})
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    if(ZENTAVO_STATIC_PROGRAMS)
      add_library(${target} STATIC ${sources})
      set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    else()
      add_library(${target} SHARED ${sources})
      _zentavo_bind_own_type_info(${target})
    endif()
    set_property(GLOBAL APPEND PROPERTY ZENTAVO_PROJECT_LIBRARIES ${target})
    target_link_libraries(${target} PUBLIC ${deps} ${ARG_QT} ${ARG_EXTRA})
    _zentavo_common(${target})
    _zentavo_use_pch(${target})
    _zentavo_unity_file_locals(${target})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${deps} ${ARG_QT} ${ARG_EXTRA})
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

function(zentavo_add_layer layer)
  zentavo_add_library(zentavo_${layer} ${layer} ${CMAKE_SOURCE_DIR}/src/${layer} ${ARGN})
endfunction()

# Each folder of src/ui is a feature library of its own.
function(zentavo_add_ui_features)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/src/ui/*)
  set(targets "")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child})
      get_filename_component(feature ${child} NAME)
      zentavo_add_library(zentavo_ui_${feature} ui ${child} QT Qt6::Widgets)
      list(APPEND targets zentavo_ui_${feature})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY ZENTAVO_UI_TARGETS ${targets})
endfunction()

# The family server's engine on PostgreSQL is the backend program's alone (backend/main.cpp):
# the library, which the desktop program holds for its embedded backend, takes any store
# engine through the store's interfaces, so the desktop program neither links nor loads libpq
# and the libraries behind it (Kerberos, LDAP, GnuTLS and theirs, about 3 MB at start).
function(zentavo_add_backend)
  zentavo_add_library(zentavo_backend backend ${CMAKE_SOURCE_DIR}/backend QT Qt6::Sql Qt6::Network Qt6::WebSockets
    UNLINKED cloud_postgres)
endfunction()

function(zentavo_add_guard)
  zentavo_add_library(zentavo_guard guard ${CMAKE_SOURCE_DIR}/guard QT Qt6::Core Qt6::DBus)
endfunction()

# tests/support/<layer>/ holds the shared helpers and fakes of that layer.
function(zentavo_add_test_support)
  set(made "")
  foreach(layer IN LISTS ZENTAVO_LAYERS)
    set(dir ${CMAKE_SOURCE_DIR}/tests/support/${layer})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    if(NOT sources)
      continue()
    endif()
    set(libs "")
    foreach(dep IN LISTS ZENTAVO_ALLOWED_${layer})
      if(TARGET zentavo_support_${dep})
        list(APPEND libs zentavo_support_${dep})
      endif()
    endforeach()
    if(layer STREQUAL "ui")
      get_property(layer_libs GLOBAL PROPERTY ZENTAVO_UI_TARGETS)
    else()
      set(layer_libs zentavo_${layer})
    endif()
    if(ZENTAVO_STATIC_PROGRAMS)
      add_library(zentavo_support_${layer} STATIC ${sources})
      set_target_properties(zentavo_support_${layer} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    else()
      add_library(zentavo_support_${layer} SHARED ${sources})
      _zentavo_bind_own_type_info(zentavo_support_${layer})
    endif()
    target_link_libraries(zentavo_support_${layer} PUBLIC ${layer_libs} ${libs} Qt6::Test)
    target_include_directories(zentavo_support_${layer} PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
    _zentavo_test_code(zentavo_support_${layer})
  endforeach()
endfunction()

# The libraries a layer's tests and benchmarks link: its allowed layers and their test support.
function(_zentavo_test_libraries layer out)
  set(libs "")
  foreach(dep IN LISTS ZENTAVO_ALLOWED_${layer})
    if(dep STREQUAL "ui")
      get_property(features GLOBAL PROPERTY ZENTAVO_UI_TARGETS)
      list(APPEND libs ${features})
    elseif(TARGET zentavo_${dep})
      list(APPEND libs zentavo_${dep})
    endif()
    if(TARGET zentavo_support_${dep})
      list(APPEND libs zentavo_support_${dep})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

function(_zentavo_register_test name command_target)
  add_test(NAME ${name} COMMAND ${command_target} ${ARGN})
  set(env "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C.UTF-8;ZENTAVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(ZENTAVO_SANITIZE)
    list(APPEND env
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  string(REGEX MATCH "^[a-z]+" layer "${name}")
  set_tests_properties(${name} PROPERTIES LABELS ${layer} TIMEOUT 120 ENVIRONMENT "${env}")
  _zentavo_test_cost(${name} ${layer})
endfunction()

# Where ctest has timed no run yet (a fresh clone), it starts the tests it is told are costly
# first, so that no long whole-program test is left to run alone at the end.
function(_zentavo_test_cost name layer)
  if(layer STREQUAL "app")
    set_tests_properties(${name} PROPERTIES COST 20)
  elseif(layer STREQUAL "ui")
    set_tests_properties(${name} PROPERTIES COST 5)
  endif()
endfunction()

# Whether a test file can join a batch, and the includes to put before it. A batched file is
# compiled inside a namespace of its own, so its includes must all come first in the file (a
# later one would land inside the namespace), and it may not reopen or specialise into the
# namespaces QTest, std or zentavo, nor read its own types' qualified names (it says so with
# ZENTAVO_TEST_OWN_UNIT); its own main makes it an executable of its own anyway.
function(_zentavo_test_batch_includes src ok_var includes_var)
  # BENCH: a benchmark file, whose main the batch renames; its quoted includes of its own
  # folder are written from the source root rather than from tests/.
  set(base "${CMAKE_SOURCE_DIR}/tests")
  set(own_main "|int[ \t]+main[ \t]*\\(")
  if("BENCH" IN_LIST ARGN)
    set(base "${CMAKE_SOURCE_DIR}")
    set(own_main "")
  endif()
  file(READ "${src}" content)
  if(content MATCHES "ZENTAVO_TEST_OWN_UNIT|(^|\n)[ \t]*namespace[ \t]+(QTest|std|zentavo)[ \t\n]*{|template[ \t]*<>[^;{]*(QTest|std|zentavo)::${own_main}")
    set(${ok_var} FALSE PARENT_SCOPE)
    return()
  endif()
  get_filename_component(dir "${src}" DIRECTORY)
  file(STRINGS "${src}" lines REGEX "^[ \t]*[#A-Za-z_{}]")
  set(includes "")
  set(in_head TRUE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      set(open "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      if(header MATCHES "\\.moc$")
        continue()
      endif()
      if(NOT in_head)
        set(${ok_var} FALSE PARENT_SCOPE)
        return()
      endif()
      if(open STREQUAL "\"" AND EXISTS "${dir}/${header}")
        # Written from tests/ (a benchmark's from the source root), which is on the include
        # path, so the batch reads the same in every checkout.
        file(RELATIVE_PATH from_tests "${base}" "${dir}/${header}")
        list(APPEND includes "#include \"${from_tests}\"")
      elseif(open STREQUAL "\"")
        list(APPEND includes "#include \"${header}\"")
      else()
        list(APPEND includes "#include <${header}>")
      endif()
    elseif(NOT line MATCHES "^[ \t]*#[ \t]*pragma[ \t]+once")
      set(in_head FALSE)
    endif()
  endforeach()
  set(${ok_var} TRUE PARENT_SCOPE)
  set(${includes_var} "${includes}" PARENT_SCOPE)
endfunction()

# Adds the leading includes of a file of a batch to the batch's head (head_var), each once
# (seen_var holds those already there); BENCH as _zentavo_test_batch_includes takes it.
function(_zentavo_batch_head_add head_var seen_var src)
  _zentavo_test_batch_includes("${src}" ok includes ${ARGN})
  set(head "${${head_var}}")
  set(seen "${${seen_var}}")
  foreach(inc IN LISTS includes)
    list(FIND seen "${inc}" known)
    if(known EQUAL -1)
      list(APPEND seen "${inc}")
      string(APPEND head "${inc}\n")
    endif()
  endforeach()
  set(${head_var} "${head}" PARENT_SCOPE)
  set(${seen_var} "${seen}" PARENT_SCOPE)
endfunction()

# The files of batch `index` of `count` batches: every count-th file from the index-th, so
# the batches fill evenly.
function(_zentavo_batch_members out files index count)
  list(LENGTH files total)
  set(members "")
  set(i ${index})
  while(i LESS total)
    list(GET files ${i} member)
    list(APPEND members ${member})
    math(EXPR i "${i} + ${count}")
  endwhile()
  set(${out} "${members}" PARENT_SCOPE)
endfunction()

# Writes one batch: the files' includes first, then each file inside a namespace of its own,
# so their private helpers cannot clash. Q_DECLARE_METATYPE cannot stand inside a namespace;
# the types it names need no declaration for QtTest's data columns in Qt 6, so it is left out.
# _zentavo_write_test_batch(<out> <files> [MAIN <source>]): MAIN ends the batch with the runner's
# main, which compiled alone read QtTest's headers once more for a page of code.
function(_zentavo_write_test_batch out files)
  cmake_parse_arguments(ARG "" "MAIN" "" ${ARGN})
  set(head "// Test files of one layer compiled as one unit (cmake/zentavo.cmake).\n#include \"runner/test_registry.h\"\n")
  set(body "")
  set(seen "")
  foreach(src IN LISTS files)
    _zentavo_batch_head_add(head seen "${src}")
    get_filename_component(name "${src}" NAME_WE)
    file(RELATIVE_PATH from_tests "${CMAKE_SOURCE_DIR}/tests" "${src}")
    string(APPEND body "namespace zentavo_${name} {\n#include \"${from_tests}\"\n} // namespace zentavo_${name}\n")
  endforeach()
  set(text "${head}\n#pragma push_macro(\"Q_DECLARE_METATYPE\")\n#undef Q_DECLARE_METATYPE\n#define Q_DECLARE_METATYPE(...)\n${body}#pragma pop_macro(\"Q_DECLARE_METATYPE\")\n")
  if(ARG_MAIN)
    file(RELATIVE_PATH main_from_tests "${CMAKE_SOURCE_DIR}/tests" "${ARG_MAIN}")
    string(APPEND text "#include \"${main_from_tests}\"\n")
  endif()
  file(CONFIGURE OUTPUT "${out}" CONTENT "${text}" @ONLY)
endfunction()

# Every tests/<layer>/**/test_<name>.cpp is a QtTest class registered with ctest as
# <layer>_test_<name>. A layer's classes are built into one runner, <layer>_tests, which runs
# the one it is named (its own process per test, as before); with ZENTAVO_UNITY its files are
# compiled in batches. A test file with its own main stays an executable of its own.
function(zentavo_add_tests)
  foreach(layer IN LISTS ZENTAVO_LAYERS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/test_*.cpp)
    if(NOT tests)
      continue()
    endif()
    list(SORT tests)
    _zentavo_test_libraries(${layer} libs)
    set(runner ${layer}_tests)
    set(runner_sources ${CMAKE_SOURCE_DIR}/tests/runner/test_runner_main.cpp)
    set(batchable "")
    set(single "")
    set(dirs "")
    foreach(src IN LISTS tests)
      get_filename_component(name ${src} NAME_WE)
      get_filename_component(src_dir ${src} DIRECTORY)
      file(STRINGS "${src}" own_main REGEX "^int[ \t]+main[ \t]*\\(")
      if(own_main)
        # An executable of its own: it starts child processes of itself or sets up its process.
        set(target ${layer}_${name})
        add_executable(${target} ${src})
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        target_link_libraries(${target} PRIVATE Qt6::Test ${libs})
        target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src ${src_dir})
        _zentavo_test_code(${target})
        zentavo_program(${target})
        _zentavo_register_test(${layer}_${name} ${target})
        continue()
      endif()
      list(APPEND dirs ${src_dir})
      _zentavo_register_test(${layer}_${name} ${runner} ${name})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${src}")
      _zentavo_test_batch_includes("${src}" ok includes)
      if(ZENTAVO_UNITY AND ok)
        list(APPEND batchable ${src})
      else()
        list(APPEND single ${src})
      endif()
    endforeach()
    if(NOT batchable AND NOT single)
      continue()
    endif()
    # Batches of about ZENTAVO_TEST_BATCH files, evenly filled.
    list(LENGTH batchable count)
    set(batches "")
    if(count GREATER 0)
      math(EXPR nbatches "(${count} + ${ZENTAVO_TEST_BATCH} - 1) / ${ZENTAVO_TEST_BATCH}")
      math(EXPR last "${nbatches} - 1")
      foreach(b RANGE ${last})
        _zentavo_batch_members(members "${batchable}" ${b} ${nbatches})
        set(out ${CMAKE_BINARY_DIR}/test_batches/${layer}_batch_${b}.cpp)
        if(b EQUAL 0)
          _zentavo_write_test_batch(${out} "${members}" MAIN ${runner_sources})
          set(runner_sources "")
        else()
          _zentavo_write_test_batch(${out} "${members}")
        endif()
        list(APPEND batches ${out})
      endforeach()
      # The batched files are compiled through their batch; moc still reads them.
      set_source_files_properties(${batchable} PROPERTIES HEADER_FILE_ONLY TRUE)
    endif()
    add_executable(${runner} ${runner_sources} ${single} ${batchable} ${batches})
    set_target_properties(${runner} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests UNITY_BUILD OFF)
    target_link_libraries(${runner} PRIVATE Qt6::Test ${libs})
    zentavo_program(${runner})
    list(REMOVE_DUPLICATES dirs)
    target_include_directories(${runner} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src ${dirs})
    # The batches take the shared precompiled header and include the registry themselves. QTEST_MAIN
    # registers the class with the runner instead of defining main; a file compiled alone gets
    # the registry forced in first, which a precompiled header would have to precede.
    _zentavo_use_pch(${runner} TEST)
    _zentavo_test_code(${runner})
    set_source_files_properties(${runner_sources} ${single} TARGET_DIRECTORY ${runner} PROPERTIES
      SKIP_PRECOMPILE_HEADERS ON
      COMPILE_OPTIONS "-include;${CMAKE_SOURCE_DIR}/tests/runner/test_registry.h")
  endforeach()
endfunction()

# Writes one batch of a layer's benchmarks, as _zentavo_write_test_batch does for tests: each
# file inside a namespace of its own, its main renamed and registered under the file's name
# (bench/runner/bench_registry.h). SINGLES names the files compiled on their own with their
# main renamed on the command line; MAIN ends the batch with their registrations and the
# runner's main.
function(_zentavo_write_bench_batch out files)
  cmake_parse_arguments(ARG "" "MAIN" "SINGLES" ${ARGN})
  set(head "// Benchmark files of one layer compiled as one unit (cmake/zentavo.cmake).\n#include \"bench/runner/bench_registry.h\"\n")
  set(body "")
  set(seen "")
  foreach(src IN LISTS files)
    _zentavo_batch_head_add(head seen "${src}" BENCH)
    get_filename_component(name "${src}" NAME_WE)
    file(RELATIVE_PATH from_root "${CMAKE_SOURCE_DIR}" "${src}")
    string(APPEND body "namespace zentavo_${name} {\n#define main zentavo_bench_main\n#include \"${from_root}\"\n#undef main\n} // namespace zentavo_${name}\n")
    _zentavo_bench_has_main("${src}" own_main)
    if(own_main)
      string(APPEND body "[[maybe_unused]] static const int zentavo_${name}_main_registration\n    = ::zentavo::benching::registerMain(\"${name}\", &zentavo_${name}::zentavo_bench_main);\n")
    endif()
  endforeach()
  set(text "${head}\n#pragma push_macro(\"Q_DECLARE_METATYPE\")\n#undef Q_DECLARE_METATYPE\n#define Q_DECLARE_METATYPE(...)\n${body}#pragma pop_macro(\"Q_DECLARE_METATYPE\")\n")
  foreach(src IN LISTS ARG_SINGLES)
    _zentavo_bench_has_main("${src}" own_main)
    if(own_main)
      get_filename_component(name "${src}" NAME_WE)
      string(APPEND text "int zentavo_bench_main_${name}(int argc, char** argv);\n[[maybe_unused]] static const int zentavo_${name}_main_registration\n    = ::zentavo::benching::registerMain(\"${name}\", &zentavo_bench_main_${name});\n")
    endif()
  endforeach()
  if(ARG_MAIN)
    file(RELATIVE_PATH main_from_root "${CMAKE_SOURCE_DIR}" "${ARG_MAIN}")
    string(APPEND text "#include \"${main_from_root}\"\n")
  endif()
  file(CONFIGURE OUTPUT "${out}" CONTENT "${text}" @ONLY)
endfunction()

# Whether a benchmark file has a main of its own (rather than BENCHMARK_MAIN()).
function(_zentavo_bench_has_main src out)
  file(STRINGS "${src}" own_main REGEX "^int[ \t]+main[ \t]*\\(")
  if(own_main)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Every bench/<layer>/**/bench_<subject>.cpp is a Google Benchmark, also run once in ctest as a
# smoke test, <layer>_bench_<subject>. A layer's benchmarks are built into one runner,
# <layer>_benches (in <build>/bench), which runs the one it is named in a process of its own
# (bench/runner/bench_registry.h); with ZENTAVO_UNITY their files are compiled in batches, as
# the tests are.
function(zentavo_add_benchmarks)
  foreach(layer IN LISTS ZENTAVO_LAYERS)
    file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${layer}/bench_*.cpp)
    if(NOT benches)
      continue()
    endif()
    list(SORT benches)
    set(runner ${layer}_benches)
    set(libs benchmark::benchmark)
    foreach(dep IN LISTS ZENTAVO_ALLOWED_${layer})
      if(TARGET zentavo_${dep})
        list(APPEND libs zentavo_${dep})
      endif()
      if(TARGET zentavo_support_${dep})
        list(APPEND libs zentavo_support_${dep})
      endif()
    endforeach()
    set(batchable "")
    set(single "")
    set(dirs "")
    set(needs_moc FALSE)
    foreach(src IN LISTS benches)
      get_filename_component(name ${src} NAME_WE)
      get_filename_component(src_dir ${src} DIRECTORY)
      list(APPEND dirs ${src_dir})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${src}")
      file(READ "${src}" content)
      if(content MATCHES "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"")
        set(needs_moc TRUE)
      endif()
      _zentavo_test_batch_includes("${src}" ok includes BENCH)
      if(ZENTAVO_UNITY AND ok)
        list(APPEND batchable ${src})
      else()
        list(APPEND single ${src})
      endif()
      set(test ${layer}_${name})
      add_test(NAME ${test} COMMAND ${runner} ${name} --benchmark_min_time=0.001)
      # A case that gave up (Google Benchmark's "ERROR OCCURRED") fails the smoke run, which
      # the benchmark's exit code alone does not tell; a case that cannot run on this machine
      # says "not run here:" and leaves the run skipped.
      set_tests_properties(${test} PROPERTIES LABELS bench TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C.UTF-8;ZENTAVO_BENCH_SMOKE=1"
        FAIL_REGULAR_EXPRESSION "ERROR OCCURRED"
        SKIP_REGULAR_EXPRESSION "ERROR OCCURRED: 'not run here: ")
      _zentavo_test_cost(${test} ${layer})
    endforeach()
    set(runner_main ${CMAKE_SOURCE_DIR}/bench/runner/bench_runner_main.cpp)
    set(batches "")
    list(LENGTH batchable count)
    if(count GREATER 0)
      math(EXPR nbatches "(${count} + ${ZENTAVO_TEST_BATCH} - 1) / ${ZENTAVO_TEST_BATCH}")
      math(EXPR last "${nbatches} - 1")
      foreach(b RANGE ${last})
        _zentavo_batch_members(members "${batchable}" ${b} ${nbatches})
        set(out ${CMAKE_BINARY_DIR}/bench_batches/${layer}_batch_${b}.cpp)
        if(b EQUAL 0)
          _zentavo_write_bench_batch(${out} "${members}" MAIN ${runner_main} SINGLES ${single})
        else()
          _zentavo_write_bench_batch(${out} "${members}")
        endif()
        list(APPEND batches ${out})
      endforeach()
      # The batched files are compiled through their batch.
      set_source_files_properties(${batchable} PROPERTIES HEADER_FILE_ONLY TRUE)
    else()
      set(out ${CMAKE_BINARY_DIR}/bench_batches/${layer}_main.cpp)
      _zentavo_write_bench_batch(${out} "" MAIN ${runner_main} SINGLES ${single})
      list(APPEND batches ${out})
    endif()
    add_executable(${runner} ${single} ${batchable} ${batches})
    set_target_properties(${runner} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench UNITY_BUILD OFF)
    if(NOT needs_moc)
      set_target_properties(${runner} PROPERTIES AUTOMOC OFF)
    endif()
    target_link_libraries(${runner} PRIVATE ${libs})
    list(REMOVE_DUPLICATES dirs)
    target_include_directories(${runner} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src ${dirs})
    zentavo_program(${runner})
    _zentavo_use_pch(${runner} TEST)
    _zentavo_test_code(${runner})
    # A file compiled on its own gets the registry forced in first (which a precompiled header
    # would have to precede) and its main renamed for the runner's registration.
    foreach(src IN LISTS single)
      get_filename_component(name ${src} NAME_WE)
      set_source_files_properties(${src} TARGET_DIRECTORY ${runner} PROPERTIES
        SKIP_PRECOMPILE_HEADERS ON
        COMPILE_OPTIONS "-include;${CMAKE_SOURCE_DIR}/bench/runner/bench_registry.h"
        COMPILE_DEFINITIONS "main=zentavo_bench_main_${name}")
    endforeach()
  endforeach()
endfunction()

# The project libraries <target> reaches through its links, in the order they were declared
# (lowest layer first).
function(_zentavo_reached_libraries target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    if(links)
      list(APPEND todo ${links})
    endif()
  endwhile()
  get_property(all GLOBAL PROPERTY ZENTAVO_PROJECT_LIBRARIES)
  set(result "")
  foreach(library IN LISTS all)
    if(library IN_LIST seen)
      list(APPEND result ${library})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# zentavo_program(<target> [EXPORTS <symbol pattern> ...]): an executable of the project (a
# program, a benchmark, a test runner). With ZENTAVO_STATIC_PROGRAMS the project's code is
# linked into it, each library's objects in the order the libraries were declared, so that a
# library's global objects are made before those of the libraries above it, as the dynamic
# loader does for shared libraries; code nothing reaches is left out. Every object is linked,
# not only those an archive would give for the symbols asked: a file whose only work is done
# by its global objects (the compiled-in resources, for one) would otherwise be left out.
# EXPORTS names the symbols a loadable module takes from the program.
function(zentavo_program target)
  cmake_parse_arguments(ARG "" "" "EXPORTS" ${ARGN})
  if(NOT ZENTAVO_STATIC_PROGRAMS)
    return()
  endif()
  _zentavo_reached_libraries(${target} libraries)
  foreach(library IN LISTS libraries)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${library}>)
  endforeach()
  target_link_options(${target} PRIVATE -Wl,--gc-sections)
  # The addresses the loader must adjust at start, packed: a tenth of the table to read.
  # Only GNU ld marks such a program with the version of the C library that reads the packed
  # form; it links the programs in ten times lld's time, so a build that only checks that
  # they link (CI) may leave the packing out.
  if(ZENTAVO_PACK_RELOCATIONS)
    target_link_options(${target} PRIVATE -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
  endif()
  foreach(symbol IN LISTS ARG_EXPORTS)
    target_link_options(${target} PRIVATE "-Wl,--export-dynamic-symbol=${symbol}")
  endforeach()
  # A check-only tree links nothing whose symbols could be looked at.
  if(ARG_EXPORTS AND ZENTAVO_MODULES AND NOT ZENTAVO_CHECK_ONLY)
    set(modules "")
    foreach(module IN LISTS ZENTAVO_MODULES)
      list(APPEND modules $<TARGET_FILE:${module}>)
    endforeach()
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> "-DMODULES=${modules}"
              -DNM=${CMAKE_NM} -P ${CMAKE_SOURCE_DIR}/cmake/check_module_imports.cmake
      VERBATIM)
  endif()
endfunction()

# Every fuzz/<layer>/fuzz_<name>.cpp is a libFuzzer target over one reader of outside input; it
# links what its layer may use. With ZENTAVO_FUZZ each is a fuzzer of its own (fuzz_<name> in
# <build>/fuzz, run by scripts/fuzz.sh). In the test tree they are all built into one replay
# runner, fuzz_replay, which feeds a target's checked-in corpus (fuzz/<layer>/corpus/<name>)
# and saved crashes (fuzz/<layer>/crashes/<name>) through it once, as ctest's fuzz_<name>.
function(zentavo_add_fuzz_targets)
  set(replay_sources "")
  set(replay_libs "")
  foreach(layer IN LISTS ZENTAVO_LAYERS)
    file(GLOB targets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/${layer}/fuzz_*.cpp)
    list(SORT targets)
    foreach(src IN LISTS targets)
      get_filename_component(target ${src} NAME_WE)
      string(REGEX REPLACE "^fuzz_" "" name ${target})
      set(libs "")
      foreach(dep IN LISTS ZENTAVO_ALLOWED_${layer})
        if(dep STREQUAL "ui")
          # A reader in a screen's library (a file format of its own) is fuzzed from fuzz/ui;
          # fuzz/ui/<name>.features names the screens' libraries its target needs (one a line),
          # so that building that fuzzer alone does not build every screen.
          if(EXISTS ${CMAKE_SOURCE_DIR}/fuzz/${layer}/${name}.features)
            file(STRINGS ${CMAKE_SOURCE_DIR}/fuzz/${layer}/${name}.features wanted)
            foreach(feature IN LISTS wanted)
              list(APPEND libs zentavo_ui_${feature})
            endforeach()
          else()
            get_property(features GLOBAL PROPERTY ZENTAVO_UI_TARGETS)
            list(APPEND libs ${features})
          endif()
        elseif(TARGET zentavo_${dep})
          list(APPEND libs zentavo_${dep})
        endif()
      endforeach()
      if(ZENTAVO_FUZZ)
        add_executable(${target} ${src} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_support.cpp)
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
          UNITY_BUILD OFF)
        target_link_libraries(${target} PRIVATE ${libs})
        target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
        zentavo_program(${target})
      endif()
      if(ZENTAVO_TESTS)
        list(APPEND replay_sources ${src})
        list(APPEND replay_libs ${libs})
        add_test(NAME fuzz_${name} COMMAND fuzz_replay ${name}
          ${CMAKE_SOURCE_DIR}/fuzz/${layer}/corpus/${name} ${CMAKE_SOURCE_DIR}/fuzz/${layer}/crashes/${name})
        set(env "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C.UTF-8")
        if(ZENTAVO_SANITIZE)
          list(APPEND env
            "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
            "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan-fuzz.supp:print_suppressions=0"
            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
        endif()
        set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 120 ENVIRONMENT "${env}")
      endif()
    endforeach()
  endforeach()
  if(ZENTAVO_TESTS AND replay_sources)
    list(REMOVE_DUPLICATES replay_libs)
    # The targets are compiled in batches like the tests, each file inside a namespace of its
    # own: every target names its entry and registration alike. One file each, they read the
    # headers of every layer again and took a tenth of the sanitizer tree's compiling.
    set(batchable "")
    set(single "")
    foreach(src IN LISTS replay_sources)
      _zentavo_test_batch_includes("${src}" ok includes BENCH)
      if(ZENTAVO_UNITY AND ok)
        list(APPEND batchable ${src})
      else()
        list(APPEND single ${src})
      endif()
    endforeach()
    set(batches "")
    list(LENGTH batchable count)
    if(count GREATER 0)
      math(EXPR nbatches "(${count} + ${ZENTAVO_TEST_BATCH} - 1) / ${ZENTAVO_TEST_BATCH}")
      math(EXPR last "${nbatches} - 1")
      foreach(b RANGE ${last})
        _zentavo_batch_members(members "${batchable}" ${b} ${nbatches})
        set(out ${CMAKE_BINARY_DIR}/fuzz_batches/fuzz_batch_${b}.cpp)
        _zentavo_write_fuzz_batch(${out} "${members}")
        list(APPEND batches ${out})
      endforeach()
      set_source_files_properties(${batchable} PROPERTIES HEADER_FILE_ONLY TRUE)
    endif()
    add_executable(fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp
      ${CMAKE_SOURCE_DIR}/fuzz/fuzz_support.cpp ${single} ${batchable} ${batches})
    set_target_properties(fuzz_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
      UNITY_BUILD OFF)
    target_compile_definitions(fuzz_replay PRIVATE ZENTAVO_FUZZ_REPLAY)
    target_link_libraries(fuzz_replay PRIVATE ${replay_libs})
    target_include_directories(fuzz_replay PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
    _zentavo_use_pch(fuzz_replay)
    zentavo_program(fuzz_replay)
  endif()
endfunction()

# Writes one batch of the replay runner's fuzz targets: their includes first, then each file
# inside a namespace of its own, as _zentavo_write_test_batch does for tests.
function(_zentavo_write_fuzz_batch out files)
  set(head "// Fuzz targets compiled as one unit (cmake/zentavo.cmake).\n")
  set(body "")
  set(seen "")
  foreach(src IN LISTS files)
    _zentavo_batch_head_add(head seen "${src}" BENCH)
    get_filename_component(name "${src}" NAME_WE)
    file(RELATIVE_PATH from_root "${CMAKE_SOURCE_DIR}" "${src}")
    string(APPEND body "namespace zentavo_${name} {\n#include \"${from_root}\"\n} // namespace zentavo_${name}\n")
  endforeach()
  file(CONFIGURE OUTPUT "${out}" CONTENT "${head}\n${body}" @ONLY)
endfunction()
