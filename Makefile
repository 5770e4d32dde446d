# The two commands of the README: `make run` and `make test`. Each installs what is missing
# first (tools/install-deps.sh), so both work on a fresh Debian 12 machine as root.

BUILD          ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD     ?= build-fuzz
FUZZ_SECONDS   ?= 60
CMAKE_FLAGS    ?=

.PHONY: deps build test test-cpp test-sanitize test-fuzz test-web test-e2e run bench install

deps:
	tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD)

test: build test-cpp test-sanitize test-fuzz test-web test-e2e

# Native unit, integration and desktop tests (each registered with CTest by its own folder).
test-cpp:
	ctest --test-dir $(BUILD) --output-on-failure

# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
	  -DZORVANE_BUILD_HOST=OFF -DZORVANE_BUILD_BENCHMARKS=OFF
	cmake --build $(SANITIZE_BUILD)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -L unit

# Coverage-guided fuzzing of the parsers for a bounded time each.
test-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DZORVANE_FUZZ=ON \
	  -DZORVANE_BUILD_TESTS=OFF -DZORVANE_BUILD_HOST=OFF -DZORVANE_BUILD_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) --target fuzzers
	tools/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Interface type check and unit tests (needs the WebAssembly engine from `build`).
test-web:
	cd web && npx tsc --noEmit && ZORVANE_SERVER=$(abspath $(BUILD))/server/zorvane-server npx vitest run

# Browser end-to-end tests against the real server.
test-e2e:
	tests/e2e/run.sh $(BUILD)

run: build
	tools/run.sh $(BUILD)

bench: build
	bench/run.sh $(BUILD)

# The programs, the desktop entry and icons under PREFIX (default ~/.local); registers zorvane://.
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))
