BUILD ?= build
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DVELMORIN_WERROR=ON
endif

.PHONY: run test build deps bench package clean

run: build
	cd $(BUILD) && ./velmorin

test: build
	cd $(BUILD) && ctest --output-on-failure

# build/velmorin_<version>_amd64.deb, built and inspected.
package: build
	scripts/check-package $(BUILD)

bench: build
	bench/run.sh $(BUILD)

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD)

deps:
	@scripts/install-deps

clean:
	rm -rf $(BUILD)
