# Build, run, test and measure the cube. See README.md.
BUILD   ?= build
RELEASE := $(BUILD)/release
ASAN    := $(BUILD)/asan
FUZZ    := $(BUILD)/fuzz
FUZZ_SECONDS ?= 600

# What building and running needs, and what the tests add to it.
RUN_PACKAGES  := cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev \
                 libxcb1-dev libxcb-shm0-dev libx11-dev fonts-liberation libgtest-dev libgmock-dev \
                 libbenchmark-dev
TEST_PACKAGES := $(RUN_PACKAGES) xvfb xauth x11-utils x11-xserver-utils weston openbox xdotool \
                 imagemagick clang-14 libclang-rt-14-dev
# The window's frame rate is measured on Xvfb and weston, driven by xdotool.
BENCH_PACKAGES := $(RUN_PACKAGES) xvfb xauth xdotool weston imagemagick

.PHONY: all build run test test-release test-asan fuzz fuzz-short fuzz-build bench deps-run \
        deps-test deps-bench clean

all: build

deps-run:
	@scripts/ensure-packages $(RUN_PACKAGES)

deps-test:
	@scripts/ensure-packages $(TEST_PACKAGES)

deps-bench:
	@scripts/ensure-packages $(BENCH_PACKAGES)

$(RELEASE)/build.ninja:
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: $(RELEASE)/build.ninja
	cmake --build $(RELEASE)

run: deps-run build
	@scripts/run-program $(RELEASE)

test: deps-test test-release test-asan fuzz-short

test-release: build
	cd $(RELEASE) && ctest --output-on-failure

$(ASAN)/build.ninja:
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBE_SANITIZE=ON \
	      -DCUBE_BENCH=OFF

test-asan: $(ASAN)/build.ninja
	cmake --build $(ASAN)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure

# The bitmap loader under libFuzzer (clang), over a seed corpus the repository generates. New
# inputs it finds are kept in $(FUZZ)/corpus between runs.
$(FUZZ)/build.ninja:
	CXX=clang++-14 cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBE_FUZZ=ON

fuzz-build: $(FUZZ)/build.ninja
	cmake --build $(FUZZ)
	rm -rf $(FUZZ)/seeds && mkdir -p $(FUZZ)/seeds $(FUZZ)/corpus
	$(FUZZ)/fuzz/make_bmp_seeds $(FUZZ)/seeds

fuzz: deps-test fuzz-build
	$(FUZZ)/fuzz/bmp_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ)/ $(FUZZ)/corpus $(FUZZ)/seeds

# The short run that every test run includes.
fuzz-short: fuzz-build
	@echo "Fuzzing the bitmap loader for 30 s"
	@$(FUZZ)/fuzz/bmp_fuzzer -max_total_time=30 -max_len=8192 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ)/ $(FUZZ)/corpus $(FUZZ)/seeds >$(FUZZ)/fuzz-short.log 2>&1 \
	    || { tail -n 60 $(FUZZ)/fuzz-short.log; exit 1; }
	@grep -E '^(Done|stat::number_of_executed_units)' $(FUZZ)/fuzz-short.log

bench: deps-bench build
	$(RELEASE)/bench/cube_bench
	$(RELEASE)/bench/cube_load_bench
	scripts/with-x-server bench/window_frame_rate.sh $(RELEASE)/cube $(RELEASE)/cube-render \
	    $(RELEASE)/bench/x11_present_floor
	bench/wayland_frame_rate.sh $(RELEASE)/cube-render $(RELEASE)/bench/window_spin

clean:
	rm -rf $(BUILD)
