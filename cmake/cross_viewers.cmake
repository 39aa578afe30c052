# The viewers for the other targets: each a build of its own (NOLVEX_VIEWER_ONLY) with a
# toolchain file from cmake/toolchains/, driven from this one, and given the built-in
# document this build compiled. Each lands beside nolvex-embed under the file name the tool
# looks for (tools/embed/targets.cpp) and is installed into NOLVEX_VIEWERS_DIR.
#
# They take a few minutes and a cross compiler each, so NOLVEX_CROSS_VIEWERS turns them off;
# by default they are built where their compilers are installed. The sanitizer and fuzz
# builds leave them to the plain build.
include(ExternalProject)

# What each needs of this machine: its compiler, and for the ARM viewer the arm64 terminfo
# library it links (Debian's libncurses-dev:arm64).
set(NOLVEX_CROSS_NEEDS
  aarch64-linux-gnu-g++ x86_64-w64-mingw32-g++-posix
  /usr/lib/aarch64-linux-gnu/pkgconfig/tinfo.pc)
set(NOLVEX_CROSS_FOUND ON)
set(NOLVEX_CROSS_MISSING "")
foreach(need ${NOLVEX_CROSS_NEEDS})
  if(IS_ABSOLUTE ${need})
    set(found_${need} FALSE)
    if(EXISTS ${need})
      set(found_${need} TRUE)
    endif()
  else()
    find_program(NOLVEX_FOUND_${need} ${need})
    set(found_${need} ${NOLVEX_FOUND_${need}})
  endif()
  if(NOT found_${need})
    set(NOLVEX_CROSS_FOUND OFF)
    list(APPEND NOLVEX_CROSS_MISSING ${need})
  endif()
endforeach()
if(NOLVEX_SANITIZE OR NOLVEX_FUZZ)
  set(NOLVEX_CROSS_FOUND OFF)
endif()
option(NOLVEX_CROSS_VIEWERS "Build the viewers for 64-bit ARM Linux and the Windows console"
       ${NOLVEX_CROSS_FOUND})
if(NOT NOLVEX_CROSS_VIEWERS)
  return()
endif()
if(NOLVEX_CROSS_MISSING)
  string(REPLACE ";" ", " missing "${NOLVEX_CROSS_MISSING}")
  message(FATAL_ERROR "NOLVEX_CROSS_VIEWERS needs ${missing}: run scripts/install-deps.sh, "
                      "or configure with -DNOLVEX_CROSS_VIEWERS=OFF")
endif()

# nolvex_cross_viewer(TARGET BUILT FILE): builds the viewer for TARGET (linux-aarch64, ...),
# which its build calls BUILT, into FILE beside the tool.
function(nolvex_cross_viewer target built file)
  set(binary_dir ${CMAKE_BINARY_DIR}/cross/${target})
  ExternalProject_Add(nolvex_viewer_${target}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${binary_dir}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchains/${target}.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_EXE_LINKER_FLAGS=-s
      -DNOLVEX_VIEWER_ONLY=ON
      -DBUILD_TESTING=OFF
      -DNOLVEX_WERROR=${NOLVEX_WERROR}
      -DNOLVEX_DOCUMENT_IMAGE=${CMAKE_BINARY_DIR}/document/document_image.cpp
    BUILD_ALWAYS ON  # its own build decides what is out of date
    INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${binary_dir}/${built}
                    ${CMAKE_BINARY_DIR}/${file}
    BUILD_BYPRODUCTS ${binary_dir}/${built}
    DEPENDS nolvex_document
    LOG_CONFIGURE ON
    LOG_OUTPUT_ON_FAILURE ON)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/${file} DESTINATION ${NOLVEX_VIEWERS_DIR})
endfunction()

nolvex_cross_viewer(linux-aarch64 nolvex nolvex-linux-aarch64)
nolvex_cross_viewer(windows-x86_64 nolvex.exe nolvex-windows-x86_64.exe)
