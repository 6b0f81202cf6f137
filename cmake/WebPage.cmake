# The web page: the environment built by emscripten into ${CMAKE_BINARY_DIR}/site/
# (index.html, index.js, index.wasm and index.data, the packed data files and
# examples). Configured by `make web` with emcmake; the data files come from the
# native build's bin folder (VETLAN_HOST_BIN), which has the tools that write them.

set(VETLAN_HOST_BIN "" CACHE PATH "The native build's bin folder, with the data files the page packs")
if(NOT EXISTS "${VETLAN_HOST_BIN}/TROV.ERR" OR NOT EXISTS "${VETLAN_HOST_BIN}/TROV.SCR")
  message(FATAL_ERROR "VETLAN_HOST_BIN (${VETLAN_HOST_BIN}) must be a built native bin folder: `make web` builds one first.")
endif()

# The JSON library is header-only; a folder of its own keeps the build machine's
# other headers out of the compiler's way.
set(web_json_include ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${web_json_include})
if(NOT EXISTS ${web_json_include}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${web_json_include}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${web_json_include})

add_custom_target(data_files)

include_directories(${CMAKE_SOURCE_DIR})
add_subdirectory(platform)
add_subdirectory(gfx)
add_subdirectory(engine)
add_subdirectory(editor)
add_subdirectory(runtime)
add_subdirectory(shell)
add_subdirectory(splash)
add_subdirectory(web)
