# The two commands: `make run` and `make test`. Both install missing Debian
# packages first (scripts/install-deps is idempotent).
.PHONY: run test deps release debug asan bench

JOBS ?= $(shell nproc)
HAS_DISPLAY := $(if $(or $(DISPLAY),$(WAYLAND_DISPLAY)),yes,)

deps:
	@scripts/install-deps

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

# With a display this opens a window. Without one it runs headless: first the
# small demo scene on its scripted input, then the app from its start-up scene,
# keeping a screenshot every two seconds (the start-up screen, then the hub).
run: release
ifeq ($(HAS_DISPLAY),yes)
	./build/release/prototypes $(ARGS)
else
	./build/release/prototypes --headless --scene Demo --input assets/input/demo.json --frames 120 \
	  --report build/demo-report.json
	./build/release/prototypes --headless --frames 360 --screenshot build/screenshots/run.png \
	  --screenshot-every 120 --report build/run-report.json $(ARGS)
endif

test: debug asan
	ctest --preset debug
	ctest --preset asan
	@if [ -x scripts/run-fuzz ]; then scripts/run-fuzz; fi

bench: release
	@for b in build/release/*_bench; do echo "== $$b"; $$b; done
