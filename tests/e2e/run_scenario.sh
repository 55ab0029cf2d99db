#!/usr/bin/env bash
# Runs one end-to-end scenario: the built program under a virtual X display with the accessibility bus,
# driven over AT-SPI by tests/e2e/<scenario>.py.
#   tests/e2e/run_scenario.sh BUILD_DIR SCENARIO
# Exits 77 (skipped) when the tools for it are missing.
set -euo pipefail
build=$(cd "$1" && pwd)
scenario="$2"
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing $tool: skipped"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "missing python3-pyatspi: skipped"; exit 77; }
export ORVANTA_BUILD_DIR="$build"
# The accessibility bus puts its socket under XDG_RUNTIME_DIR (else ~/.cache/at-spi): a folder of this
# run's own, so scenarios running at once do not take down each other's bus.
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR="$runtime"
# The X server picks a free display itself and writes its number (-displayfd): choosing one beforehand, as
# xvfb-run -a does, races with other scenarios started at the same moment. It never resets (-noreset): a
# reset when its last client leaves (the bus launcher closes its connection at once) refuses a connection
# made at that moment, and the program then fails to start, and it wipes the launcher's AT_SPI_BUS.
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp -noreset 3>"$runtime/display" 2>"$runtime/xvfb.log" &
xvfb=$!
# A failed scenario shows what the X server said, whether it still runs and which X sockets exist: a
# display that went away or never answered is otherwise a mystery.
report_display() {
  echo "--- Xvfb (pid $xvfb) on :$(head -n1 "$runtime/display" 2>/dev/null): $(kill -0 $xvfb 2>/dev/null && echo running || echo gone)"
  ls -la /tmp/.X11-unix/ 2>&1 | head -n 12
  if [ -s "$runtime/xvfb.log" ]; then echo "--- it said:"; cat "$runtime/xvfb.log"; fi
}
trap 'status=$?; if [ $status -ne 0 ]; then report_display; fi; kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
  [ -s "$runtime/display" ] && break
  kill -0 $xvfb 2>/dev/null || { cat "$runtime/xvfb.log"; echo "Xvfb did not start"; exit 1; }
  sleep 0.05
done
[ -s "$runtime/display" ] || { echo "Xvfb gave no display"; exit 1; }
export DISPLAY=":$(head -n1 "$runtime/display")"
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  trap "kill $launcher 2>/dev/null || true" EXIT
  /usr/bin/python3 "$0" "$1"' "$here/$scenario.py" "$build"
