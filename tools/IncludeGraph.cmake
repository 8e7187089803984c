# Prints, for core/ and solver/, which subfolder includes which, and the includes
# that close a circle: for every edge A -> B where B leads back to A, the way back.
# The files directly in solver/ are two nodes: "solver(state)" (the calculation
# state, the settings records and the solve observer that every subfolder reads)
# and "solver" (the solve facade, the progress display, the dispatcher and the
# hook-up above them). The edges in ALLOWED are the circles
# left on purpose (shared state, the recursion of module calls; see the Layering
# section of data/help/developers.html): they are listed, and left out when the circles are looked for.
# Run as: cmake -DSOURCE_DIR=... [-DDETAIL=ON] [-DFAIL_ON_CYCLES=ON] -P IncludeGraph.cmake
# DETAIL lists the including file of every edge of a circle; FAIL_ON_CYCLES makes a
# circle an error.
if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(STATE_FILES_solver CalculationGlobals MinMaxSettings UncertaintySettings ParametricTable
  SolveObserver)
set(STATE_FILES_core "")
set(ALLOWED
  # The error state (ErrorCode, its message and the message ids) is set everywhere.
  "core:base>errors"
  # The error reporter reads the current module and the warning preference; the
  # display names read the module list and the preferences; the defaults file sets
  # the main program's complex mode: global state of the model core.
  "core:errors>model" "core:errors>settings" "core:text>model" "core:text>settings" "core:settings>model"
  # The model's records are built while a compile runs: they read its context and
  # the character sets of the decimal separator.
  "core:model>compiler"
  # A lookup file named by a string variable is found by the variable's text; lookup
  # text files are read with the list separator.
  "core:lookup>compiler"
  # $INCLUDE of a library loads it while the compile runs, and the loaded library is
  # compiled by the compiler; the compiler names the registered external routines.
  "core:compiler>libraries"
  # A MODULE called from an equation is solved while the equation is evaluated, and
  # a routine's statement may assign a Lookup cell.
  "solver:eval>newton" "solver:eval>tables"
  # NTABLEROWS and INTEGRALVALUE are members of the string functions' opcode families.
  "solver:builtins>tables"
  # The block driver hands a model with integration variables to the integration
  # loops, which solve the blocks for each step.
  "solver:newton>integrals"
  # Min/Max takes the integration variables out of the solve list as the dispatcher
  # does, and the integrals install their dispatcher hook; a MODULE call, Min/Max
  # and the uncertainty propagation solve the model again through the solve facade.
  "solver:minmax>solver" "solver:integrals>solver" "solver:eval>solver" "solver:uncertainty>solver")

function(subfolder_of top relative out)
  get_filename_component(dir "${relative}" DIRECTORY)
  if(dir STREQUAL "")
    get_filename_component(base "${relative}" NAME_WE)
    list(FIND STATE_FILES_${top} "${base}" state)
    if(state EQUAL -1)
      set(${out} "${top}" PARENT_SCOPE)
    else()
      set(${out} "${top}(state)" PARENT_SCOPE)
    endif()
  else()
    set(${out} "${dir}" PARENT_SCOPE)
  endif()
endfunction()

# The shortest way from `from` to `to` over the edges (a list of "A>B"), or "".
function(way_back edges from to out)
  set(queue "${from}")
  set(seen "${from}")
  string(MAKE_C_IDENTIFIER "${from}" fid)
  set(path_${fid} "${from}")
  set(found "")
  while(queue AND NOT found)
    list(POP_FRONT queue current)
    string(MAKE_C_IDENTIFIER "${current}" cid)
    foreach(e ${edges})
      string(REPLACE ">" ";" pair "${e}")
      list(GET pair 0 a)
      list(GET pair 1 b)
      if(NOT a STREQUAL current)
        continue()
      endif()
      list(FIND seen "${b}" at)
      if(at EQUAL -1)
        list(APPEND seen "${b}")
        list(APPEND queue "${b}")
        string(MAKE_C_IDENTIFIER "${b}" bid)
        set(path_${bid} "${path_${cid}} -> ${b}")
        if(b STREQUAL to)
          set(found "${path_${bid}}")
          break()
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(cycle_failures "")
foreach(top core solver)
  set(nodes "")
  set(edges "")
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/${top} ${SOURCE_DIR}/${top}/*.cpp ${SOURCE_DIR}/${top}/*.h)
  list(SORT files)
  foreach(f ${files})
    subfolder_of(${top} "${f}" from)
    list(APPEND nodes "${from}")
    file(STRINGS ${SOURCE_DIR}/${top}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"${top}/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"${top}/([^\"]*)\".*" "\\1" target "${line}")
      subfolder_of(${top} "${target}" to)
      if(NOT to STREQUAL from)
        string(MAKE_C_IDENTIFIER "${from}>${to}" key)
        if(NOT DEFINED evidence_${top}_${key})
          list(APPEND edges "${from}>${to}")
          set(evidence_${top}_${key} "")
        endif()
        list(APPEND evidence_${top}_${key} "${top}/${f} -> ${top}/${target}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES nodes)
  list(SORT nodes)
  list(SORT edges)

  message("${top}/: subfolder -> subfolders it includes")
  foreach(n ${nodes})
    set(targets "")
    foreach(e ${edges})
      if(e MATCHES "^([^>]*)>(.*)$" AND CMAKE_MATCH_1 STREQUAL n)
        list(APPEND targets "${CMAKE_MATCH_2}")
      endif()
    endforeach()
    string(REPLACE ";" " " targets "${targets}")
    message("  ${n} -> ${targets}")
  endforeach()

  set(checked "")
  message("${top}/: circles left on purpose")
  foreach(e ${edges})
    list(FIND ALLOWED "${top}:${e}" allowed)
    if(allowed EQUAL -1)
      list(APPEND checked "${e}")
    else()
      string(REPLACE ">" " -> " shown "${e}")
      message("  ${shown}")
    endif()
  endforeach()

  message("${top}/: includes that close a circle")
  set(found OFF)
  foreach(e ${checked})
    string(REPLACE ">" ";" pair "${e}")
    list(GET pair 0 a)
    list(GET pair 1 b)
    way_back("${checked}" "${b}" "${a}" back)
    if(back)
      set(found ON)
      string(MAKE_C_IDENTIFIER "${e}" key)
      list(LENGTH evidence_${top}_${key} count)
      message("  ${a} -> ${back}   (${count} include(s) of ${a} -> ${b})")
      if(DETAIL)
        foreach(ev ${evidence_${top}_${key}})
          message("      ${ev}")
        endforeach()
      endif()
      list(APPEND cycle_failures "${top}: ${a} -> ${back}")
    endif()
  endforeach()
  if(NOT found)
    message("  none")
  endif()
endforeach()

if(FAIL_ON_CYCLES AND cycle_failures)
  string(REPLACE ";" "\n  " text "${cycle_failures}")
  message(FATAL_ERROR "Include circles between subfolders:\n  ${text}")
endif()
