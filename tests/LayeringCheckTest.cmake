# The layering check catches what it is there for: a copy of a few files of the tree
# passes it; the same copy with includes planted that point the wrong way fails it,
# and the check names each planted include.
# Run as: cmake -DSOURCE_DIR=TREE -DWORK_DIR=FOLDER -P LayeringCheckTest.cmake
# (FOLDER is emptied first and removed at the end).
cmake_minimum_required(VERSION 3.25)
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)
get_filename_component(WORK_DIR ${WORK_DIR} ABSOLUTE)
set(check ${CMAKE_CURRENT_LIST_DIR}/LayeringCheck.cmake)
set(copy ${WORK_DIR}/tree)
file(REMOVE_RECURSE ${WORK_DIR})

# The first source of each folder named, copied to the same place in the copy.
function(copy_first folder out)
  file(GLOB found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp)
  if(NOT found)
    message(FATAL_ERROR "No source in ${folder}/ to copy")
  endif()
  list(SORT found)
  list(GET found 0 first)
  get_filename_component(dir ${copy}/${first} DIRECTORY)
  file(COPY ${SOURCE_DIR}/${first} DESTINATION ${dir})
  set(${out} ${first} PARENT_SCOPE)
endfunction()

function(run_check out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${copy} -P ${check}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${output}${errors}" PARENT_SCOPE)
endfunction()

copy_first(core/base core_file)
copy_first(solver solver_file)
copy_first(tables tables_file)
copy_first(windows/ui windows_ui_file)
copy_first(shell shell_file)
copy_first(shell/ui shell_ui_file)
copy_first(coldmere coldmere_file)
file(COPY ${SOURCE_DIR}/core/model/ExternalRoutineInterface.h DESTINATION ${copy}/core/model)

run_check(result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The check fails on a copy of the tree:\n${text}")
endif()

# FILE|LINE: the line appended to the file, which the check must name.
set(plants
  # an upward include in an ordinary folder
  "${core_file}|#include \"solver/SolveDispatcher.h\""
  # the solver below the property models
  "${solver_file}|#include \"properties/factory/FluidObjectFactory.h\""
  # written with blanks
  "${solver_file}|#  include \"shell/MainWindowState.h\""
  "${tables_file}|  # include \"plots/PlotModel.h\""
  # a ui/ folder above its own folder's layer
  "${windows_ui_file}|#include \"tables/ui/SolveTableDlg.h\""
  "${windows_ui_file}|#include \"shell/ui/MainFrame.h\""
  # Qt and widget headers outside the widget code
  "${tables_file}|#include <QString>"
  "${shell_file}|#include \"windows/ui/EquationsEditor.h\""
  "${core_file}|#include \"platform/qt/QtPlatform.h\""
  # the refrigerant library beyond the routine interface and the fluid kernel
  "${coldmere_file}|#include \"core/base/RunState.h\""
  "${coldmere_file}|#include \"properties/fluids/FluidCaches.h\""
  # the kernel shared with it stands alone
  "properties/fluids/kernel/Planted.h|#include \"core/base/NumericHelpers.h\""
  # a table file that sources include is read too
  "properties/fluids/kernel/Planted.inc|#include \"solver/SolveDispatcher.h\""
  # a quoted name found beside the file, reaching up
  "${core_file}|#include \"../../shell/Planted.h\"")
file(WRITE ${copy}/shell/Planted.h "#pragma once\n")
foreach(plant IN LISTS plants)
  string(REPLACE "|" ";" plant "${plant}")
  list(GET plant 0 file)
  list(GET plant 1 line)
  file(APPEND ${copy}/${file} "\n${line}\n")
endforeach()

run_check(result text)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passes a copy with planted includes:\n${text}")
endif()
set(missed)
foreach(plant IN LISTS plants)
  string(REPLACE "|" ";" plant "${plant}")
  list(GET plant 0 file)
  list(GET plant 1 line)
  string(STRIP "${line}" line)
  string(FIND "${text}" "${file}: ${line}" at)
  if(at LESS 0)
    list(APPEND missed "${file}: ${line}")
  endif()
endforeach()
# What the copy held before stays allowed: nothing else is named.
string(REGEX MATCHALL "\n[^\n]+: #[^\n]+  \\(" named "${text}")
list(LENGTH named named_count)
list(LENGTH plants plant_count)
if(missed OR NOT named_count EQUAL plant_count)
  string(REPLACE ";" "\n" missed "${missed}")
  message(FATAL_ERROR "The check did not name exactly the planted includes.\nNot named:\n${missed}\nIts output:\n${text}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "Layering check: each of ${plant_count} planted includes named")
