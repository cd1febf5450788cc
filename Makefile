BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all configure run test bench install uninstall fuzz check format clean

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
	      "$(DESTDIR)$(PREFIX)/share/man/man1/velkor.1" \
	      "$(DESTDIR)$(PREFIX)/share/man/man1/devezur.1"

# FUZZ_SECONDS=60 by default, for each target.
fuzz:
	JOBS=$(JOBS) fuzz/run

# The static checks of CI: the include order and the format.
check:
	.ci/check-includes
	find src tests fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror

format:
	find src tests fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD)
