# Build, run, test and measure the cube. See README.md.
BUILD   ?= build
RELEASE := $(BUILD)/release
ASAN    := $(BUILD)/asan

# What building and running needs, and what the tests add to it.
RUN_PACKAGES  := cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins libgl-dev fonts-liberation \
                 libgtest-dev libgmock-dev libbenchmark-dev
TEST_PACKAGES := $(RUN_PACKAGES) xvfb xauth x11-utils imagemagick clang-14 libclang-rt-14-dev

.PHONY: all build run test test-release test-asan bench deps-run deps-test clean

all: build

deps-run:
	@scripts/ensure-packages $(RUN_PACKAGES)

deps-test:
	@scripts/ensure-packages $(TEST_PACKAGES)

$(RELEASE)/build.ninja:
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: $(RELEASE)/build.ninja
	cmake --build $(RELEASE)

run: deps-run build
	@scripts/run-program $(RELEASE)

test: deps-test test-release test-asan

test-release: build
	cd $(RELEASE) && ctest --output-on-failure

$(ASAN)/build.ninja:
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBE_SANITIZE=ON \
	      -DCUBE_BENCH=OFF

test-asan: $(ASAN)/build.ninja
	cmake --build $(ASAN)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --output-on-failure

bench: deps-run build
	$(RELEASE)/bench/cube_bench

clean:
	rm -rf $(BUILD)
