# RoboDig: the two commands a player or CI needs are `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build test play bench install clean fuzz asan-test deb

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

# Progress and errors only: the generated makefiles' directory lines are switched off, and
# this Makefile's own recursion (make -C) prints none either.
MAKEFLAGS += --no-print-directory

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# Ends with ctest's summary line.
test: build
	@scripts/check-layers
	@$(BUILD)/robodig --headless --validate
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Builds the game alone (tests and benchmarks build with `make test` and `make bench`).
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target robodig -- --no-print-directory
	@$(BUILD)/robodig

# The render benchmark needs a display; without one it runs under a virtual one.
bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; \
	  if [ "$${b##*/}" = bench_render_bench ] && [ -z "$$DISPLAY" ]; then \
	    xvfb-run -a -s "-screen 0 1280x720x24" $$b; else $$b; fi; done

# The whole suite under AddressSanitizer and UBSan, in a build folder of its own. Leaks inside
# the display and bus libraries are suppressed (scripts/lsan.supp); nothing else is.
ASAN_BUILD ?= build-asan
asan-test:
	@scripts/install-deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROBODIG_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1; \
	  $(ASAN_BUILD)/robodig --headless --validate && cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# libFuzzer targets of fuzz/ (clang), each seeded from the shipped assets and run for
# FUZZ_SECONDS; crashes are kept in $(FUZZ_BUILD)/crashes.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= json scene replay prefs controller wav png
fuzz:
	@scripts/install-deps --fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROBODIG_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

install: build
	@cmake --install $(BUILD)

# The Debian package (a Release build of the program alone, in build-deb/) into out/, checked
# by lintian.
deb:
	@scripts/install-deps --deb
	@JOBS=$(JOBS) scripts/make-deb

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-deb out
