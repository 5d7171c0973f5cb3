# The page (make web): the emulated PC, the show and the web front end compiled by Emscripten
# into VGASHOW_WEB_SITE. The media stream and the embedded text font come from the native build
# in VGASHOW_NATIVE_BUILD, which made them.
set(VGASHOW_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build/default" CACHE PATH
    "The native build whose media stream and text font the page takes")
set(VGASHOW_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH
    "Where the page is put together: index.html, the program, the stream")

# WebAssembly's 128-bit vectors, which every browser the page is tested in runs: loops over
# independent lanes vectorise, integer and float alike with the same results (no fused
# multiply-add in these vectors), and the resampler's kernel is written in them. Not bulk
# memory: with it and without atomics, Emscripten's LLVM keeps thread_local as thread-local
# storage, which a page without threads cannot link, and it made the page no faster.
add_compile_options(-msimd128)
add_link_options(-msimd128)
include(${CMAKE_CURRENT_LIST_DIR}/web_libraries.cmake)
include_directories(${CMAKE_SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/vgashow.cmake)

set(VGASHOW_STREAM "${VGASHOW_NATIVE_BUILD}/assets/stream.bin")
set(native_text_font "${VGASHOW_NATIVE_BUILD}/tools/font_embed/text_font.cpp")
foreach(made_natively "${VGASHOW_STREAM}" "${native_text_font}")
  if(NOT EXISTS "${made_natively}")
    message(FATAL_ERROR "${made_natively} is missing: build the native program first (make build)")
  endif()
endforeach()
add_library(vgashow_text_font STATIC "${native_text_font}")

foreach(folder pc image capture runtime gfx effects music shell frontends app)
  add_subdirectory(${folder})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/web_maker.cmake)
