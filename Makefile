# make demo: install what is missing, build, and render the sample drawing into out/.
# make test: install what is missing, build the Windows product, the native host build and the
# fuzz targets, and run every test (Windows tests under Wine with a virtual display, and a short
# fixed pass of each fuzz target).
# make fuzz: fuzz every byte reader for FUZZ_SECONDS seconds each (make fuzz FUZZ_SECONDS=600).
.PHONY: all demo test bootstrap build build-windows build-host build-fuzz test-windows test-host \
	test-fuzz fuzz bench clean

all: build

bootstrap:
	scripts/bootstrap

build: build-windows build-host build-fuzz

build-windows: bootstrap
	cmake --preset windows
	cmake --build --preset windows

build-host: bootstrap
	cmake --preset host
	cmake --build --preset host

build-fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz

test-host: build-host
	ctest --preset host

test-windows: build-windows
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows

test-fuzz: build-fuzz
	ctest --preset fuzz

test: test-host test-windows test-fuzz

FUZZ_SECONDS ?= 60
fuzz: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz run

demo: build-windows
	scripts/demo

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
