# The two commands of the README: `make play` and `make test`.
# Both install the Debian packages they miss, then build with CMake and Ninja.
JOBS ?= 2

.PHONY: play test build build-asan deps bench fuzz content clean

play: build
	./build/zanku $(ARGS)

test: deps
	$(MAKE) build build-asan
	scripts/run_tests.sh

deps:
	@scripts/install_deps.sh

build: deps
	@[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
	cmake --build build -j $(JOBS)

build-asan: deps
	@[ -f build-asan/build.ninja ] || cmake -S . -B build-asan -G Ninja -DZANKU_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-asan -j $(JOBS)

bench: build
	scripts/run_bench.sh $(ARGS)

fuzz: deps
	scripts/fuzz.sh $(SECONDS)

clean:
	rm -rf build build-asan build-fuzz
