# The libraries the emulated PC links natively from Debian, compiled from the same versions'
# sources for the page: AdPlug's three OPL cores with their Copl wrappers, and libsoxr's
# single-precision SIMD resampler (the engine the native library picks for high quality on
# x86-64). scripts/install-web-deps puts the sources in VGASHOW_WEB_SOURCES.
set(VGASHOW_WEB_SOURCES "${CMAKE_SOURCE_DIR}/build/web-deps/sources" CACHE PATH
    "Where scripts/install-web-deps unpacked the adplug and libsoxr sources")

file(GLOB adplug_dir LIST_DIRECTORIES true "${VGASHOW_WEB_SOURCES}/adplug-*")
file(GLOB soxr_dir LIST_DIRECTORIES true "${VGASHOW_WEB_SOURCES}/libsoxr-*")
if(NOT IS_DIRECTORY "${adplug_dir}" OR NOT IS_DIRECTORY "${soxr_dir}")
  message(FATAL_ERROR "The adplug and libsoxr sources are not in ${VGASHOW_WEB_SOURCES}; "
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

file(WRITE "${CMAKE_BINARY_DIR}/soxr-config/soxr-config.h" [=[
#define AVCODEC_FOUND 0
#define AVUTIL_FOUND 0
#define WITH_PFFFT 1
#define HAVE_FENV_H 0
#define HAVE_STDBOOL_H 1
#define HAVE_STDINT_H 1
#define HAVE_LRINT 1
#define HAVE_BIGENDIAN 0
#define WITH_CR32 0
#define WITH_CR32S 1
#define WITH_CR64 0
#define WITH_CR64S 0
#define WITH_VR32 0
#define WITH_HI_PREC_CLOCK 1
#define WITH_FLOAT_STD_PREC_CLOCK 0
#define WITH_DEV_TRACE 0
/* Samples rounded as the x86 build's FPU does: to nearest, halves to even, and a value out of
   range raises the flag the library then clips by. */
#include <math.h>
#include <stdint.h>
static int web_soxr_invalid;
static inline void web_soxr_rint16(int16_t* y, double x) {
  const double rounded = rint(x);
  if (!(rounded >= -32768 && rounded <= 32767)) {
    web_soxr_invalid = 1;
    *y = -32768;
    return;
  }
  *y = (int16_t)rounded;
}
#define FPU_RINT16
#define FE_INVALID 1
#define rint16D(y, x) web_soxr_rint16(&(y), (double)(x))
#define rint16F(y, x) web_soxr_rint16(&(y), (double)(x))
#define fe_test_invalid() web_soxr_invalid
#define fe_clear_invalid() (web_soxr_invalid = 0)
]=])
set(soxr_src "${soxr_dir}/src")
add_library(web_soxr STATIC
  "${soxr_src}/soxr.c" "${soxr_src}/data-io.c" "${soxr_src}/dbesi0.c" "${soxr_src}/filter.c"
  "${soxr_src}/fft4g64.c" "${soxr_src}/cr.c" "${soxr_src}/cr32s.c" "${soxr_src}/pffft32s.c"
  "${soxr_src}/util32s.c")
target_include_directories(web_soxr SYSTEM PUBLIC "${soxr_src}"
                           PRIVATE "${CMAKE_BINARY_DIR}/soxr-config")
# The library picks its SSE code by the processor's macro; WebAssembly's 128-bit SIMD runs the
# same operations through Emscripten's SSE intrinsics.
target_compile_definitions(web_soxr PRIVATE SOXR_LIB i386=1)
target_compile_options(web_soxr PRIVATE -w -msimd128 -msse)
add_library(PkgConfig::SOXR ALIAS web_soxr)

# Emscripten runs on one thread; the machine's lock needs nothing more than the C++ library.
add_library(Threads::Threads INTERFACE IMPORTED)
