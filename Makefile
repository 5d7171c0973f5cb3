# Front door: `make run` and `make test` set up a fresh Debian machine, build, and run.
PRESET ?= default
BUILD_DIR = build/$(PRESET)
JOBS ?= $(shell nproc)
# The build's own make need not announce every directory it enters.
MAKEFLAGS += --no-print-directory

.PHONY: deps configure build run test asan tsan bench fuzz format clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/vgashow $(ARGS)

test: build
	@ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure

# System libraries the window reaches (D-Bus) keep allocations for the life of the process.
asan:
	@LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan-suppressions.txt \
	  $(MAKE) --no-print-directory test PRESET=asan

tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

bench:
	@$(MAKE) --no-print-directory build PRESET=bench
	@scripts/run-bench build/bench

fuzz:
	@scripts/run-fuzz $(or $(SECONDS_PER_TARGET),300)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
