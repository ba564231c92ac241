# Front door: `make run` and `make test` each set up a fresh machine (packages, configure, build) first.
# CI (CI=true) builds with the `ci` preset, which treats warnings as errors.
PRESET ?= $(if $(CI),ci,default)

.PHONY: run test bench build configure deps clean

# The game alone: the test suite is built by `make test`.
run: configure
	cmake --build --preset $(PRESET) --target airtime
	./$(BUILD_DIR)/app/airtime $(ARGS)

test: build
	ctest --preset $(PRESET)

# Builds and runs the benchmarks and prints each performance goal beside its figure (never run by CI).
bench: configure
	scripts/bench.py --preset $(PRESET) --build-dir $(BUILD_DIR) $(ARGS)

build: configure
	cmake --build --preset $(PRESET)

configure: deps
	cmake --preset $(PRESET)

deps:
	scripts/install-deps.sh

clean:
	rm -rf build build-ci build-debug build-fuzz

BUILD_DIR = $(if $(filter ci,$(PRESET)),build-ci,$(if $(filter debug,$(PRESET)),build-debug,build))
