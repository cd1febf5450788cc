BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all configure run test bench install uninstall fuzz clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	@test -f $(BUILD)/Makefile || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)

run: all
	./$(BUILD)/velkor $(ARGS)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target velkor_bench velkor
	./$(BUILD)/velkor_bench
	bench/run $(BUILD)/velkor

install: configure
	cmake --build $(BUILD) -j $(JOBS) --target velkor devezur
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/velkor" "$(DESTDIR)$(PREFIX)/bin/devezur" \
	      "$(DESTDIR)$(PREFIX)/share/man/man1/velkor.1"

# FUZZ_SECONDS=60 by default, for each target.
fuzz:
	JOBS=$(JOBS) fuzz/run

clean:
	rm -rf $(BUILD)
