# The two commands of the README: `make play` and `make test`.
# Both install the Debian packages they miss, then build with CMake and Ninja.
JOBS ?= 2

.PHONY: play test build build-asan deps bench fuzz content clean package web web-zip web-test

play: build
	./build/zanku $(ARGS)

test: deps
	$(MAKE) build build-asan
	scripts/run_tests.sh
	$(MAKE) web-test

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

# The Debian package and a tarball, from a fresh release build of the game
# alone, with Debian's hardening flags; it installs only what that needs.
package:
	@scripts/install_deps.sh package
	rm -rf build-package
	DEB_BUILD_MAINT_OPTIONS=hardening=+all; export DEB_BUILD_MAINT_OPTIONS; \
	  CFLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DZANKU_TESTS=OFF \
	    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	cmake --build build-package -j $(JOBS) --target zanku package_docs
	cd build-package && cpack
	@ls build-package/*.deb build-package/*.tar.gz

# The game for the browser: build-web/index.html with the .js, .wasm and the
# packed game data. The libraries built for the browser stay in build-web/deps.
WEB_ENV = NODE_PATH=/usr/share/nodejs EM_CACHE=$(CURDIR)/build-web/deps/em-cache
web:
	@scripts/install_web_deps.sh
	@[ -f build-web/build.ninja ] || $(WEB_ENV) emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build build-web -j $(JOBS)

# What a static host or a game portal serves.
web-zip: web
	rm -f build-web/zanku-web.zip
	cd build-web && zip -q zanku-web.zip index.html page.css page.js zanku.js zanku.wasm zanku.data
	@ls -l build-web/zanku-web.zip

# The browser build played in Debian's chromium.
web-test: web
	tests/web/run.sh

clean:
	rm -rf build build-asan build-fuzz build-package
	@# the libraries built for the browser are kept: they take long to make
	[ ! -d build-web ] || find build-web -mindepth 1 -maxdepth 1 ! -name deps -exec rm -rf {} +
