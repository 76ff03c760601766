# What makes a Windows program fit to go on a disc: its manifest and version resource, made
# from cmake/windows/, and a file stripped of debug information.
#   launcher_windows_disc_program(TARGET "What the program does")
function(launcher_windows_disc_program Target Description)
  set(LAUNCHER_PROGRAM_NAME "${Target}")
  set(LAUNCHER_PROGRAM_DESCRIPTION "${Description}")
  set(LAUNCHER_VERSION_QUAD
      "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(LAUNCHER_VERSION_COMMAS
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(Folder "${CMAKE_CURRENT_BINARY_DIR}/${Target}-resources")
  set(LAUNCHER_MANIFEST_FILE "${Folder}/${Target}.manifest")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest.in"
                 "${LAUNCHER_MANIFEST_FILE}" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in" "${Folder}/${Target}.rc"
                 @ONLY)
  target_sources(${Target} PRIVATE "${Folder}/${Target}.rc")
  # The resource compiler does not see that the script includes the manifest.
  set_source_files_properties("${Folder}/${Target}.rc" PROPERTIES
                              OBJECT_DEPENDS "${LAUNCHER_MANIFEST_FILE}")
  target_link_options(${Target} PRIVATE -s)
endfunction()
