# The web viewer: platform/web built with emscripten as a project of its own (its toolchain
# cannot share this build), from the built-in document this build compiled, and made into
# one page, nolvex.html, beside the native viewer. The sanitizer and fuzz builds leave it out.
include(ExternalProject)

find_program(NOLVEX_EMCC emcc)
find_file(NOLVEX_EMSCRIPTEN_TOOLCHAIN Emscripten.cmake
  PATHS /usr/share/emscripten/cmake/Modules/Platform /usr/lib/emscripten/cmake/Modules/Platform)
if(NOT NOLVEX_EMCC OR NOT NOLVEX_EMSCRIPTEN_TOOLCHAIN)
  message(FATAL_ERROR "The web viewer needs emscripten (scripts/install-deps.sh installs it); "
                      "-DNOLVEX_WEB=OFF builds without it")
endif()

# Debian's emscripten runs its JavaScript tools with the system's Node and finds their
# modules through NODE_PATH.
set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(web_build ${CMAKE_BINARY_DIR}/web)
include(ProcessorCount)
ProcessorCount(web_jobs)  # make's jobserver does not reach into the other build
ExternalProject_Add(nolvex_web_program
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/platform/web
  BINARY_DIR ${web_build}
  CMAKE_COMMAND ${web_env} ${CMAKE_COMMAND}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${NOLVEX_EMSCRIPTEN_TOOLCHAIN}
    -DCMAKE_BUILD_TYPE=Release
    -DNOLVEX_SOURCE_ROOT=${CMAKE_SOURCE_DIR}
    -DNOLVEX_DOCUMENT_BLOCK=${CMAKE_BINARY_DIR}/document/document_image.cpp
    -DNOLVEX_WERROR=${NOLVEX_WERROR}
  BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build ${web_build} --parallel ${web_jobs}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${web_build}/nolvex-web.js ${web_build}/nolvex-web.wasm
  DEPENDS nolvex_document
  USES_TERMINAL_BUILD ON)

add_executable(nolvex-webpage ${CMAKE_SOURCE_DIR}/tools/webpage/webpage_main.cpp)
target_link_libraries(nolvex-webpage PRIVATE nolvex_embed_commands)

set(web_page_sources
  ${CMAKE_SOURCE_DIR}/platform/web/page.html
  ${CMAKE_SOURCE_DIR}/platform/web/page.css
  ${CMAKE_SOURCE_DIR}/platform/web/page.js)
set(NOLVEX_WEB_PAGE ${CMAKE_BINARY_DIR}/nolvex.html)
add_custom_command(
  OUTPUT ${NOLVEX_WEB_PAGE}
  COMMAND nolvex-webpage ${web_page_sources} ${web_build}/nolvex-web.js
          ${web_build}/nolvex-web.wasm ${NOLVEX_WEB_PAGE}
  DEPENDS nolvex-webpage nolvex_web_program ${web_page_sources}
          ${web_build}/nolvex-web.js ${web_build}/nolvex-web.wasm
  COMMENT "Making the web viewer's page nolvex.html"
  VERBATIM)
add_custom_target(nolvex_web ALL DEPENDS ${NOLVEX_WEB_PAGE})

if(NOT DEFINED NOLVEX_VIEWERS_DIR)
  set(NOLVEX_VIEWERS_DIR lib/nolvex)  # where nolvex-embed finds the viewers of other machines
endif()
install(FILES ${NOLVEX_WEB_PAGE} DESTINATION ${NOLVEX_VIEWERS_DIR})
