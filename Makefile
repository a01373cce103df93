# RoboDig: the two commands a player or CI needs are `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build test play bench install clean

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

play: build
	@$(BUILD)/robodig

# The render benchmark needs a display; without one it runs under a virtual one.
bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; \
	  if [ "$${b##*/}" = bench_render_bench ] && [ -z "$$DISPLAY" ]; then \
	    xvfb-run -a -s "-screen 0 1280x720x24" $$b; else $$b; fi; done

install: build
	@cmake --install $(BUILD)

clean:
	@rm -rf $(BUILD)
