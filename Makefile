# Front door: every target first installs whatever Debian packages it is missing.
#   make run        build and open Sitomer (installs only what the window needs)
#   make run-planner build and open the planner (PLAN=FILE opens a plan)
#   make build      build both programs and their manual pages
#   make install    build, then install the programs and their files under PREFIX
#                   (default /usr/local; DESTDIR=... stages them in a folder)
#   make test       build and run every test, then again under AddressSanitizer+UBSan
#   make bench      build and run the benchmarks
#   make fuzz       run each libFuzzer target for a bounded time
#   make package    build the Debian packages sitomer, sitomer-cli and sitomer-planner into build-deb/
#   make dist       make the release tarball of the commit HEAD (or COMMIT=...) in dist/
#   make screenshot grab the windows to docs/sitomer.png and docs/planner.png

JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
# The build the stream's speed is compared with, built by make bench inside BENCH_BUILD.
STREAM_BASELINE ?= e7798c5
DEB_BUILD ?= build-deb
DIST_DIR ?= dist
COMMIT ?= HEAD
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= parsers computation stream escapes ip6 lists grep questions plan
# A plan file worth exploring is longer than an address text.
FUZZ_PLAN_MAX_LEN ?= 4096
# Warnings are errors in CI's builds (CI=true, as .ci/run and its fresh roots set it).
WERROR ?= $(if $(filter true,$(CI)),ON,OFF)

.PHONY: all build install run run-planner test test-plain test-asan bench fuzz package dist screenshot clean

all: build

# The programs only: the tests are configured by the targets that run them.
build:
	@scripts/install-deps build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSITOMER_TESTS=OFF -DSITOMER_MANPAGES=ON \
	    -DSITOMER_WERROR=$(WERROR)
	cmake --build $(BUILD) -j$(JOBS)

# Installs what `make build` made, laid out as the Debian packages lay it out (CMake's install
# rules are the one list of installed files): the programs in PREFIX/bin, the manual pages in
# PREFIX/share/man (Czech in its cs/), completions, desktop entries, icons and metadata in
# PREFIX/share. DESTDIR, as CMake's install takes it, stages the tree under a folder.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

run:
	@scripts/install-deps run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSITOMER_TESTS=OFF -DSITOMER_MANPAGES=OFF \
	    -DSITOMER_WERROR=$(WERROR)
	cmake --build $(BUILD) -j$(JOBS) --target sitomer
	$(BUILD)/app/sitomer

# The planner reads addresses through the command line's grammar, which needs {fmt}: the
# build group's packages.
run-planner:
	@scripts/install-deps build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSITOMER_TESTS=OFF -DSITOMER_MANPAGES=OFF \
	    -DSITOMER_WERROR=$(WERROR)
	cmake --build $(BUILD) -j$(JOBS) --target sitomer-planner
	$(BUILD)/planner/sitomer-planner $(PLAN)

test: test-plain test-asan

test-plain:
	@scripts/install-deps test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSITOMER_TESTS=ON -DSITOMER_MANPAGES=ON \
	    -DSITOMER_WERROR=$(WERROR)
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

test-asan:
	@scripts/install-deps test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSITOMER_SANITIZE=ON -DSITOMER_TESTS=ON -DSITOMER_MANPAGES=ON \
	    -DSITOMER_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	    UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

# Every benchmark runs, whichever misses its goal or fails its check; the target fails at the
# end, naming those that did.
bench:
	@scripts/install-deps bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSITOMER_BENCH=ON -DSITOMER_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j$(JOBS)
	@missed=""; cli=$(BENCH_BUILD)/cli/sitomer-cli; \
	run() { echo "$$*"; "$$@" || missed="$$missed $$1"; }; \
	run $(BENCH_BUILD)/bench/sitomer-bench; \
	run scripts/measure-startup $(BENCH_BUILD); \
	run $(BENCH_BUILD)/bench/planner/planner-view-bench; \
	run bench/cli-vs-ipcalc.sh $$cli; \
	run bench/cli-stream.sh $$cli; \
	baseline=$$(JOBS=$(JOBS) bench/build-baseline.sh $(STREAM_BASELINE) $(BENCH_BUILD)/baseline) || \
	    missed="$$missed bench/build-baseline.sh"; \
	run bench/stream-vs-baseline.sh "$$baseline" $$cli; \
	run bench/merge-vs-iprange.sh $$cli; \
	run bench/grep-vs-grepcidr.sh $$cli; \
	run bench/lookup-vs-grep.sh $$cli; \
	run bench/questions-vs-iprange.sh $$cli; \
	run bench/plan-vs-json.sh $$(ls $(BENCH_BUILD)/planner/sitomer-planner 2>/dev/null || \
	    echo $(BENCH_BUILD)/planning/sitomer-planner-cli); \
	if [ -n "$$missed" ]; then echo "make bench: missed or failed:$$missed" >&2; exit 1; fi

fuzz:
	@scripts/install-deps fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSITOMER_FUZZ=ON \
	    -DSITOMER_GUI=OFF -DSITOMER_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	for target in $(FUZZ_TARGETS); do \
	    length=256; [ $$target = plan ] && length=$(FUZZ_PLAN_MAX_LEN); \
	    mkdir -p $(FUZZ_BUILD)/corpus/$$target && \
	    $(FUZZ_BUILD)/fuzz/sitomer-fuzz-$$target -max_total_time=$(FUZZ_SECONDS) -max_len=$$length \
	        -artifact_prefix=$(FUZZ_BUILD)/$$target- $(FUZZ_BUILD)/corpus/$$target \
	        fuzz/corpus/$$target || exit 1; \
	done

package:
	@scripts/install-deps package
	scripts/build-deb $(DEB_BUILD)

dist:
	scripts/make-dist $(COMMIT) $(DIST_DIR)

screenshot:
	@scripts/install-deps test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSITOMER_TESTS=ON -DSITOMER_MANPAGES=ON
	cmake --build $(BUILD) -j$(JOBS) --target sitomer-grab sitomer-planner-grab
	@scripts/screenshot $(BUILD)/app/sitomer docs/sitomer.png
	QT_QPA_PLATFORM=offscreen $(BUILD)/tests/planner/sitomer-planner-grab \
	    docs/planner-example.sitomer-plan docs/planner.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) $(DIST_DIR)
