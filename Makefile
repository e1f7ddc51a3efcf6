# Two entry points for a fresh Debian 12 machine:
#   make run   installs what is missing, builds everything and starts Quilla
#   make test  installs what is missing, builds everything and runs every test
BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
PREFIX     ?= /usr/local

.PHONY: all deps configure build run test unit-tests fuzz-build fuzz-smoke fuzz-long bench screenshots format clean \
        install package

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLA_WERROR=ON $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./scripts/run-quilla.sh $(BUILD)

unit-tests: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DQUILLA_FUZZ=ON -DQUILLA_GUI=OFF -DQUILLA_BENCH=OFF -DQUILLA_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz-smoke: fuzz-build
	./fuzz/run-all.sh $(FUZZ_BUILD)

# Every fuzz target for SECONDS seconds, for long runs outside CI. What the runs find is kept
# in $(FUZZ_BUILD)/fuzz-corpus/<target> and read again by the next long run.
SECONDS ?= 600
fuzz-long: fuzz-build
	QUILLA_FUZZ_KEEP=$(abspath $(FUZZ_BUILD))/fuzz-corpus ./fuzz/run-all.sh $(FUZZ_BUILD) $(SECONDS)

test: unit-tests fuzz-smoke

bench: build
	./scripts/run-benchmarks.sh $(BUILD)

screenshots: build
	./scripts/install-deps.sh --screenshots
	xvfb-run -a -s "-screen 0 1280x1024x24" tests/e2e/take-screenshots.sh $(BUILD) $(BUILD)/screenshots

format:
	cmake --build $(BUILD) --target format

# Programs into $(PREFIX)/bin, data into $(PREFIX)/share/quilla, helpers into
# $(PREFIX)/libexec/quilla, plus the launcher, icons, file type and software-centre entry.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, as $(BUILD)/quilla_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
