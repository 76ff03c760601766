# CLI11 and nlohmann json for the cross build: header-only libraries of the host's packages
# (Debian's libcli11-dev and nlohmann-json3-dev), made visible through a folder of the build
# tree that links only their two folders, so that nothing else of the host's /usr/include can
# reach a Windows program. The version checks are the native build's.
set(LAUNCHER_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
foreach(folder CLI nlohmann)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: install libcli11-dev and "
                        "nlohmann-json3-dev (scripts/install-deps.sh)")
  endif()
  file(MAKE_DIRECTORY "${LAUNCHER_HOST_HEADERS}")
  file(CREATE_LINK "/usr/include/${folder}" "${LAUNCHER_HOST_HEADERS}/${folder}" SYMBOLIC)
endforeach()

add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${LAUNCHER_HOST_HEADERS}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                           "${LAUNCHER_HOST_HEADERS}")
