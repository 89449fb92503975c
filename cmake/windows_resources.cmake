# The Windows programs' resources and their release form.

set(VELKOR_MANIFEST_TEMPLATE ${CMAKE_SOURCE_DIR}/src/platform/win32/program.manifest.in)

# velkor_program_manifest(TARGET NAME DESCRIPTION): embeds the application manifest in TARGET
# under the assembly name NAME (common controls 6, the supported Windows versions, the DPI
# statement, run as the user who starts it).
function(velkor_program_manifest target name description)
  set(manifest_name ${name})
  set(manifest_description ${description})
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc)
  configure_file(${VELKOR_MANIFEST_TEMPLATE} ${manifest} @ONLY)
  # 1 is the manifest the loader reads for an executable; 24 is the manifest resource type.
  file(CONFIGURE OUTPUT ${rc} CONTENT "1 24 \"${manifest}\"\n")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${manifest})
  target_sources(${target} PRIVATE ${rc})
endfunction()

# Symbols of the shipped programs are split off after the link: the program keeps only a link to
# its symbol file (name and checksum), which lands in symbols/<target>/ of the build tree for crash
# analysis.
option(VELKOR_SPLIT_SYMBOLS "Split the symbols off the shipped Windows programs" ON)
set(VELKOR_SYMBOLS_DIR ${CMAKE_BINARY_DIR}/symbols)

# velkor_split_symbols(TARGET...): after each link, TARGET's debug information goes into
# symbols/<target>/<file>.debug and the program itself is stripped.
function(velkor_split_symbols)
  if(NOT VELKOR_SPLIT_SYMBOLS)
    return()
  endif()
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy is needed to split the symbols (or -DVELKOR_SPLIT_SYMBOLS=OFF)")
  endif()
  foreach(target ${ARGN})
    set(dir ${VELKOR_SYMBOLS_DIR}/${target})
    set(debug ${dir}/$<TARGET_FILE_NAME:${target}>.debug)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug}
      COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${debug} $<TARGET_FILE:${target}>
      VERBATIM)
  endforeach()
endfunction()
