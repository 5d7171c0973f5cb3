# A program handed on runs on any x86-64 Linux: it needs no shared object but the C library's
# own. SDL2 and ISA-L come built statically from Debian's sources by
# scripts/install-static-libraries (Debian's libSDL2.a links X11, Wayland and the sound servers
# directly, and ISA-L has no archive); the others are Debian's own archives. A packager's build
# without the prepared libraries links Debian's shared ones, and so do the sanitizer builds,
# whose runtimes are shared libraries anyway: SDL linked in unloads X, D-Bus and the sound
# libraries when it quits, and what they keep for the process would be reported as leaks that
# LeakSanitizer cannot even name.
set(VGASHOW_STATIC_DEPS "${CMAKE_SOURCE_DIR}/build/static-deps/prefix" CACHE PATH
    "Where scripts/install-static-libraries installed SDL2 and ISA-L")
option(VGASHOW_LINK_STATICALLY "Link every library but the C library into the program" ON)

set(VGASHOW_LINKED_STATICALLY OFF)
if(VGASHOW_LINK_STATICALLY AND NOT VGASHOW_SANITIZE)
  set(VGASHOW_LINKED_STATICALLY ON)
endif()

if(VGASHOW_LINKED_STATICALLY AND NOT EXISTS "${VGASHOW_STATIC_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "SDL2 and ISA-L to link statically are not in ${VGASHOW_STATIC_DEPS}: "
                      "run scripts/install-static-libraries (or configure with "
                      "-DVGASHOW_LINK_STATICALLY=OFF to link Debian's shared libraries)")
endif()
if(VGASHOW_LINKED_STATICALLY)
  # pkg-config looks here first, and finds archives alone.
  list(PREPEND CMAKE_PREFIX_PATH "${VGASHOW_STATIC_DEPS}")
endif()

# TARGET, a pkg-config target, links the archives of the libraries NAMES in their place.
function(vgashow_link_archives target)
  if(NOT VGASHOW_LINKED_STATICALLY)
    return()
  endif()
  set(archives)
  foreach(name ${ARGN})
    find_library(VGASHOW_ARCHIVE_${name} NAMES lib${name}.a REQUIRED)
    list(APPEND archives ${VGASHOW_ARCHIVE_${name}})
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${archives}")
endfunction()

# The C++ runtime inside the program too.
function(vgashow_link_program_statically target)
  if(VGASHOW_LINKED_STATICALLY)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
