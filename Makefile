# Kuvolia: the two commands of the README are `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build samples run test test-asan test-tsan fuzz bench install clean

deps:
	./scripts/install-deps.sh

# ccache, when the machine has it, makes rebuilds after a branch switch cheap.
CCACHE := $(shell command -v ccache 2>/dev/null)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Sample photos made by the project itself (landscapes with camera Exif data,
# a sub-folder and one companion .kvo file).
samples: build
	test -d samples || $(BUILD)/make_samples samples

# Starts on the sample folder unless ARGS names a photo.
run: build samples
	$(BUILD)/Kuvolia $(if $(ARGS),$(ARGS),samples/IMG_0001.JPG)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The test suite again, built with the address and undefined-behaviour
# sanitizers in a folder of its own (the tests and the programs they run; the
# benchmarks are built by the first stage): a memory error, undefined
# behaviour or a leak in any test fails it. Leak detection stays on with no suppressions:
# the suite frees what it makes, and Qt's own allocations held to exit are
# still reachable, which the leak checker does not report.
ASAN_BUILD ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUVOLIA_SANITIZE=ON \
	    $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target kuvolia_check
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The tests of the worker threads (background thumbnails, the photo ahead,
# the photo being opened and the window while it decodes) under the thread
# sanitizer, in a folder of their own. Qt is not built with
# it, so its own locking is invisible to the checker: tools/tsan.supp names
# those internals.
TSAN_BUILD ?= build-tsan
TSAN_TESTS ?= ThumbnailPool*:BackgroundWork*:PhotoLoader*:PhotoPrefetch*:DecodeStop*:SlowPhotoWindow*:DrawnAhead*

test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUVOLIA_TSAN=ON \
	    $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_thumbnails test_app test_display test_plugins
	for t in thumbnails app display plugins; do \
	    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tools/tsan.supp" \
	    QT_QPA_PLATFORM=offscreen $(TSAN_BUILD)/tests/test_$$t --gtest_filter='$(TSAN_TESTS)' || exit 1; \
	done

# The libFuzzer targets (clang), built in their own folder and each run for
# FUZZ_SECONDS, FUZZ_JOBS at a time; tools/fuzz.sh says where results go.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 2

fuzz: deps
	./scripts/install-deps.sh --fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DKUVOLIA_FUZZ=ON $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	./tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

bench: build
	./bench/run.sh $(BUILD)

# The program, its data, and a menu entry with its icon for the desktop.
PREFIX ?= $(HOME)/.local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
