# The two commands of the README. Each installs what is missing, builds, then plays or tests.
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: setup build play test bench demo package clean

setup:
	@bash scripts/setup

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

play: build
	@$(BUILD)/zarnovik $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The autopilot plays in a window, on a saved progress of its own that goes afterwards.
demo: build
	@d=$$(mktemp -d); $(BUILD)/zarnovik --autoplay --data-dir "$$d" $(ARGS); rm -rf "$$d"

# A Debian package of the install (build/<preset>/zarnovik_<version>_<arch>.deb).
package: build
	@cmake --build $(BUILD) --target package

bench: build
	@$(BUILD)/zk_bench
	@scripts/with-display $(BUILD)/zk_render_bench
	@scripts/with-display $(BUILD)/zk_scenarios

clean:
	rm -rf build
