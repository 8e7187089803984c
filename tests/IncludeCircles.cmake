# The subfolders of core/ and solver/ include each other in no circle other than the
# ones data/help/developers.html names (Layering); and the check finds a circle planted in a
# small tree (an include written with blanks among them), so that it cannot pass by
# reading nothing. Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -P IncludeCircles.cmake
set(script ${SOURCE_DIR}/tools/IncludeGraph.cmake)

set(planted ${WORK_DIR}/include-circles)
file(REMOVE_RECURSE ${planted})
file(WRITE ${planted}/core/alpha/A.h "#pragma once\n#include \"core/beta/B.h\"\n")
file(WRITE ${planted}/core/beta/B.cpp "#  include \"core/alpha/A.h\"\n")
file(WRITE ${planted}/solver/Top.cpp "#include \"solver/gamma/G.h\"\n")
file(WRITE ${planted}/solver/gamma/G.h "#pragma once\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${planted} -DFAIL_ON_CYCLES=ON -P ${script}
  RESULT_VARIABLE planted_result OUTPUT_VARIABLE planted_out ERROR_VARIABLE planted_out)
file(REMOVE_RECURSE ${planted})
if(planted_result EQUAL 0 OR NOT planted_out MATCHES "alpha -> beta -> alpha")
  message(FATAL_ERROR "The planted circle was not found:\n${planted_out}")
endif()
if(planted_out MATCHES "solver: ")
  message(FATAL_ERROR "A circle was found where there is none:\n${planted_out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DFAIL_ON_CYCLES=ON -P ${script}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${out}")
endif()
message(STATUS "Include circles: only those left on purpose")
