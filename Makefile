# make run: set up, build and start the game (a window where there is a display; otherwise a few
#           hundred frames offscreen and a screenshot in build/screenshot.png).
# make test: set up, build and run every test.
BUILD_DIR := build
JOBS := $(shell nproc)
HAS_DISPLAY := $(strip $(DISPLAY)$(WAYLAND_DISPLAY))

.PHONY: run test

run:
	bash scripts/setup.sh
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) --target game_program
	FABLEMOOR_STORE_PRODUCTS=$(CURDIR)/tools/sampledata/store_products.json $(BUILD_DIR)/bin/game $(if $(HAS_DISPLAY),,--headless --frames 300 --screenshot $(BUILD_DIR)/screenshot.png)

test:
	bash scripts/setup.sh
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR)
	ctest --test-dir $(BUILD_DIR) -j$(JOBS) --output-on-failure
