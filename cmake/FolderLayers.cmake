# The program's folders from the bottom up and what each may use. This one list
# makes the folder libraries and their links (CMakeLists.txt) and the rules of the
# layering check (tests/LayeringCheck.cmake), so that the two cannot disagree.
#
# A row: KIND FOLDER USES...
#   KIND     library   one static library qel_FOLDER, linked to the libraries of USES
#            programs  executables (built in CMakeLists.txt), linked to USES
#            shared    a shared library of its own that links nothing of the program
#            part      a subfolder of another row whose files obey a narrower rule
#   USES     a folder name: linked, and the folder's code may include that folder
#              and everything it may include;
#            a path with a slash (core/model/X.h, a/b/): that file or subfolder only,
#              nothing linked (a shared library compiles a subfolder in itself);
#            ui: the folder's programs are built with the widgets (qel_ui) and may
#              include the ui/ headers of the folders they use.
# Every folder may include itself, its subfolders each other. Code in a ui/ subfolder
# (and platform/qt/) may also include Qt, platform/qt/ and the ui/ headers of the
# folders its own folder may include; nothing else includes Qt or a ui/ header.
# A file obeys the row of the longest folder that holds it.
set(QEL_FOLDER_LAYERS
  "library  platform"
  "library  core        platform"
  "library  solver      core"
  "library  properties  solver"
  "library  windows     solver"
  "library  tables      windows"
  "library  plots       tables"
  "library  diagram     plots"
  "library  shell       properties diagram"
  "programs app         shell ui"
  "programs tools       shell"
  "programs bench       shell"
  # The refrigerant library is loaded by the program like any routine library: it
  # knows the routine interface and the fluid kernel it shares with the program.
  "shared   coldmere    core/model/ExternalRoutineInterface.h properties/fluids/kernel/"
  # The library's own tools call its classes directly.
  "programs tools/coldmere  coldmere/"
  # The equation-of-state kernel is compiled into coldmere as well: it stands alone.
  "part     properties/fluids/kernel")

# Includes that point the wrong way today, each waiting for a restructuring that
# removes it: "FILE INCLUDED", both from the top of the tree. Delete a row as soon as
# its include is gone (the check then reports it as unused).
set(QEL_LAYERING_EXCEPTIONS)

# Reads the rows: QEL_LAYER_FOLDERS (every FOLDER, in order), and for each FOLDER
# QEL_LAYER_KIND_<FOLDER> and QEL_LAYER_USES_<FOLDER>.
macro(qel_read_folder_layers)
  set(QEL_LAYER_FOLDERS)
  foreach(_row IN LISTS QEL_FOLDER_LAYERS)
    string(REGEX REPLACE "[ \t]+" ";" _row "${_row}")
    list(POP_FRONT _row _kind _folder)
    list(APPEND QEL_LAYER_FOLDERS ${_folder})
    set(QEL_LAYER_KIND_${_folder} ${_kind})
    set(QEL_LAYER_USES_${_folder} ${_row})
  endforeach()
endmacro()

# The libraries a folder links: qel_USE for each folder it uses, qel_ui for ui.
function(qel_folder_links folder out)
  set(links)
  foreach(use IN LISTS QEL_LAYER_USES_${folder})
    if(use STREQUAL "ui")
      list(APPEND links qel_ui)
    elseif(NOT use MATCHES "/")
      list(APPEND links qel_${use})
    endif()
  endforeach()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# What the code of a folder may include: OUT gets prefixes (ending in "/") and
# single files, all from the top of the tree; UI_OUT is ON for a folder built with
# the widgets.
function(qel_folder_may_include folder out ui_out)
  set(allowed ${folder}/)
  set(ui OFF)
  set(pending)
  foreach(use IN LISTS QEL_LAYER_USES_${folder})
    if(use STREQUAL "ui")
      set(ui ON)
    elseif(use MATCHES "/")
      list(APPEND allowed ${use})
    else()
      list(APPEND pending ${use})
    endif()
  endforeach()
  # Folders below, and the folders below them.
  while(pending)
    list(POP_FRONT pending below)
    set(prefix ${below}/)
    if(NOT prefix IN_LIST allowed)
      list(APPEND allowed ${prefix})
      foreach(use IN LISTS QEL_LAYER_USES_${below})
        if(NOT use MATCHES "/" AND NOT use STREQUAL "ui")
          list(APPEND pending ${use})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${allowed} PARENT_SCOPE)
  set(${ui_out} ${ui} PARENT_SCOPE)
endfunction()
