# Run by the <name>_has_no_qt and <name>_has_no_windows tests (see
# pellucor_forbid_qt and pellucor_forbid_windows): fails if a source of the
# library NAME in DIR includes what it must not.
#   ALLOW_QT=OFF (the numerics): any Qt header, and any window header of ours.
#   ALLOW_QT=ON (an engine that draws with Qt but shows nothing itself):
#     a Qt Widgets header (one that exists in WIDGETS_DIR), and any window
#     header of ours.
# Our window headers are those of the folders that hold windows (WINDOW_DIRS,
# relative to the source tree) other than the Qt-free folders inside them
# (WINDOW_EXCEPTIONS). RECURSE=OFF looks only at the files directly in DIR;
# EXCLUDE names subfolders of DIR that are not the library's. Lists come
# with "|" between their items.
foreach(_list WINDOW_DIRS WINDOW_EXCEPTIONS EXCLUDE)
  string(REPLACE "|" ";" ${_list} "${${_list}}")
endforeach()
if(RECURSE)
  file(GLOB_RECURSE _files ${DIR}/*.h ${DIR}/*.cpp)
else()
  file(GLOB _files ${DIR}/*.h ${DIR}/*.cpp)
endif()
foreach(_x IN LISTS EXCLUDE)
  list(FILTER _files EXCLUDE REGEX "^${DIR}/${_x}/")
endforeach()
foreach(_f IN LISTS _files)
  file(STRINGS ${_f} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(_line IN LISTS _includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" _header "${_line}")
    set(_why "")
    if(_header MATCHES "^Q")
      if(NOT ALLOW_QT)
        set(_why "includes Qt")
      elseif(_header MATCHES "^QtWidgets/" OR (WIDGETS_DIR AND EXISTS "${WIDGETS_DIR}/${_header}"))
        set(_why "includes a Qt widget header")
      endif()
    else()
      foreach(_w IN LISTS WINDOW_DIRS)
        if(_header MATCHES "^${_w}/")
          set(_why "includes a window header")
          foreach(_e IN LISTS WINDOW_EXCEPTIONS)
            if(_header MATCHES "^${_e}/")
              set(_why "")
            endif()
          endforeach()
        endif()
      endforeach()
    endif()
    if(_why)
      message(FATAL_ERROR "${NAME}: ${_f} ${_why}: ${_line}")
    endif()
  endforeach()
endforeach()
if(ALLOW_QT)
  message(STATUS "${NAME} includes no window header (${DIR})")
else()
  message(STATUS "${NAME} is free of Qt and of window headers (${DIR})")
endif()
