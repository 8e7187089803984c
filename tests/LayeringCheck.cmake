# Fails when a source file includes code of a folder above its own: the model core
# knows nothing of the solver, the property models or the windows; the solver knows
# no window; the platform layer knows nothing of the program; Qt stays in ui/ folders
# and platform/qt. Run as: cmake -DSOURCE_DIR=... -P LayeringCheck.cmake
set(rules
  "core|shell/ windows/ solver/ properties/ tables/ plots/ diagram/ coldmere/"
  "solver|shell/ windows/ tables/ plots/ diagram/ coldmere/"
  "properties|shell/ windows/ tables/ plots/ diagram/"
  "platform|core/ solver/ properties/ shell/ windows/ tables/ plots/ diagram/")
set(failures "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE " " ";" forbidden "${forbidden}")
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  list(FILTER files EXCLUDE REGEX "/ui/|/platform/qt/")
  foreach(f ${files})
    file(STRINGS ${f} includes REGEX "^#include \"")
    foreach(line ${includes})
      foreach(bad ${forbidden})
        if(line MATCHES "^#include \"${bad}")
          list(APPEND failures "${f}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
# Qt headers only where widgets live.
foreach(folder core solver properties shell windows tables plots diagram platform coldmere)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  list(FILTER files EXCLUDE REGEX "/ui/|/platform/qt/")
  foreach(f ${files})
    file(STRINGS ${f} includes REGEX "^#include <Q")
    if(includes)
      list(APPEND failures "${f}: includes Qt outside a ui folder")
    endif()
  endforeach()
endforeach()
if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "Includes that point the wrong way:\n${text}")
endif()
message(STATUS "Layering: every include points downward")
