BUILD ?= build
CMAKE_FLAGS ?=
# make fuzz: clang's libFuzzer with ASan and UBSan, in its own build folder.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= restore goods users settings stationlink events pricecsv bills
ifeq ($(CI),true)
CMAKE_FLAGS += -DVELMORIN_WERROR=ON
endif

.PHONY: run test build deps bench package clean fuzz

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

fuzz: deps
	@scripts/install-fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_FUZZ=ON \
		-DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(FUZZ_BUILD) -j2 --target fuzz_all
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
