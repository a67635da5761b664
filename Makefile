# The two commands of the README: `make run` starts the configurator, `make test` runs the whole
# test suite. Both install what is missing and build first.

JOBS ?= 2

.PHONY: run test bench setup

setup:
	bash scripts/setup.sh

run: setup
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFAB_TESTS=OFF
	cmake --build build/release -j $(JOBS)
	./build/release/bin/Fabricor

test: setup
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFAB_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: setup
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DFAB_TESTS=OFF -DFAB_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	bash bench/run.sh build/bench
