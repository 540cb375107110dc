# make run: install what is missing, build, generate the data, start the game.
# make test: the same set-up, then every test (also under the sanitizers).
# make install: the game, its tools, data and desktop files under PREFIX (DESTDIR honoured).
# make package: the Debian package korvane_<version>_amd64.deb in the build folder.
# make windows: the portable Windows copy build-win/korvane-<version>-win64.zip;
# make windows-installer: its installer build-win/korvane-<version>-setup.exe.
# make web: the browser's page in build/web; make serve-web serves it on 127.0.0.1.
BUILD ?= build
PREFIX ?= /usr/local
SAN_BUILD ?= build-san
WIN_BUILD ?= build-win
WEB_BUILD ?= build-web
PORT ?= 8800
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-san bench install package screenshot clean windows windows-installer web serve-web

all: build

deps:
	@scripts/install-deps.sh

# The one build type: what make, make install and make package ship is what
# scripts/bench.sh measures (it refuses any other).
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The game plays in run/ (its save file and screenshots stay there across rebuilds).
run: build
	mkdir -p run && ln -sfn ../$(BUILD)/data run/data
	cd run && ../$(BUILD)/korvane

test: build
	scripts/test.sh $(BUILD) $(SAN_BUILD) $(WIN_BUILD)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack -G DEB

windows: build
	JOBS=$(JOBS) scripts/windows-build.sh $(BUILD) $(WIN_BUILD) korvane_zip

windows-installer: build
	JOBS=$(JOBS) scripts/windows-build.sh $(BUILD) $(WIN_BUILD) korvane_installer

web: build
	JOBS=$(JOBS) scripts/web-build.sh $(BUILD) $(WEB_BUILD)

# Static files: any server does; this one answers on this machine only.
serve-web: web
	cd $(BUILD)/web && python3 -m http.server --bind 127.0.0.1 $(PORT)

# Remakes desktop/screenshot.png (the software centre's picture) after artwork changes.
screenshot: build
	scripts/screenshot.sh $(BUILD)

bench: build
	scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WIN_BUILD) $(WEB_BUILD)
