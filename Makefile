# make run: install what is missing, build, generate the data, start the game.
# make test: the same set-up, then every test (also under the sanitizers).
BUILD ?= build
SAN_BUILD ?= build-san
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-san bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The game plays in run/ (its save file and screenshots stay there across rebuilds).
run: build
	mkdir -p run && ln -sfn ../$(BUILD)/data run/data
	cd run && ../$(BUILD)/korvane

test: build
	scripts/test.sh $(BUILD) $(SAN_BUILD)

bench: build
	scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
