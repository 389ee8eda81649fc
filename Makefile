# The two set-up commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 300
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps build run test test-normal test-asan install package fuzz-build fuzz fuzz-smoke bench clean format bench-cli tidy

deps:
	./scripts/install-deps.sh

# The configure steps are the presets of CMakePresets.json, so an IDE builds what make builds.
build: deps
	cmake --preset release -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/src/app/korvane

test: deps
	$(MAKE) test-normal
	$(MAKE) tidy
	$(MAKE) test-asan
	$(MAKE) fuzz-smoke

test-normal:
	cmake --preset test -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-asan:
	cmake --preset asan -B $(ASAN_DIR)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# The program, its menu entry, icons and metainfo, under PREFIX.
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A .deb in the build folder, for `apt install ./build/korvane_*.deb`.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

fuzz-build:
	cmake --preset fuzz -B $(FUZZ_DIR)
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# Each patch reader under libFuzzer, ASan and UBSan, from its seed corpus, for FUZZ_SECONDS.
fuzz: deps fuzz-build
	for format in bps ips; do \
		mkdir -p $(FUZZ_DIR)/corpus-$$format && \
		./$(FUZZ_DIR)/tests/fuzz/fuzz_$$format -max_total_time=$(FUZZ_SECONDS) \
			$(FUZZ_DIR)/corpus-$$format tests/fuzz/corpus/$$format || exit 1; \
	done

# A short run of each reader, part of the test command.
fuzz-smoke: fuzz-build
	for format in bps ips; do \
		rm -rf $(FUZZ_DIR)/smoke-$$format && mkdir -p $(FUZZ_DIR)/smoke-$$format && \
		./$(FUZZ_DIR)/tests/fuzz/fuzz_$$format -runs=200000 -max_total_time=60 -seed=1 \
			$(FUZZ_DIR)/smoke-$$format tests/fuzz/corpus/$$format || exit 1; \
	done

# Patch and mod making and applying beside xdelta3 and bsdiff, and applying to a game file as a
# player would; not part of the tests.
bench: deps
	./bench/patch-bench.sh

# korvane-cli's commands beside its own start-up and a bare safe replace, and the import's peak
# memory; not part of the tests.
bench-cli: deps
	./bench/cli-bench.sh

format:
	find src tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# clang-tidy with the checks of .clang-tidy over every source file; any finding fails. It needs
# the test build's compile commands and generated headers, so it builds that first.
tidy: deps
	./scripts/install-deps.sh clang-tidy
	cmake --preset test -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	run-clang-tidy -p $(BUILD_DIR) -j $(JOBS) -quiet '^$(CURDIR)/(src|tests|bench|desktop)/.*\.cpp$$'

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) build-bench
