# Quorvan: the two commands a newcomer needs.
#   make run   - install what is missing, build, lay out stick/, start the program
#   make test  - install what is missing, build with sanitizers, run every test
#   make bench - release build and benchmark suite on the big school
#                (make bench-10x: on ten times its data)

SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
TEST_DIR ?= build-test
BENCH_DIR ?= build-bench
# Size of the benchmark school: every count of the big school times this factor.
BENCH_SIZE ?= 1
BENCH_SCHOOL = $(BENCH_DIR)/bigschool-$(BENCH_SIZE)x
# ccache (when installed) shares compiled objects between work trees.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps run build test bench bench-10x stick clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVAN_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target quorvan quorvan-stick

stick: build
	bash scripts/make-stick.sh $(BUILD_DIR) stick

run: stick
	cd stick && ./quorvan

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVAN_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
	    ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVAN_BENCH=ON -DQUORVAN_TESTS=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS) --target quorvan_bench quorvan-bigschool
	rm -rf $(BENCH_SCHOOL) && $(BENCH_DIR)/tools/bigschool/quorvan-bigschool --size $(BENCH_SIZE) $(BENCH_SCHOOL)
	cd $(BENCH_DIR) && QT_QPA_PLATFORM=offscreen QUORVAN_BIGSCHOOL=$(CURDIR)/$(BENCH_SCHOOL) \
	    ./bench/quorvan_bench --benchmark_counters_tabular=true
	# The big school's cases once more on its encrypted copy.
	cd $(BENCH_DIR) && QT_QPA_PLATFORM=offscreen QUORVAN_BIGSCHOOL=$(CURDIR)/$(BENCH_SCHOOL) QUORVAN_BENCH_ENCRYPTED=1 \
	    ./bench/quorvan_bench --benchmark_counters_tabular=true \
	    --benchmark_filter='ReadNameList|AbsenceSave|HolidayYear|ClassRegister|TreeRebuild|PupilList|PanelLoad|StartToMainWindow'

# The same on ten times the big school: 600 classes, 18,000 pupils, 4,000 firms,
# 800 occupations, 1,000,000 absences and 3,000 calendar entries.
bench-10x:
	$(MAKE) bench BENCH_SIZE=10

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(BENCH_DIR)
