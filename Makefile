# make demo: install what is missing, build, and render the sample drawing into out/.
# make test: install what is missing, build the Windows product for 32-bit and 64-bit Windows,
# the native host builds (32-bit and 64-bit) and the fuzz targets, and run every test (Windows
# tests under Wine with a virtual display, each architecture in a prefix of its own, and a short
# fixed pass of each fuzz target).
# make fuzz: fuzz every byte reader for FUZZ_SECONDS seconds each (make fuzz FUZZ_SECONDS=600).
# make dist: build the Windows product and write the SDK, out/kovec-sdk-<version>.zip.
.PHONY: all demo test bootstrap build build-windows build-windows-x64 build-host build-host-x64 \
	build-fuzz test-windows test-windows-x64 test-host test-host-x64 test-fuzz fuzz bench dist clean

all: build

bootstrap:
	scripts/bootstrap

build: build-windows build-windows-x64 build-host build-host-x64 build-fuzz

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

build-fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz

test-host: build-host
	ctest --preset host

test-host-x64: build-host-x64
	ctest --preset host-x64

test-windows: build-windows
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows

test-windows-x64: build-windows-x64
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows-x64

test-fuzz: build-fuzz
	ctest --preset fuzz

test: test-host test-host-x64 test-windows test-windows-x64 test-fuzz

FUZZ_SECONDS ?= 60
fuzz: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz run

demo: build-windows
	scripts/demo

dist: build-windows
	cmake --build --preset windows --target dist

# make bench: every benchmark scenario under Wine (Windows release build), the whole table at the
# end and the same table in out/bench.csv. Not part of make test, which runs a tiny form of it.
BENCH_WINE_ENV = WINEPREFIX="$(CURDIR)/build/windows/wineprefix" WINEDEBUG=-all \
	WINEDLLOVERRIDES="mscoree,mshtml="

bench: build-windows
	mkdir -p out
	xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '\
	    export $(BENCH_WINE_ENV); \
	    scripts/wine-session start; \
	    scripts/wine-run build/windows/bin/kovec_bench.exe --csv out/bench.csv; status=$$?; \
	    scripts/wine-session stop; \
	    exit $$status'

clean:
	rm -rf build out
