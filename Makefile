# make run   : install what is missing, build the program (not the tests), start it on the example recording
# make test  : install what is missing, build, run every test (offscreen, and the real-display stage on
#              an X server of its own when Xvfb, openbox and xdotool are there); SAN=1 for the sanitizer
#              build, RELEASE=1 for the Release build; WERROR=1 makes compiler warnings errors
# make bench : build and run the benchmarks
JOBS  ?= $(shell nproc)
WERROR ?= 0
# The real-display stage runs in the normal build only (tests/CMakeLists.txt). The sanitizer build is
# also the clang build, so the code stays standard C++ that both compilers take without a stage more.
# The sanitizer build runs the test programs of the folders and leaves out what checks what is
# shown rather than how memory is used: the walks over every window's fit and every help link, the
# help pages' tests and the runs of the whole program on event files (e2e). Those drive the same
# code the folders' tests drive under the sanitizers, and they took more than a third of its test
# time; the normal and Release builds run them.
# Every build runs each test program whole, in shards (tests/CMakeLists.txt); one test alone:
# $(BUILD)/tests/test_<folder> --gtest_filter=Suite.Name.
ifeq ($(SAN),1)
BUILD := build-san
CMAKE_FLAGS := -DCMAKE_CXX_COMPILER=clang++ -DQV_SANITIZE=ON -DQV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DQV_DESKTOP_TESTS=OFF \
  -DQV_TESTS_LEFT_OUT=HelpBook.TheHelpWindowFollowsEveryLinkToAPage
CTEST_FLAGS := -E '^(window_fit|e2e_.*|test_help_.*)$$'
else ifeq ($(RELEASE),1)
BUILD := build-release
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=Release -DQV_DESKTOP_TESTS=OFF
else
BUILD := build
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif
CMAKE_FLAGS += -DQV_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF) -DQV_TESTS_BY_PROGRAM=ON
EXAMPLE := resources/examples/respirometry-run.KXdata

.PHONY: all bootstrap configure build run test bench clean

all: build

bootstrap:
	@scripts/bootstrap

# cmake runs again when the build folder was configured with other flags than these; it starts from an
# empty cache then, since a cache keeps the compiler it was made with.
configure: bootstrap
	@mkdir -p $(BUILD)
	@if [ ! -f $(BUILD)/build.ninja ] || [ "$$(cat $(BUILD)/make-flags 2>/dev/null)" != "$(CMAKE_FLAGS)" ]; then \
	  rm -rf $(BUILD)/CMakeCache.txt $(BUILD)/CMakeFiles; \
	  echo "cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)"; \
	  cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) && echo "$(CMAKE_FLAGS)" > $(BUILD)/make-flags; \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program alone: the tests and benchmarks take most of a whole build's time.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target quorvelant
	$(BUILD)/src/quorvelant $(wildcard $(EXAMPLE))

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) $(CTEST_FLAGS)

# The benchmark programs are the ones the build defines; each prints its ratios to its bounds.
bench: build
	cmake --build $(BUILD) --target run_benches -j $(JOBS)

clean:
	rm -rf build build-san build-release build-install
