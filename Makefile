# The two commands a user needs: `make run` and `make test`. Both install what is missing first.
BUILD   ?= build
WORKDIR ?= work
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: deps configure build run test test-sanitize fuzz bench translations clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD)

# The program runs in a working folder of its own: result files and bitmaps land there.
run: build
	mkdir -p $(WORKDIR)
	cd $(WORKDIR) && $(abspath $(BUILD))/bin/kestrel

# The tests' scratch folders live in the build folder (TEST_TMPDIR), so two builds' suites run at
# the same time never meet in /tmp.
# The ordinary suite first, then the whole suite again under ASan/UBSan in one clang build that also
# holds the fuzz targets, and a short fuzz run of each target there. Tests run two at a time (the
# machine's cores); the few that cannot share it are marked RUN_SERIAL where they are added.
FUZZ_SECONDS ?= 20
CTEST_JOBS   ?= 2

test: build
	mkdir -p $(BUILD)/test-tmp
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen TEST_TMPDIR=$(CURDIR)/$(BUILD)/test-tmp/ ctest --output-on-failure -j$(CTEST_JOBS)
	KESTREL_SANITIZE_CTEST_ARGS=-j$(CTEST_JOBS) bash scripts/test-sanitize.sh $(BUILD)-sanitize
	KESTREL_FUZZ_BUILD=$(CURDIR)/$(BUILD)-sanitize bash scripts/fuzz.sh $(FUZZ_SECONDS)

# A longer search: make fuzz FUZZ_SECONDS=600
fuzz: deps
	KESTREL_FUZZ_BUILD=$(CURDIR)/$(BUILD)-sanitize bash scripts/fuzz.sh $(FUZZ_SECONDS)

test-sanitize: deps
	KESTREL_SANITIZE_CTEST_ARGS=-j$(CTEST_JOBS) bash scripts/test-sanitize.sh $(BUILD)-sanitize

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTREL_BENCH=ON
	cmake --build $(BUILD)-bench
	bash scripts/run-bench.sh $(BUILD)-bench

# New or changed texts of the windows into translations/kestrel_*.ts, for a translator to fill.
translations:
	bash scripts/update-translations.sh

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-sanitize
