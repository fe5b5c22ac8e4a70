# The two commands: `make run` and `make test`. Both install what is missing
# on a Debian machine, configure, build and generate the assets first.
JOBS ?= $(shell nproc)
PKGS := $(shell grep -v '^\#' tools/debian-packages.txt)

.PHONY: deps build build-asan build-fuzz run test test-asan fuzz fuzz-ci bench bench-window clean

deps:
	@missing=$$(for p in $(PKGS); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing: $$missing" >&2; \
	    DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2 && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >&2; \
	  else \
	    echo "Missing packages. Run:" >&2; \
	    echo "  sudo apt-get update && sudo apt-get install -y $$missing" >&2; exit 1; \
	  fi; \
	fi

build: deps
	cmake --preset default >/dev/null
	cmake --build build -j$(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build build-asan -j$(JOBS)

# The fuzz targets (clang, libFuzzer, ASan and UBSan); tests/fuzz/run.sh.
build-fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build build-fuzz -j$(JOBS)

run: build
	./build/tembara

test: build
	ctest --test-dir build -j$(JOBS) --output-on-failure -LE stress

test-asan: build-asan
	ctest --test-dir build-asan -j$(JOBS) --output-on-failure -LE window

# Every fuzz target for FUZZ_SECONDS; fuzz-ci is CI's shorter bounded run.
FUZZ_SECONDS ?= 60
fuzz: build-fuzz
	tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# FUZZ_CI_TARGETS: the targets CI runs (all when empty).
FUZZ_CI_TARGETS ?=
fuzz-ci: build-fuzz
	tests/fuzz/run.sh build-fuzz 25 $(FUZZ_CI_TARGETS)

bench: build
	./build/tb_bench

# Peak memory of a real window showing every screen, under Xvfb.
bench-window: build
	bash bench/window_memory.sh build/tembara build/assets

clean:
	rm -rf build build-asan build-fuzz
