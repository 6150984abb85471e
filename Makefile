# The two commands of the README: `make play` and `make test`.
# Both install the Debian packages they miss, then build with CMake and Ninja.
JOBS ?= 2

.PHONY: play test build build-asan deps bench fuzz content clean package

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

# The Debian package and a tarball, from a fresh release build of the game alone.
package: deps
	rm -rf build-package
	cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	cmake --build build-package -j $(JOBS) --target zanku man_page
	cd build-package && cpack
	@ls build-package/*.deb build-package/*.tar.gz

clean:
	rm -rf build build-asan build-fuzz build-package
