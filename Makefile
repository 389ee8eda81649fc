# The commands of the README. Each configuration builds in its own folder under build/ (its
# preset in CMakePresets.json), so switching between them rebuilds nothing. Each command installs
# what it needs once, at its start; the stages after that run without asking the package manager.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300
PREFIX ?= /usr/local
STAGE = ./scripts/stage.sh

.PHONY: build run install package test check tidy fuzz bench bench-cli bench-fields screenshots \
	format clean \
	release-build test-stage tidy-stage asan-stage fuzz-build fuzz-smoke-stage

# The editor, for running, installing and packaging.
build:
	./scripts/install-deps.sh build
	$(MAKE) release-build

release-build:
	cmake --preset release
	cmake --build build/release -j $(JOBS)

run: build
	./build/release/src/app/korvane

# The program, its menu entry, icons and metainfo, under PREFIX.
install: build
	cmake --install build/release --prefix $(PREFIX)

# A .deb in the build folder, for `apt install ./build/release/korvane_*.deb`.
package: build
	cd build/release && cpack -G DEB

# The quick test command: one build with warnings as errors, every test once.
test:
	./scripts/install-deps.sh test
	$(STAGE) test $(MAKE) test-stage

test-stage:
	cmake --preset test
	cmake --build build/test -j $(JOBS)
	ctest --test-dir build/test --output-on-failure -j $(JOBS)

# The full gate, as CI runs it: the tests, then clang-tidy over every source file, the
# AddressSanitizer/UBSan build and its tests, and a short fuzz run of each patch reader.
check:
	./scripts/install-deps.sh check
	$(STAGE) test $(MAKE) test-stage
	$(STAGE) tidy $(MAKE) tidy-stage
	$(STAGE) asan $(MAKE) asan-stage
	$(STAGE) fuzz $(MAKE) fuzz-smoke-stage

# clang-tidy with the checks of .clang-tidy over every source file; any finding fails. It reads
# the test build's compile commands and generated headers, so it builds that first.
tidy:
	./scripts/install-deps.sh check
	$(MAKE) tidy-stage

tidy-stage:
	cmake --preset test
	cmake --build build/test -j $(JOBS)
	./scripts/tidy.sh build/test $(JOBS)

# The installed-program and package tests ran in the test build; here the same code runs under
# the sanitizers.
asan-stage:
	cmake --preset asan
	cmake --build build/asan -j $(JOBS)
	ctest --test-dir build/asan --output-on-failure -j $(JOBS) -E '^desktop_(install|package)$$'

fuzz-build:
	cmake --preset fuzz
	cmake --build build/fuzz -j $(JOBS)

# A short run of each reader, part of the full gate.
fuzz-smoke-stage: fuzz-build
	for format in bps ips; do \
		rm -rf build/fuzz/smoke-$$format && mkdir -p build/fuzz/smoke-$$format && \
		./build/fuzz/tests/fuzz/fuzz_$$format -runs=200000 -max_total_time=60 -seed=1 \
			build/fuzz/smoke-$$format tests/fuzz/corpus/$$format || exit 1; \
	done

# Each patch reader under libFuzzer, ASan and UBSan, from its seed corpus, for FUZZ_SECONDS.
fuzz:
	./scripts/install-deps.sh check
	$(MAKE) fuzz-build
	for format in bps ips; do \
		mkdir -p build/fuzz/corpus-$$format && \
		./build/fuzz/tests/fuzz/fuzz_$$format -max_total_time=$(FUZZ_SECONDS) \
			build/fuzz/corpus-$$format tests/fuzz/corpus/$$format || exit 1; \
	done

# Patch and mod making and applying beside xdelta3 and bsdiff, and applying to a game file as a
# player would, then korvane-cli's commands as bench-cli times them and the Fields part as
# bench-fields does; not part of the tests.
bench:
	./scripts/install-deps.sh build
	JOBS=$(JOBS) ./bench/patch-bench.sh
	JOBS=$(JOBS) ./bench/cli-bench.sh
	JOBS=$(JOBS) ./bench/history-bench.sh
	JOBS=$(JOBS) ./bench/fields-bench.sh

# The Patch Creator's Fields part opening and searching beside the English screen; not part of
# the tests.
bench-fields:
	./scripts/install-deps.sh build
	JOBS=$(JOBS) ./bench/fields-bench.sh

# korvane-cli's commands beside its own start-up and a bare safe replace, the import's peak
# memory, and 50 small mods imported at once against one; then the history's commands on
# histories of 10 to 50,000 steps in interleaved rounds; not part of the tests.
bench-cli:
	./scripts/install-deps.sh build
	JOBS=$(JOBS) ./bench/cli-bench.sh
	JOBS=$(JOBS) ./bench/history-bench.sh

# The README's pictures, docs/*.png, retaken: the editor on the tests' game file, driven on a
# virtual display of its own (scripts/screenshots.sh); not part of the tests.
screenshots:
	JOBS=$(JOBS) ./scripts/screenshots.sh

format:
	find src tests bench desktop -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
