# Build, run, test and measure the cube. See README.md.
BUILD   ?= build
RELEASE := $(BUILD)/release
ASAN    := $(BUILD)/asan
SOFT    := $(BUILD)/soft
AARCH64 := $(BUILD)/aarch64
WINDOWS := $(BUILD)/windows
ARM64_QT := $(BUILD)/arm64-qt
FUZZ    := $(BUILD)/fuzz
# The web build: the module's build tree, and the page with the module and its glue.
WASM    := $(BUILD)/wasm
WEB     := $(BUILD)/web
FUZZ_SECONDS ?= 600
# No test may hang a run: one that has not ended after this many seconds fails.
TEST_TIMEOUT ?= 300

# What building and running needs, what the package, the benchmarks and the tests add to it.
RUN_PACKAGES     := cmake ninja-build g++ qt6-base-dev qt6-base-private-dev qt6-qpa-plugins \
                    qt6-wayland libgl-dev libxcb1-dev libxcb-shm0-dev libx11-dev libwayland-dev \
                    libstb-dev zlib1g-dev fonts-liberation
PACKAGE_PACKAGES := $(RUN_PACKAGES) dpkg-dev file
# The window's frame rate is measured on Xvfb and weston, driven by xdotool; weston's GL renderer
# (Mesa's software rasteriser) takes the screenshots of Wayland frames.
BENCH_PACKAGES   := $(RUN_PACKAGES) libbenchmark-dev xvfb xauth xdotool weston imagemagick \
                    libegl-mesa0 libgl1-mesa-dri \
                    openbox x11-utils x11-xserver-utils
# Cross-building for 64-bit ARM and running the tests there under emulation (zlib for arm64 comes
# with its Qt).
AARCH64_PACKAGES := cmake ninja-build g++-aarch64-linux-gnu qemu-user googletest libstb-dev
# Cross-building for 64-bit Windows with MinGW-w64 (and its zlib) and running the tests there under
# Wine (the real window's on Xvfb); the installer is made with NSIS.
WINDOWS_PACKAGES := cmake ninja-build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev libstb-dev \
                    wine64 wine nsis googletest xvfb xauth x11-utils openbox xdotool imagemagick
# The program in a web page: Debian's emscripten builds it, Python serves it; its tests run the
# WebAssembly build under Node (npm brings playwright-core, which drives Debian's Chromium) and
# compare with this machine's cube-render and its decoder's previews (a test helper of the
# release tree, configured with the tests: GoogleTest for this machine too).
WEB_PACKAGES      := emscripten python3 nodejs
WEB_TEST_PACKAGES := $(WEB_PACKAGES) googletest libgtest-dev chromium fonts-liberation
TEST_PACKAGES    := $(PACKAGE_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth \
                    x11-utils x11-xserver-utils weston openbox xdotool imagemagick clang-14 \
                    libclang-rt-14-dev lintian desktop-file-utils appstream $(AARCH64_PACKAGES) \
                    $(WINDOWS_PACKAGES) $(WEB_TEST_PACKAGES)

.PHONY: all build run package windows package-windows web run-web check check-format test \
        test-release test-asan test-soft test-aarch64 test-windows test-web deps-web deps-web-test \
        fuzz fuzz-short fuzz-build bench deps-run deps-package deps-bench deps-test deps-aarch64 \
        deps-windows clean

all: build

deps-run:
	@scripts/ensure-packages $(RUN_PACKAGES)

deps-package:
	@scripts/ensure-packages $(PACKAGE_PACKAGES)

deps-bench:
	@scripts/ensure-packages $(BENCH_PACKAGES)

deps-test:
	@scripts/ensure-packages $(TEST_PACKAGES)

# The program alone; the tests and benchmarks are options that their targets switch on.
$(RELEASE)/build.ninja:
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: $(RELEASE)/build.ninja
	cmake --build $(RELEASE)

run: deps-run build
	@scripts/run-program $(RELEASE)

# $(RELEASE)/<package>_<version>_<architecture>.deb
package: deps-package build
	cmake --build $(RELEASE) --target package

test: deps-test check-format test-release test-windows test-web test-asan test-soft test-aarch64 \
      fuzz-short

# The edit-test loop: builds the release tree with its tests and runs the unit and window tests
# (ctest -L; the labels are listed in tests/CMakeLists.txt), in seconds. Assumes what make test
# installs is there.
check: $(RELEASE)/build.ninja
	cmake -S . -B $(RELEASE) -DCUBE_TESTS=ON
	cmake --build $(RELEASE)
	cd $(RELEASE) && ctest -L '^(unit|window)$$' -j$$(nproc) --output-on-failure --timeout $(TEST_TIMEOUT)

# Every C++ file as the repository's .clang-format lays it out.
check-format:
	@scripts/ensure-packages clang-format
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	@echo "Every C++ file is formatted"

# The benchmarks are built as well, so that they keep compiling.
test-release: $(RELEASE)/build.ninja
	cmake -S . -B $(RELEASE) -DCUBE_TESTS=ON -DCUBE_BENCH=ON
	cmake --build $(RELEASE)
	cd $(RELEASE) && ctest --output-on-failure --timeout $(TEST_TIMEOUT)

test-asan:
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBE_SANITIZE=ON \
	      -DCUBE_TESTS=ON -DCUBE_BENCH=OFF
	cmake --build $(ASAN)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	    ctest --output-on-failure --timeout $(TEST_TIMEOUT)

# The extended reals in software instead of on the x87: the same tests, the same frames. The
# install and package tests are the release build's: nothing in them depends on the numbers.
test-soft:
	cmake -S . -B $(SOFT) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCUBE_SOFT_EXTENDED=ON \
	      -DCUBE_TESTS=ON -DCUBE_BENCH=OFF
	cmake --build $(SOFT)
	cd $(SOFT) && ctest --output-on-failure --timeout $(TEST_TIMEOUT) -E '^install\.'

# Everything but the benchmarks for 64-bit ARM (the extended reals in software there), with
# Debian's arm64 Qt unpacked into a folder of its own, and the tests run under qemu-user (all
# but the end-to-end ones); their frames must be the bytes recorded from the x87 build.
deps-aarch64:
	@scripts/ensure-packages $(AARCH64_PACKAGES)

# Unpacked again when the list of what it holds changes.
$(ARM64_QT)/.unpacked: scripts/arm64-qt-root | deps-aarch64
	rm -f $@
	scripts/arm64-qt-root $(ARM64_QT)

test-aarch64: deps-aarch64 $(ARM64_QT)/.unpacked
	cmake -S . -B $(AARCH64) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	      -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-toolchain.cmake \
	      -DCUBE_AARCH64_QT_ROOT=$(abspath $(ARM64_QT)) -DCUBE_TESTS=ON -DCUBE_BENCH=OFF
	cmake --build $(AARCH64)
	cd $(AARCH64) && ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j2

# The programs and their tests for 64-bit Windows, built with MinGW-w64 beside this machine's
# build (which renders their icon and gives the tools the tests compare with); the tests run
# under Wine in prefixes of the build's own, booted once: the core's, cube-render.exe's frames
# against this machine's, and the real window on Xvfb. Their frames must be the bytes of the
# x86-64 Linux build.
deps-windows:
	@scripts/ensure-packages $(WINDOWS_PACKAGES)

# The Windows build takes its icon and sample textures from this machine's build.
WINDOWS_CONFIGURE := cmake -S . -B $(WINDOWS) -G Ninja -DCMAKE_BUILD_TYPE=Release \
                     -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-toolchain.cmake \
                     -DCUBE_HOST_BUILD=$(abspath $(RELEASE))

# $(WINDOWS)/cube.exe, cube-render.exe, textures/, cube.ico
windows: deps-windows build
	$(WINDOWS_CONFIGURE)
	cmake --build $(WINDOWS)

# $(WINDOWS)/softcube-<version>-win64.exe (the installer) and .zip (the same files, portable)
package-windows: windows
	cd $(WINDOWS) && cpack

# The tests compare with this machine's cube-render and find frames with its test tools.
test-windows: deps-windows
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCUBE_TESTS=ON
	cmake --build $(RELEASE) --target cube cube-render make-windows-icon cube_sample_textures \
	      find_image close_x11_window write_test_textures
	$(WINDOWS_CONFIGURE) -DCUBE_TESTS=ON -DCUBE_BENCH=OFF
	cmake --build $(WINDOWS)
	scripts/wine-prefix $(WINDOWS)/wine-prefix
	cd $(WINDOWS) && ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j2

# The program in a web page, built with Debian's emscripten into $(WEB): index.html, the page's
# scripts, the module (cube.wasm) and its glue (cube.js). Debian's emscripten finds its JavaScript
# modules in /usr/share/nodejs, where a Node.js of another origin does not look by itself; the
# tests run under the Node.js on PATH (the emulator emcmake would name passes a flag that Node.js
# 20 refuses).
WEB_ENV       := NODE_PATH=/usr/share/nodejs
WEB_CONFIGURE := $(WEB_ENV) cmake -S . -B $(WASM) -G Ninja -DCMAKE_BUILD_TYPE=Release \
                 -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
                 -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node) -DCUBE_WEB_SITE=$(abspath $(WEB))

deps-web:
	@scripts/ensure-packages $(WEB_PACKAGES)
	@command -v npm >/dev/null || scripts/ensure-packages npm

deps-web-test: deps-web
	@scripts/ensure-packages $(WEB_TEST_PACKAGES)

web: deps-web
	$(WEB_CONFIGURE)
	$(WEB_ENV) cmake --build $(WASM) --target cube_web_site

# Serves $(WEB) on 127.0.0.1 with the two headers the page needs, and prints its address.
WEB_PORT ?= 8080
run-web: web
	@scripts/serve-web $(WEB) --port $(WEB_PORT)

# The WebAssembly build's tests under Node (the core's, the software type's, the window's on the
# headless platform, the include probes), then the page end to end in Chromium, compared with
# this machine's cube-render and its decoder's previews.
test-web: deps-web-test
	$(WEB_CONFIGURE) -DCUBE_TESTS=ON
	$(WEB_ENV) cmake --build $(WASM)
	cd $(WASM) && ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j$$(nproc)
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCUBE_TESTS=ON
	cmake --build $(RELEASE) --target cube-render cube_sample_textures write_bmp_preview
	cd tests/web && npm ci --no-audit --no-fund
	CUBE_WEB=$(abspath $(WEB)) CUBE_RENDER=$(abspath $(RELEASE))/cube-render \
	    CUBE_TEXTURES=$(abspath $(RELEASE))/textures \
	    CUBE_BMP_PREVIEW=$(abspath $(RELEASE))/tests/write_bmp_preview node --test tests/web/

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

bench: deps-bench $(RELEASE)/build.ninja
	cmake -S . -B $(RELEASE) -DCUBE_BENCH=ON
	cmake --build $(RELEASE)
	$(RELEASE)/bench/cube_bench
	$(RELEASE)/bench/cube_load_bench
	scripts/with-x-server bench/window_frame_rate.sh $(RELEASE)/cube $(RELEASE)/cube-render \
	    $(RELEASE)/bench/x11_present_floor
	bench/wayland_frame_rate.sh $(RELEASE)/cube-render $(RELEASE)/bench/window_spin
	bench/startup_caption.sh $(RELEASE)/cube

clean:
	rm -rf $(BUILD)
