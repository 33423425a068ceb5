# Kuvolia: the two commands of the README are `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build samples run test bench install clean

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

bench: build
	./bench/run.sh $(BUILD)

# The program, its data, and a menu entry with its icon for the desktop.
PREFIX ?= $(HOME)/.local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
