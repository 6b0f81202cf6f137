# The two commands of the README: `make run` and `make test`; and the installing
# ones: `make install` (PREFIX, DESTDIR) and `make deb`.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup build run test install deb fuzz soak timeline-bench clean web web-setup web-test

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Starts the environment with an example program; ARGS replaces it.
ARGS ?= LIST.TRV
run: build
	cd $(BUILD)/bin && ./trov $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The programs, data files, examples, menu entry and manual pages under PREFIX;
# DESTDIR, when given, is put before it (a staging root for packagers).
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package vetlan_VERSION_ARCH.deb, in $(BUILD)/package/.
# dpkg-dev and file work out the package's dependencies.
deb: build
	@bash scripts/setup.sh dpkg-dev file
	cd $(BUILD) && cpack -G DEB

# Longer fuzzing than CI's: FUZZ_SECONDS per target, new inputs kept in a
# scratch corpus beside the build so the repository's seeds stay small.
FUZZ_SECONDS ?= 300
FUZZ_MAX_LEN ?= 2048
FUZZ_TARGETS ?= fuzz_compile_line fuzz_run_program fuzz_data_files fuzz_script
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVETLAN_FUZZ=ON -DVETLAN_SANITIZE=ON
	cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	for t in $(FUZZ_TARGETS); do mkdir -p build-fuzz/corpus/$$t && \
	  (cd build-fuzz/bin && ./$$t -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) -timeout=10 ../corpus/$$t ../../fuzz/corpus/$$t </dev/null) || exit 1; done

# A longer soak than the test suite's: SOAK_SEEDS random sessions of
# SOAK_COMMANDS commands each, every turn checked.
SOAK_SEEDS    ?= 200
SOAK_COMMANDS ?= 2000
soak: build
	VETLAN_SOAK_SEEDS=$(SOAK_SEEDS) VETLAN_SOAK_COMMANDS=$(SOAK_COMMANDS) \
	  $(BUILD)/bin/shell_tests --gtest_filter='Seeds/SoakTest.*' --gtest_brief=1

# What recording the timeline costs a fast run: TIMELINE_ROUNDS alternating
# rounds with the timeline recording and with it off.
TIMELINE_ROUNDS ?= 31
timeline-bench: build
	cmake --build $(BUILD) -j $(JOBS) --target timeline_benchmark
	$(BUILD)/bin/timeline_benchmark $(TIMELINE_ROUNDS)

# The web page in build-web/site/, built by emscripten; the native build writes
# the data files it packs.
WEB_BUILD ?= build-web
# npm comes with Debian's nodejs package or with a Node.js installed another way.
web-setup:
	@bash scripts/setup.sh emscripten chromium $$(command -v npm >/dev/null || echo npm)

$(WEB_BUILD)/CMakeCache.txt:
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DVETLAN_HOST_BIN=$(abspath $(BUILD))/bin

web: build web-setup $(WEB_BUILD)/CMakeCache.txt
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS) --target page

# The page in headless Chromium, against the native headless screen.
web-test: web
	cd web/test && npm ci --no-audit --no-fund --silent
	node web/test/page_test.mjs $(WEB_BUILD)/site $(BUILD)/bin

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
