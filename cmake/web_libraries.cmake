# The library the emulated PC links natively from Debian, compiled from the same version's
# sources for the page: AdPlug's three OPL cores with their Copl wrappers.
# scripts/install-web-deps puts the sources in VGASHOW_WEB_SOURCES.
set(VGASHOW_WEB_SOURCES "${CMAKE_SOURCE_DIR}/build/web-deps/sources" CACHE PATH
    "Where scripts/install-web-deps unpacked the adplug sources")

file(GLOB adplug_dir LIST_DIRECTORIES true "${VGASHOW_WEB_SOURCES}/adplug-*")
if(NOT IS_DIRECTORY "${adplug_dir}")
  message(FATAL_ERROR "The adplug sources are not in ${VGASHOW_WEB_SOURCES}; "
                      "run scripts/install-web-deps")
endif()

# The native build includes <adplug/...>: the same names, pointing at the unpacked sources.
set(adplug_include "${CMAKE_BINARY_DIR}/adplug-include")
file(MAKE_DIRECTORY "${adplug_include}")
file(CREATE_LINK "${adplug_dir}/src" "${adplug_include}/adplug" SYMBOLIC)

add_library(web_adplug STATIC
  "${adplug_dir}/src/nukedopl.c" "${adplug_dir}/src/nemuopl.cpp"
  "${adplug_dir}/src/woodyopl.cpp"
  "${adplug_dir}/src/fmopl.c" "${adplug_dir}/src/emuopl.cpp")
target_include_directories(web_adplug SYSTEM PUBLIC "${adplug_include}")
target_compile_options(web_adplug PRIVATE -w)
add_library(PkgConfig::ADPLUG ALIAS web_adplug)

# Emscripten runs on one thread; the machine's lock needs nothing more than the C++ library.
add_library(Threads::Threads INTERFACE IMPORTED)
