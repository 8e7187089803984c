# Sources compiled on their own in a unity build: each defines a file-local name
# (a constant, a helper, an overload) that another source of its target defines too,
# so in one batch they would clash or, worse, a call would pick the other's overload.
set(QEL_UNITY_ALONE
  core/compiler/Directives.cpp
  core/compiler/DuplicateBlocks.cpp
  core/compiler/PostfixCompiler.cpp
  core/compiler/RoutineHeaders.cpp
  core/compiler/RoutineCalls.cpp
  core/compiler/StatementCompiler.cpp
  core/compiler/Subscripts.cpp
  core/lookup/LookupFileList.cpp
  core/model/ModelStore.cpp
  core/model/VarInfoFile.cpp
  core/settings/Settings.cpp
)

# Marks the listed sources of the targets named to be compiled alone.
function(qel_unity_alone)
  set(paths)
  foreach(source IN LISTS QEL_UNITY_ALONE)
    list(APPEND paths ${CMAKE_SOURCE_DIR}/${source})
  endforeach()
  foreach(target IN LISTS ARGN)
    set_source_files_properties(${paths} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
