# Fails when a folder's sources hold more mutable state outside any owner than
# tests/MutableGlobals.txt records. Three figures per folder, each a count of lines:
#   extern      mutable extern declarations (a global other files read and write),
#   definitions mutable variables defined at namespace scope (global or file-local),
#   statics     mutable static variables inside a function or a class.
# State that lives as long as a solve, a compile or a lookup round belongs to that
# owner (the solve, the compile context, the round), passed to whoever needs it; only
# the program's shared state (the error state, the module list, the run-state flags)
# stays global. When a figure falls, the check prints the lower figure to record.
# A variable whose type is const or constexpr is no state and is not counted; a
# namespace-scope line is one that starts at the first column, as in every source.
# Run as: cmake -DSOURCE_DIR=TREE -P MutableGlobals.cmake
# -DRECORD=ON writes the figures of TREE into the file instead; -DFIGURES=FILE reads
# (or writes) another figures file; -DLIST=ON prints each counted line.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Run as: cmake -DSOURCE_DIR=TREE -P MutableGlobals.cmake")
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)
if(NOT FIGURES)
  set(FIGURES ${CMAKE_CURRENT_LIST_DIR}/MutableGlobals.txt)
endif()

# Placeholders for the characters that CMake's lists treat specially.
set(sc "@SC@")
set(lb "@LB@")
set(rb "@RB@")
set(word "[A-Za-z_][A-Za-z0-9_]*")
set(name "[A-Za-z_][A-Za-z0-9_:]*")
# Words that start a namespace-scope line which defines no variable.
set(not_variables "namespace|using|typedef|template|struct|class|enum|union|friend|return|static_assert|operator|public|private|protected|else|if|for|while|do|switch|case|default|goto|throw|delete|new")
set(qualifiers "((extern|static|inline|thread_local|constinit)[ \t]+)*")
# TYPE NAME then an initialiser or the end: a type may be several words and end in * or &.
set(variable "^${qualifiers}(${name}[ \t*&]+)+[*&]*${name}[ \t]*(${lb}[^@]*${rb}[ \t]*)*(=|\\{|${sc})")

# Removes template arguments (so that the brackets and commas in them hide nothing).
function(strip_templates text out)
  set(previous "")
  while(NOT previous STREQUAL text)
    set(previous "${text}")
    string(REGEX REPLACE "<[^<>]*>" "" text "${text}")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Whether LINE (qualifiers and extern first, no leading blanks) declares or defines a
# mutable variable: not a function, not const (a pointer to const is itself mutable).
function(is_mutable line out)
  set(${out} OFF PARENT_SCOPE)
  strip_templates("${line}" line)
  string(REGEX REPLACE "^((extern|static|inline|thread_local|constinit)[ \t]+)+" "" bare "${line}")
  # The declarator ends at its initialiser; a bracket before that makes it a function.
  string(REGEX REPLACE "(=|\\{|${sc}).*" "" declarator "${bare}")
  if(bare MATCHES "^(\"|(constexpr|${not_variables})([^A-Za-z0-9_]|$))"
     OR declarator MATCHES "(\\(|(^|[^A-Za-z0-9_])operator$|\\*[ \t]*const[^A-Za-z0-9_])"
     OR (bare MATCHES "^const[ \t]" AND NOT declarator MATCHES "\\*")
     OR NOT line MATCHES "${variable}")
    return()
  endif()
  set(${out} ON PARENT_SCOPE)
endfunction()

file(STRINGS ${FIGURES} lines REGEX "^[a-z]+ +[0-9]+ +[0-9]+ +[0-9]+$")
set(failed OFF)
set(recorded_lines)
set(kinds extern definitions statics)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([a-z]+) +([0-9]+) +([0-9]+) +([0-9]+)" ignored "${line}")
  set(folder ${CMAKE_MATCH_1})
  set(recorded_extern ${CMAKE_MATCH_2})
  set(recorded_definitions ${CMAKE_MATCH_3})
  set(recorded_statics ${CMAKE_MATCH_4})
  foreach(kind IN LISTS kinds)
    set(count_${kind} 0)
    set(found_${kind})
  endforeach()
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.inc)
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(READ ${SOURCE_DIR}/${source} text)
    string(REPLACE ";" "${sc}" text "${text}")
    string(REPLACE "[" "${lb}" text "${text}")
    string(REPLACE "]" "${rb}" text "${text}")
    string(REPLACE "\r" "" text "${text}")
    # Lines at the first column that start with a word, and indented static lines.
    string(REGEX MATCHALL "\n[A-Za-z_][^\n]*" outer "\n${text}")
    string(REGEX MATCHALL "\n[ \t]+static[ \t][^\n]*" inner "\n${text}")
    foreach(place IN ITEMS outer inner)
      foreach(found IN LISTS ${place})
        string(REGEX REPLACE "^\n[ \t]*" "" found "${found}")
        if(found MATCHES "^extern[ \t]")
          is_mutable("${found}" counted)
          set(kind extern)
        elseif(place STREQUAL "inner")
          is_mutable("${found}" counted)
          set(kind statics)
        else()
          is_mutable("${found}" counted)
          set(kind definitions)
        endif()
        if(counted)
          math(EXPR count_${kind} "${count_${kind}} + 1")
          string(REPLACE "${lb}" "[" shown "${found}")
          string(REPLACE "${rb}" "]" shown "${shown}")
          list(APPEND found_${kind} "${source}: ${shown}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(APPEND recorded_lines "${folder} ${count_extern} ${count_definitions} ${count_statics}")
  if(LIST)
    foreach(kind IN LISTS kinds)
      foreach(shown IN LISTS found_${kind})
        string(REPLACE "${sc}" ";" shown "${shown}")
        message(STATUS "${kind} ${shown}")
      endforeach()
    endforeach()
  endif()
  if(RECORD)
    continue()
  endif()
  foreach(kind IN LISTS kinds)
    if(count_${kind} GREATER recorded_${kind})
      list(JOIN found_${kind} "\n  " shown)
      string(REPLACE "${sc}" ";" shown "${shown}")
      message(SEND_ERROR "${folder}/ has ${count_${kind}} mutable ${kind} lines, more than the "
        "${recorded_${kind}} recorded in ${FIGURES}: hold the state in its owner (the solve, "
        "the compile context, the lookup round, the window's model) and pass it to its "
        "users. The lines counted:\n  ${shown}")
      set(failed ON)
    elseif(count_${kind} LESS recorded_${kind})
      message(STATUS "${folder}/ has ${count_${kind}} mutable ${kind} lines; record "
        "${count_${kind}} in ${FIGURES}.")
    endif()
  endforeach()
endforeach()
if(RECORD)
  file(STRINGS ${FIGURES} header REGEX "^#")
  list(APPEND header ${recorded_lines})
  list(JOIN header "\n" text)
  file(WRITE ${FIGURES} "${text}\n")
endif()
if(failed)
  message(FATAL_ERROR "Mutable globals have grown.")
endif()
