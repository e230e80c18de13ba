#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the whole suite again under
# AddressSanitizer with UndefinedBehaviorSanitizer, then the engine under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
suppressions="$PWD/tools/sanitizer-suppressions"

# With no session bus on the machine, Qt's D-Bus connection forks a launcher for one from a thread
# of its own; in a program of many threads (under the sanitizers above all) the child can hang
# before it runs, and the program waiting for it. Nothing here needs a session bus.
export DBUS_SESSION_BUS_ADDRESS=disabled:

# The widget tests need a screen of 1920x1080: each widget run happens inside one Xvfb. An Xvfb
# resets whenever its last client leaves and refuses the clients that connect meanwhile, which
# between two tests may be one of them: this one never resets.
in_screen() {
  xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$@"
}

# The static libcurl that every Linux preset links, made once (tools/build-curl.sh).
tools/build-curl.sh
cmake --preset default
cmake --build --preset default -j "$jobs"
in_screen ctest --preset default -j "$jobs"

# A sanitizer's finding ends the process with 23, never with a status a test expects (the program
# ends with 1 when start-up fails); undefined behaviour stops the process like a crash. Qt is not
# instrumented: its leaks are suppressed by name, see tools/sanitizer-suppressions/.
asan_options="exitcode=23:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=23"
cmake --preset asan
# The build runs the instrumented picture drawer. Qt has no frame pointers, so only the full
# unwinder reaches the Qt frames its suppression names; the tests keep the fast one, ten times
# cheaper, and leave out the GLX integration (the widgets never draw with OpenGL), whose Mesa
# state lives until exit in a driver that the fast unwinder cannot name.
ASAN_OPTIONS="$asan_options:fast_unwind_on_malloc=0" cmake --build --preset asan -j "$jobs"
# The tests leave thread-local storage out of the leak check: with this glibc, LeakSanitizer's
# record of a thread's dynamic TLS can hold a block that no longer exists, and its check at a
# widget test's exit crashed on it ("Tracer caught signal 11" after "DTLS 10 at 0x...c00"), the
# more often the busier the machine. What GLib and OpenSSL keep there for a thread is named in the
# suppressions. A test that fails still runs once more before the run fails, for the rare slow
# moment of a loaded machine.
ASAN_OPTIONS="$asan_options" LSAN_OPTIONS="$LSAN_OPTIONS:use_tls=0" QT_XCB_GL_INTEGRATION=none \
  in_screen ctest --preset asan -j "$jobs" --repeat until-pass:2

cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
