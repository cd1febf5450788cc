BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all configure run test bench fuzz clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	@test -f $(BUILD)/Makefile || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)

run: all
	./$(BUILD)/velkor $(ARGS)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target velkor_bench
	./$(BUILD)/velkor_bench

# FUZZ_SECONDS=60 by default, for each target.
fuzz:
	JOBS=$(JOBS) fuzz/run

clean:
	rm -rf $(BUILD)
