# The maker's page (make.html): vgashow-make's work compiled by Emscripten, with libimagequant
# built from the sources of the version vgashow-make links, so that both reduce colours alike.
# The browser decodes the pictures, so no picture library is built for the page.
file(GLOB imagequant_dir LIST_DIRECTORIES true "${VGASHOW_WEB_SOURCES}/libimagequant-*")
if(NOT IS_DIRECTORY "${imagequant_dir}")
  message(FATAL_ERROR "The libimagequant sources are not in ${VGASHOW_WEB_SOURCES}; "
                      "run scripts/install-web-deps")
endif()
set(imagequant_sources)
foreach(part libimagequant blur mediancut mempool nearest pam kmeans)
  list(APPEND imagequant_sources "${imagequant_dir}/${part}.c")
endforeach()
add_library(web_imagequant STATIC ${imagequant_sources})
target_include_directories(web_imagequant SYSTEM PUBLIC "${imagequant_dir}")
# Debian's amd64 build: SSE colour distances and these float options. WebAssembly's SIMD
# carries the same single-precision operations, so the palettes come out the same. The
# library asks the CPU for SSE unless told it is on x86-64 (__amd64), where SSE is always there.
target_compile_options(web_imagequant PRIVATE -std=c99 -O3 -fno-math-errno -funroll-loops
                                              -DNDEBUG -DUSE_SSE=1 -D__amd64 -msse -msimd128 -w)

# The tools' libraries the maker's work links; their programs are not built for the page.
foreach(folder song_compiler packer stream_layout media_files make)
  add_subdirectory("${CMAKE_SOURCE_DIR}/tools/${folder}" "${CMAKE_BINARY_DIR}/tools/${folder}"
                   EXCLUDE_FROM_ALL)
endforeach()
add_library(media_code_page_437 STATIC "${CMAKE_SOURCE_DIR}/tools/font_embed/code_page_437.cpp")

# Whatever the user leaves out is the built-in show's, carried in the maker as in vgashow-make.
set(web_builtin_source "${CMAKE_BINARY_DIR}/builtin_stream.cpp")
add_custom_command(
  OUTPUT "${web_builtin_source}"
  COMMAND ${CMAKE_COMMAND} -DINPUT=${VGASHOW_STREAM} -DOUTPUT=${web_builtin_source}
          -P ${CMAKE_SOURCE_DIR}/cmake/embed_stream.cmake
  DEPENDS "${VGASHOW_STREAM}" ${CMAKE_SOURCE_DIR}/cmake/embed_stream.cmake
  COMMENT "Embedding the built-in stream in the maker's page")
add_library(vgashow_builtin_stream STATIC "${web_builtin_source}")
