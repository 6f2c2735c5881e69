# Thin wrapper over CMake. `make play` builds and starts the game; `make test` builds and runs
# every test twice (a normal build and an AddressSanitizer + UndefinedBehaviorSanitizer build)
# and builds the game as users make it: Release with g++ and with clang, inside another project,
# installed and packaged, and its fuzz targets.
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
REL_GCC := build/rel-gcc
REL_CLANG := build/rel-clang
# Our own builds stop on a warning; the project's default does not, for packagers and outer projects.
WERROR := -DTESSARO_WERROR=ON
ARGS ?=
# The browser tests join `make test` where the web tool chain is installed.
WEB_TOOLS := $(shell command -v emcc >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1 && echo yes)

.PHONY: all deps build build-asan play test test-release test-asan test-install test-subproject package bench check-assets \
	test-all clean soak fuzz-smoke fuzz-build web serve-web test-web test-web-server bench-web shots-web web-after-build \
	test-release-build test-release-gcc test-release-clang test-fuzz test-package test-slurm

all: build

deps:
	@bash scripts/install-deps.sh

$(RELEASE)/CMakeCache.txt:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)

$(ASAN)/CMakeCache.txt:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTESSARO_SANITIZE=ON -DTESSARO_BENCH=OFF $(WERROR)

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

# A sweep as a Slurm array job on a one-node cluster the check starts and stops itself (as root;
# it skips, saying why, without root or slurm-wlm): the merged shards are the one-run files.
test-slurm: build
	bash scripts/check-slurm.sh $(RELEASE)

# The installed program runs without its build folder (hidden from it, not moved: other checks
# run in it meanwhile); the game builds and runs inside another project.
test-install: build
	bash scripts/check-install.sh $(RELEASE)

test-subproject: deps
	JOBS=$(JOBS) bash scripts/check-subproject.sh

# Plain Release builds (-O3) of every target, as a user or a packager makes them, with each
# compiler, and their tests (seconds, next to minutes of building).
$(REL_GCC)/CMakeCache.txt:
	CC=gcc CXX=g++ cmake -S . -B $(REL_GCC) -DCMAKE_BUILD_TYPE=Release $(WERROR)

$(REL_CLANG)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(REL_CLANG) -DCMAKE_BUILD_TYPE=Release $(WERROR)

test-release-gcc: deps $(REL_GCC)/CMakeCache.txt
	cmake --build $(REL_GCC) -j $(JOBS)
	cd $(REL_GCC) && ctest --output-on-failure -j $(JOBS)

test-release-clang: deps $(REL_CLANG)/CMakeCache.txt
	cmake --build $(REL_CLANG) -j $(JOBS)
	cd $(REL_CLANG) && ctest --output-on-failure -j $(JOBS)

test-release-build: test-release-gcc test-release-clang

# A sub-make, so the browser tests join once install-deps has brought the web tool chain.
test: deps
	@$(MAKE) --no-print-directory test-all

test-all: test-release test-slurm test-install test-subproject test-asan test-release-build test-fuzz test-package \
	$(if $(WEB_TOOLS),test-web)

# A Debian package (CPack) of what `cmake --install` installs.
package: build
	cd $(RELEASE) && cpack -G DEB

test-package: package
	bash scripts/check-package.sh $(RELEASE)

# Every benchmark, each with its figures also in $(RELEASE)/bench_*.json. Figures never fail;
# a program that crashes, exits with an error or reports a benchmark's error does, after the rest ran.
bench: build
	@failed=""; found=""; \
	for b in $(RELEASE)/bench_*; do \
		[ -f "$$b" ] && [ -x "$$b" ] || continue; found=yes; echo "== $$b"; \
		if ! "$$b" --benchmark_out="$$b.json" --benchmark_out_format=json; then failed="$$failed $$b"; \
		elif grep -q '"error_occurred": true' "$$b.json"; then failed="$$failed $$b"; fi; \
	done; \
	[ -n "$$found" ] || { echo "bench: no benchmark programs in $(RELEASE)"; exit 1; }; \
	[ -z "$$failed" ] || { echo "bench: failed:$$failed"; exit 1; }

# Flies the endless level for SOAK_HOURS of game time under the sanitizers and reports whether
# objects alive and memory stay flat. AddressSanitizer's default 256 MB quarantine of freed
# memory would take two game hours to fill and hide the game's own resident figure behind it.
SOAK_HOURS ?= 10
.PHONY: soak
soak: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS) --target soak
	ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1 $(ASAN)/soak --hours $(SOAK_HOURS)

check-assets: build
	./$(RELEASE)/check_assets

# libFuzzer targets (clang only). `make test` builds them and runs each once over its seeds in
# fuzz/corpus/ (test-fuzz); fuzz-smoke runs each for FUZZ_SECONDS, growing a working corpus in
# the build folder from those seeds.
FUZZ_BUILD ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(basename $(notdir $(wildcard fuzz/*.cpp)))

$(FUZZ_BUILD)/CMakeCache.txt:
	@command -v clang++ >/dev/null || { echo "fuzzing needs clang (apt-get install clang libclang-rt-dev)"; exit 1; }
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_FUZZ=ON \
		-DTESSARO_DESKTOP=OFF -DTESSARO_BENCH=OFF $(WERROR)

fuzz-build: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz

# Given files rather than a folder, libFuzzer runs each once and stops: every seed, among them
# each input that once failed, has to pass again.
test-fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
		[ -d fuzz/corpus/$$t ] || { echo "fuzz_$$t has no seeds in fuzz/corpus/$$t"; exit 1; }; \
		echo "== fuzz_$$t over its $$(ls fuzz/corpus/$$t | wc -l) seeds"; \
		$(FUZZ_BUILD)/fuzz/fuzz_$$t fuzz/corpus/$$t/* >$(FUZZ_BUILD)/seeds_$$t.log 2>&1 || \
			{ tail -n 40 $(FUZZ_BUILD)/seeds_$$t.log; echo "fuzz_$$t failed on a seed (log: $(FUZZ_BUILD)/seeds_$$t.log)"; exit 1; }; \
	done

fuzz-smoke: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/artifacts; \
		echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
		$(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -dict=fuzz/dict/$$t.dict \
			-artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t \
			2>$(FUZZ_BUILD)/fuzz_$$t.log || { tail -n 40 $(FUZZ_BUILD)/fuzz_$$t.log; exit 1; }; \
		grep -E "stat::number_of_executed_units|stat::peak_rss_mb" $(FUZZ_BUILD)/fuzz_$$t.log; \
	done

clean:
	rm -rf build

# The game in a browser: WebAssembly built with Debian's emscripten into $(WEB)/site, with the
# native build's art pack. `make test` runs the browser tests too when emcc and chromium exist.
WEB := build/web
WEB_PORT ?= 8016
WEB_ENV := NODE_PATH=/usr/share/nodejs

$(WEB)/CMakeCache.txt:
	$(WEB_ENV) emcmake cmake -S . -B $(WEB) -DCMAKE_BUILD_TYPE=Release -DTESSARO_BENCH=OFF $(WERROR) \
		-DTESSARO_NATIVE_BUILD=$(CURDIR)/$(RELEASE)

web: deps $(RELEASE)/CMakeCache.txt $(WEB)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS) --target assets
	$(WEB_ENV) cmake --build $(WEB) -j $(JOBS)

# For the targets that need both the native build and the page: the page only once the native
# build is done, so two builds never run in $(RELEASE) at once under make -j.
web-after-build: build
	@$(MAKE) --no-print-directory web

serve-web: web
	node platform/web/serve.mjs $(WEB)/site $(WEB_PORT)

tests/web/node_modules/.package-lock.json: tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

# The dev server over a folder of its own: what it serves, what it refuses, that it stays up.
test-web-server:
	cd tests/web && node --test server/

test-web: test-web-server web-after-build tests/web/node_modules/.package-lock.json
	# The browser benchmark is built too, so it cannot break unseen.
	$(WEB_ENV) cmake --build $(WEB) -j $(JOBS) --target bench_battle_web
	cd tests/web && TESSARO_SITE=$(CURDIR)/$(WEB)/site TESSARO_EXE=$(CURDIR)/$(RELEASE)/tessaro \
		TESSARO_REPLAYS=$(CURDIR)/tests/replays node --test --test-concurrency=1 browser/

# Battle frames in the browser beside the native benchmark, first and repeat visits over a slow
# phone link, and the page's screenshots.
bench-web: web-after-build tests/web/node_modules/.package-lock.json
	$(WEB_ENV) cmake --build $(WEB) -j $(JOBS) --target bench_battle_web
	node platform/web/bench.mjs $(CURDIR)/$(WEB)/site $(CURDIR)/$(RELEASE)/bench_battle
	node platform/web/delivery.mjs $(CURDIR)/$(WEB)/site

shots-web: web tests/web/node_modules/.package-lock.json
	node platform/web/shots.mjs $(WEB)/site $(WEB)/shots
