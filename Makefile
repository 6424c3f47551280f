# Front door. `make play` and `make test` set the machine up, build and run.
PRESET ?= release
ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: setup build play test bench clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target overtake
	@./build/$(PRESET)/overtake play $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@./build/$(PRESET)/bench/overtake_bench $(ARGS)

clean:
	rm -rf build
