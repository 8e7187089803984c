# Fails when a folder's sources name the global ErrorCode, or SetError that sets it,
# more often than tests/ErrorCodeReaders.txt records. The global is what a caller outside the solver
# observes after a command; everything else returns its result and its error by
# value (as SolveModel returns its summary), so new code adds no reader. When a
# folder's figure falls, the check prints the lower figure to record in the file.
# Run as: cmake -DSOURCE_DIR=TREE -P ErrorCodeReaders.cmake
# With -DRECORD=ON it writes the figures of TREE into the file instead.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Run as: cmake -DSOURCE_DIR=TREE -P ErrorCodeReaders.cmake")
endif()
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/ErrorCodeReaders.txt lines REGEX "^[a-z]+ +[0-9]+$")
set(failed OFF)
set(recorded_lines)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([a-z]+) +([0-9]+)" ignored "${line}")
  set(folder ${CMAKE_MATCH_1})
  set(recorded ${CMAKE_MATCH_2})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h
       ${SOURCE_DIR}/${folder}/*.inc)
  set(count 0)
  foreach(source IN LISTS sources)
    file(READ ${source} text)
    # Each match is a whole word (the leading and trailing runs take the rest of it), so
    # a match holds no ';' to split the list and a name that merely contains ErrorCode
    # (LastErrorCode, SetErrorDetail) is kept out by the filter.
    string(REGEX MATCHALL "[A-Za-z0-9_]*(ErrorCode|SetError)[A-Za-z0-9_]*" found "${text}")
    list(FILTER found INCLUDE REGEX "^(ErrorCode|SetError)$")
    list(LENGTH found n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  list(APPEND recorded_lines "${folder} ${count}")
  if(RECORD)
    continue()
  endif()
  if(count GREATER recorded)
    message(SEND_ERROR "${folder}/ names ErrorCode or SetError ${count} times, more than the ${recorded} "
      "recorded in tests/ErrorCodeReaders.txt: return the result and its error by value "
      "instead of reading or setting the global.")
    set(failed ON)
  elseif(count LESS recorded)
    message(STATUS "${folder}/ names ErrorCode or SetError ${count} times; record ${count} in "
      "tests/ErrorCodeReaders.txt.")
  endif()
endforeach()
if(RECORD)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/ErrorCodeReaders.txt header REGEX "^#")
  list(APPEND header ${recorded_lines})
  list(JOIN header "\n" text)
  file(WRITE ${CMAKE_CURRENT_LIST_DIR}/ErrorCodeReaders.txt "${text}\n")
endif()
if(failed)
  message(FATAL_ERROR "ErrorCode has new readers or setters.")
endif()
