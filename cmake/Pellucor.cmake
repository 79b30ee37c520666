# One helper per kind of target, so every folder builds the same way.

set(PELLUCOR_WARNINGS -Wall -Wextra)

# pellucor_add_library(<folder> [QT] [NAME n] SOURCES ... [DEPS ...])
#   Adds the static library pellucor_<folder> with alias Pellucor::<folder>
#   (pellucor_<n> and Pellucor::<n> when a folder holds several libraries).
#   QT turns on AUTOMOC; only folders that hold Qt windows should ask for it.
function(pellucor_add_library folder)
  cmake_parse_arguments(ARG "QT" "NAME" "SOURCES;DEPS" ${ARGN})
  set(name ${folder})
  if(ARG_NAME)
    set(name ${ARG_NAME})
  endif()
  set(target pellucor_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  add_library(Pellucor::${name} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${PELLUCOR_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  # Remembered for the project map (pellucor_write_target_map).
  file(RELATIVE_PATH folder_path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES PELLUCOR_FOLDER "${folder_path}/")
  set_property(GLOBAL APPEND PROPERTY PELLUCOR_LIBRARY_TARGETS ${target})
endfunction()

# pellucor_write_target_map(<file>)
#   Writes one line per library of ours: "Pellucor::<name> <folder>/ <our libraries it links>",
#   after every folder has been added, so later target_link_libraries calls count too.
#   tests/docs compares it with the dependency table of docs/ARCHITECTURE.md.
function(pellucor_write_target_map file)
  get_property(targets GLOBAL PROPERTY PELLUCOR_LIBRARY_TARGETS)
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(folder ${target} PELLUCOR_FOLDER)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(ours "")
    foreach(link IN LISTS links)
      if(link MATCHES "^Pellucor::")
        list(APPEND ours ${link})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES ours)
    list(SORT ours)
    string(REPLACE "pellucor_" "Pellucor::" name ${target})
    list(JOIN ours " " ours_text)
    string(APPEND text "${name} ${folder} ${ours_text}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# pellucor_add_test(<folder> SOURCES ... [DEPS ...])
#   One GoogleTest executable per folder, registered with CTest and labelled by folder.
function(pellucor_add_test folder)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  set(target test_${folder})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${PELLUCOR_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # Made here so every suite may write into it, whichever runs first.
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/test-output)
  target_compile_definitions(${target} PRIVATE
    PELLUCOR_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    PELLUCOR_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${folder} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# pellucor_add_bench(<name> SOURCES ... [DEPS ...]): built, never run by the tests.
function(pellucor_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_compile_options(bench_${name} PRIVATE ${PELLUCOR_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# The folders whose headers are windows (Qt widgets of ours), and the Qt-free
# folders inside them.
set(PELLUCOR_WINDOW_DIRS mainwindow dialogs apps circuitapp kk/windows kinetics/windows chart/widget platform/qt)
set(PELLUCOR_WINDOW_EXCEPTIONS circuitapp/batch)

# pellucor_forbid_qt(<name> DIR <folder> LABEL <label> [TOP_ONLY] [EXCLUDE <subfolder> ...])
#   Adds the test <name>_has_no_qt: fails if any .h or .cpp under <folder>
#   (only the files directly in it with TOP_ONLY; without the subfolders
#   EXCLUDE names) includes a Qt header or one of our window headers.
function(pellucor_forbid_qt name)
  cmake_parse_arguments(ARG "TOP_ONLY" "DIR;LABEL" "EXCLUDE" ${ARGN})
  _pellucor_include_check(${name}_has_no_qt ${name} "${ARG_DIR}" "${ARG_LABEL}" "${ARG_TOP_ONLY}" OFF
                          "${ARG_EXCLUDE}")
endfunction()

# pellucor_forbid_windows(<name> DIR <folder> LABEL <label> [TOP_ONLY] [EXCLUDE <subfolder> ...])
#   Adds the test <name>_has_no_windows: as pellucor_forbid_qt for a library
#   that may draw with Qt but shows no window: fails on a Qt Widgets header
#   or one of our window headers.
function(pellucor_forbid_windows name)
  cmake_parse_arguments(ARG "TOP_ONLY" "DIR;LABEL" "EXCLUDE" ${ARGN})
  _pellucor_include_check(${name}_has_no_windows ${name} "${ARG_DIR}" "${ARG_LABEL}" "${ARG_TOP_ONLY}" ON
                          "${ARG_EXCLUDE}")
endfunction()

function(_pellucor_include_check test name dir label top_only allow_qt exclude)
  set(recurse ON)
  if(top_only)
    set(recurse OFF)
  endif()
  # Where the Qt Widgets headers are: a header found there is a widget's.
  set(widgets "")
  get_target_property(_qt_dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  foreach(_d IN LISTS _qt_dirs)
    if(_d MATCHES "QtWidgets$")
      set(widgets ${_d})
    endif()
  endforeach()
  # Lists go to the script with "|" between their items.
  string(REPLACE ";" "|" window_dirs "${PELLUCOR_WINDOW_DIRS}")
  string(REPLACE ";" "|" window_exceptions "${PELLUCOR_WINDOW_EXCEPTIONS}")
  string(REPLACE ";" "|" excluded "${exclude}")
  add_test(NAME ${test}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DDIR=${dir} -DRECURSE=${recurse} -DALLOW_QT=${allow_qt}
            -DWIDGETS_DIR=${widgets} -DWINDOW_DIRS=${window_dirs} -DWINDOW_EXCEPTIONS=${window_exceptions}
            -DEXCLUDE=${excluded}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_no_qt.cmake)
  set_tests_properties(${test} PROPERTIES LABELS ${label})
endfunction()
