# The two commands of the README: `make run` starts the configurator, `make test` runs the whole
# test suite on both test builds. Both install what is missing and build first. `make package`
# builds the Debian package in build/release.

JOBS ?= 2

.PHONY: run test bench setup package format-check tidy windows windows-test

setup:
	bash scripts/setup.sh

run: setup
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFAB_TESTS=OFF
	cmake --build build/release -j $(JOBS)
	./build/release/bin/Fabricor

package: setup
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFAB_TESTS=OFF
	cmake --build build/release -j $(JOBS)
	cd build/release && cpack

# ctest counts a test program as passed when some of its test functions skipped (a network
# namespace without root, no IPv6 loopback): the count of Qt Test's skips in the run's log, and
# each skip with its reason, follow ctest's summary. Build folder as argument.
skip_summary = awk '/^SKIP / { skips = skips "  " $$0 "\n" } \
	/^Totals: / { for (i = 3; i <= NF; ++i) if ($$i ~ /^skipped/) n += $$(i - 1) } \
	END { printf "%d skipped\n%s", n, skips }' $(1)/Testing/Temporary/LastTest.log

# One build of the test suite and its run: build folder, then CMake options.
define test_suite
	cmake -S . -B $(1) -G Ninja $(2)
	cmake --build $(1) -j $(JOBS)
	(cd $(1) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)); \
	status=$$?; $(call skip_summary,$(1)); exit $$status
endef

# The suite runs twice: with the sanitizers, and optimised as users run the program, where a read
# of freed memory inside Qt's own code shows that the sanitizers cannot see. The optimised build
# compiles the benchmarks too, so that they keep building as the code changes.
test: setup format-check
	$(call test_suite,build/test,-DCMAKE_BUILD_TYPE=Debug -DFAB_SANITIZE=ON)
	$(call test_suite,build/test-release,-DCMAKE_BUILD_TYPE=Release -DFAB_SANITIZE=OFF -DFAB_TESTS=ON -DFAB_BENCH=ON)

# The Windows program (scripts/windows.sh): the installer and the portable zip in build/windows,
# and the test suite run under Wine. Both build the Windows toolkit first when it is not cached.
windows: setup
	JOBS=$(JOBS) bash scripts/windows.sh package

windows-test: setup
	JOBS=$(JOBS) bash scripts/windows.sh test

# The sources as clang-format writes them: a difference fails the suite before anything builds.
format-check: setup
	find src tests bench -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run --Werror

# clang-tidy with the checks of .clang-tidy over the program's sources (not part of make test).
tidy: setup
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFAB_SANITIZE=ON
	find src -name '*.cpp' ! -name '*Windows*' | sort | xargs clang-tidy -p build/test --quiet

bench: setup
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DFAB_TESTS=OFF -DFAB_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	bash bench/run.sh build/bench
