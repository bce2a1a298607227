# Delver: the two commands that matter are `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: all setup build play test test-fast test-asan bench assets levels clean

all: build

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/delver $(ARGS)

# Everything: the normal build's tests, then the whole suite again built with
# AddressSanitizer + UndefinedBehaviorSanitizer (any report fails the run).
test: build
	@bash scripts/run-tests.sh $(BUILD) $(ASAN_BUILD)

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./$(BUILD)/delver_bench $(ARGS)

assets:
	@DELVER_ASSET_TOOLS=1 bash scripts/setup.sh
	@cmake -S . -B $(BUILD) -DDELVER_ASSETGEN=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target assetgen
	./$(BUILD)/tools/assetgen/assetgen --out assets --contact docs/contact_sheet.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
