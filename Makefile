# make demo: install what is missing, build, and render the sample drawing into out/, under Wine
# and natively (kovec-convert).
# make test: install what is missing, build the Windows product for 32-bit and 64-bit Windows,
# the native host builds (32-bit and 64-bit) and the fuzz targets, and run every test (Windows
# tests under Wine with a virtual display, each architecture in a prefix of its own, and a short
# fixed pass of each fuzz target).
# make fuzz: fuzz every byte reader for FUZZ_SECONDS seconds each (make fuzz FUZZ_SECONDS=600).
# make dist: build the Windows product for both architectures and write the SDK,
# out/kovec-sdk-<version>.zip.
.PHONY: all demo test bootstrap build build-windows build-windows-x64 build-host build-host-x64 \
	build-fuzz build-native wheel test-windows test-windows-x64 test-host test-host-x64 test-native test-fuzz fuzz bench dist clean

all: build

bootstrap:
	scripts/bootstrap

build: build-windows build-windows-x64 build-host build-host-x64 build-native build-fuzz

build-windows: bootstrap
	cmake --preset windows
	cmake --build --preset windows

# The same sources for 64-bit Windows (build/windows-x64, its own Wine prefix there).
build-windows-x64: bootstrap
	cmake --preset windows-x64
	cmake --build --preset windows-x64

build-host: bootstrap
	cmake --preset host
	cmake --build --preset host

# The portable subsystems as native 64-bit shared libraries (build/host-x64).
build-host-x64: bootstrap
	cmake --preset host-x64
	cmake --build --preset host-x64

# The native 64-bit library, optimised, with the Cairo renderer (build/native).
build-native: bootstrap
	cmake --preset native
	cmake --build --preset native

# The Python package's wheel (build-native makes it in build/native/python/dist), copied to out/.
wheel: build-native
	mkdir -p out
	rm -f out/kovec-*.whl
	cp build/native/python/dist/kovec-*.whl out/

build-fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz

test-host: build-host
	ctest --preset host

test-host-x64: build-host-x64
	ctest --preset host-x64

# The SDK's tests here pack and use the 64-bit build's part as well.
test-windows: build-windows build-windows-x64 build-native
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows

test-windows-x64: build-windows-x64
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows-x64

test-native: build-native
	ctest --preset native

test-fuzz: build-fuzz
	ctest --preset fuzz

test: test-host test-host-x64 test-native test-windows test-windows-x64 test-fuzz

FUZZ_SECONDS ?= 60
fuzz: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz run

demo: build-windows build-native
	scripts/demo

dist: build-windows build-windows-x64
	cmake --build --preset windows --target dist

# make bench: every benchmark scenario under Wine (Windows release builds), on 32-bit and on 64-bit
# Windows, each in its own prefix; each architecture's table in out/bench-x86.csv and
# out/bench-x64.csv, and both side by side in out/bench.csv (scripts/bench-table), printed at the
# end. BENCH_ARGS picks scenarios (make bench BENCH_ARGS="render pick"). Not part of make test,
# which runs a tiny form of it.
BENCH_WINE_ENV = WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
BENCH_ARGS ?=
# The convert scenario runs natively after the Windows ones (bench/convert.sh, out/bench-convert.csv):
# with the others when BENCH_ARGS names none, alone when it names convert alone.
BENCH_WINDOWS_ARGS = $(filter-out convert,$(BENCH_ARGS))
BENCH_WINDOWS = $(if $(BENCH_ARGS),$(BENCH_WINDOWS_ARGS),all)
BENCH_CONVERT = $(if $(BENCH_ARGS),$(filter convert,$(BENCH_ARGS)),convert)

bench: build-windows build-windows-x64 build-native
	mkdir -p out
	[ -z "$(BENCH_WINDOWS)" ] || xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '\
	    export $(BENCH_WINE_ENV); status=0; \
	    for arch in x86 x64; do \
	        dir=build/windows; KOVEC_WINEARCH=win32; \
	        if [ $$arch = x64 ]; then dir=build/windows-x64; KOVEC_WINEARCH=win64; fi; \
	        export WINEPREFIX="$(CURDIR)/$$dir/wineprefix" KOVEC_WINEARCH; \
	        scripts/wine-session start; \
	        echo "== $$arch"; \
	        scripts/wine-run $$dir/bin/kovec_bench.exe --csv out/bench-$$arch.csv $(BENCH_WINDOWS_ARGS) || status=1; \
	        scripts/wine-session stop; \
	    done; \
	    echo "== x86 and x64 (out/bench.csv)"; \
	    scripts/bench-table out/bench-x86.csv out/bench-x64.csv out/bench.csv || status=1; \
	    exit $$status'
	[ -z "$(BENCH_CONVERT)" ] || bench/convert.sh --csv out/bench-convert.csv build/native/kovec-convert

clean:
	rm -rf build out
