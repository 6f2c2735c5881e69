# Thin wrapper over CMake. `make play` builds and starts the game; `make test` builds and runs
# every test twice: a normal build and an AddressSanitizer + UndefinedBehaviorSanitizer build.
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
ARGS ?=

.PHONY: all deps build build-asan play test test-release test-asan bench check-assets clean

all: build

deps:
	@bash scripts/install-deps.sh

$(RELEASE)/CMakeCache.txt:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN)/CMakeCache.txt:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTESSARO_SANITIZE=ON -DTESSARO_BENCH=OFF

build: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)

build-asan: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)

play: build
	./$(RELEASE)/tessaro $(ARGS)

test-release: build
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

test: test-release test-asan

bench: build
	@for b in $(RELEASE)/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done; true

check-assets: build
	./$(RELEASE)/check_assets

clean:
	rm -rf build
