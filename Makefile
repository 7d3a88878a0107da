# The two commands: `make run` and `make test`. Both install missing Debian
# packages first (scripts/install-deps is idempotent).
.PHONY: run test deps release debug asan bench web web-build web-test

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

# The web build: Emscripten, binaryen and Chromium from Debian, the libraries from Debian's source packages into
# build/web-deps (once per clone), the page into build/web.
web-build: deps
	@scripts/install-deps --web
	@scripts/web-deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# Serves the page on 127.0.0.1 and prints its address; ARGS become its query string (--scene Snake: ?scene=Snake).
web: web-build
	scripts/serve-web --args "$(ARGS)"

# The test programs under node, then the browser tests: the served page in headless Chromium, beside the desktop
# build of `debug`.
web-test: web-build debug
	cmake --preset web-tests >/dev/null
	cmake --build --preset web-tests -j $(JOBS)
	ctest --preset web-tests
	@cd tests/web && npm ci --no-audit --no-fund --silent
	node tests/web/run.mjs --page build/web --desktop build/debug/prototypes --out build/web-test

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

test: debug asan web-test
	ctest --preset debug
	ctest --preset asan
	@if [ -x scripts/run-fuzz ]; then scripts/run-fuzz; fi

bench: release
	@for b in build/release/*_bench; do echo "== $$b"; $$b; done
