# Front door: `make run` and `make test` do the whole set-up on a fresh Debian 12 machine.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

DEBUG_DIR := build/debug
RELEASE_DIR := build/release
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan
# The programs and tests that run threads: script workers, the notification queue, posted
# callbacks, and the services with their own threads.
TSAN_TARGETS ?= test_script test_common test_services
TSAN_TESTS ?= ThreadLua|HostNotify|HostPost|ScriptSync|TickTest|Curl|Http|Audio|Timer
FUZZ_SECONDS ?= 30
FUZZ_RUNS ?= 10000000
FUZZ_MAX_SECONDS ?= 86400
# Fuzz targets that `make fuzz-long` runs at once (one core each).
FUZZ_JOBS ?= $(JOBS)
# What a target's committed corpus (fuzz/corpus/<name>) may hold after `make fuzz-merge`.
FUZZ_MERGE_MAX_FILES ?= 64
FUZZ_MERGE_MAX_BYTES ?= 262144

.PHONY: all deps configure build run test tsan install package bench fuzz fuzz-build fuzz-long fuzz-merge format clean

all: build

deps:
	@bash scripts/install-deps.sh

$(DEBUG_DIR)/CMakeCache.txt:
	cmake -S . -B $(DEBUG_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DYOX_SANITIZE=ON

$(RELEASE_DIR)/CMakeCache.txt:
	cmake -S . -B $(RELEASE_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DYOX_BUILD_TESTS=OFF

configure: deps $(DEBUG_DIR)/CMakeCache.txt

build: configure
	cmake --build $(DEBUG_DIR) -j $(JOBS)

# Mesa's software renderer draws on the calling thread and keeps no shader cache on disk:
# no helper threads are alive when LeakSanitizer stops the process at exit.
MESA_ENV := LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true

test: build
	cd $(DEBUG_DIR) && $(MESA_ENV) ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

$(TSAN_DIR)/CMakeCache.txt:
	cmake -S . -B $(TSAN_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DYOX_TSAN=ON -DYOX_BUILD_BENCH=OFF

# ThreadSanitizer build of the thread-related tests (tests/tsan.supp: Mesa's uninstrumented
# driver threads).
tsan: deps $(TSAN_DIR)/CMakeCache.txt
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TARGETS)
	cd $(TSAN_DIR) && $(MESA_ENV) TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

run: deps $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	$(RELEASE_DIR)/editor/app/orvotool examples/sample.ui

# Installs the release build under PREFIX (default /usr/local): programs in bin/, data in
# share/orvotool/.
PREFIX ?= /usr/local
install: deps $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

# The Debian package of the release build (build/release/orvotool_*.deb).
package: deps $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	cd $(RELEASE_DIR) && cpack -G DEB

bench: deps $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	@for b in $(RELEASE_DIR)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS on its seed corpus.
fuzz: fuzz-build
	@for f in $(FUZZ_DIR)/fuzz/fuzz_*; do \
	  name=$$(basename $$f); name=$${name#fuzz_}; \
	  work=$(FUZZ_DIR)/corpus/$$name; mkdir -p $$work; \
	  echo "== $$name"; $$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 $$work fuzz/corpus/$$name || exit 1; \
	done

fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOX_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers

# Every fuzz target until FUZZ_RUNS executions or FUZZ_MAX_SECONDS each, FUZZ_JOBS at a
# time; grown corpora in
# $(FUZZ_DIR)/corpus/, a table of executions, coverage and findings at the end.
fuzz-long: fuzz-build
	FUZZ_RUNS=$(FUZZ_RUNS) FUZZ_MAX_SECONDS=$(FUZZ_MAX_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) \
	  fuzz/fuzz-long.sh run $(FUZZ_DIR)

# Adds the grown corpora's new coverage to fuzz/corpus/ (minimised, within the caps above).
fuzz-merge: fuzz-build
	FUZZ_MERGE_MAX_FILES=$(FUZZ_MERGE_MAX_FILES) FUZZ_MERGE_MAX_BYTES=$(FUZZ_MERGE_MAX_BYTES) \
	  fuzz/fuzz-long.sh merge $(FUZZ_DIR)

format:
	@find enginecore tools tests bench fuzz player editor -name '*.cpp' -o -name '*.h' 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf build
