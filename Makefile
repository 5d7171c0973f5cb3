# Front door: `make run` and `make test` set up a fresh Debian machine, build, and run.
PRESET ?= default
BUILD_DIR = build/$(PRESET)
JOBS ?= $(shell nproc)
# The build's own make need not announce every directory it enters.
MAKEFLAGS += --no-print-directory

.PHONY: deps program-deps configure configure-program build run test asan tsan bench fuzz \
	package format clean web serve

deps:
	@scripts/install-deps

program-deps:
	@scripts/install-deps --program

# The tests and benchmarks need packages of their own; the program alone does not. A build
# that make run configured for the program alone gets them back here.
WITH_TESTS = $(if $(filter default asan tsan,$(PRESET)),-DVGASHOW_BUILD_TESTS=ON -DVGASHOW_BUILD_BENCH=ON)
configure: deps
	@cmake --preset $(PRESET) $(WITH_TESTS) >/dev/null

configure-program: program-deps
	@cmake --preset $(PRESET) -DVGASHOW_BUILD_TESTS=OFF -DVGASHOW_BUILD_BENCH=OFF >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the programs (vgashow, and vgashow-make beside it), and what building them needs. Its status is make's: a failing run ends with
# the program's own line and make's one line after it.
run: configure-program
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vgashow_program vgashow-make
	@$(BUILD_DIR)/vgashow $(ARGS)

# The normal build's tests include the page's, in Chromium.
test: build $(if $(filter default,$(PRESET)),web)
	@ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure

# The page: Emscripten builds it into build/web from the native build's media. Debian's
# Emscripten finds its JavaScript parser through NODE_PATH.
WEB_TOOLS = NODE_PATH=/usr/share/nodejs
web: build
	@$(WEB_TOOLS) emcmake cmake -S . -B build/web-wasm -DCMAKE_BUILD_TYPE=Release \
	  -DVGASHOW_WARNINGS_AS_ERRORS=ON -DVGASHOW_NATIVE_BUILD=$(CURDIR)/$(BUILD_DIR) >/dev/null
	@$(WEB_TOOLS) cmake --build build/web-wasm -j $(JOBS)

serve: web
	@scripts/serve-web build/web $(or $(PORT),8000)

# System libraries the window reaches (D-Bus) keep allocations for the life of the process.
asan:
	@LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan-suppressions.txt:print_suppressions=0 \
	  $(MAKE) --no-print-directory test PRESET=asan

# Mesa's software OpenGL driver, which the window's renderer tests load, is not instrumented.
tsan:
	@TSAN_OPTIONS=suppressions=$(CURDIR)/cmake/tsan-suppressions.txt \
	  $(MAKE) --no-print-directory test PRESET=tsan

bench:
	@$(MAKE) --no-print-directory build PRESET=bench
	@$(MAKE) --no-print-directory web
	@scripts/run-bench build/bench

fuzz:
	@scripts/run-fuzz $(or $(SECONDS_PER_TARGET),300)

# build/package/vgashow_VERSION_ARCH.deb: the programs, stripped, with the stream beside them and
# the page (built from the package's own media into build/package/web) for vgashow-make --page.
package: deps
	@cmake --preset package >/dev/null
	@cmake --build build/package -j $(JOBS)
	@$(WEB_TOOLS) emcmake cmake -S . -B build/package-web-wasm -DCMAKE_BUILD_TYPE=Release \
	  -DVGASHOW_NATIVE_BUILD=$(CURDIR)/build/package -DVGASHOW_WEB_SITE=$(CURDIR)/build/package/web \
	  >/dev/null
	@$(WEB_TOOLS) cmake --build build/package-web-wasm -j $(JOBS)
	@cd build/package && cpack -G DEB

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
