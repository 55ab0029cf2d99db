#!/usr/bin/env bash
# Runs one end-to-end scenario: the built program under a virtual X display with the accessibility bus,
# driven over AT-SPI by tests/e2e/<scenario>.py.
#   tests/e2e/run_scenario.sh BUILD_DIR SCENARIO
# Exits 77 (skipped) when the tools for it are missing.
set -euo pipefail
build=$(cd "$1" && pwd)
scenario="$2"
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing $tool: skipped"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "missing python3-pyatspi: skipped"; exit 77; }
export ORVANTA_BUILD_DIR="$build"
# The accessibility bus puts its socket under XDG_RUNTIME_DIR (else ~/.cache/at-spi): a folder of this
# run's own, so scenarios running at once do not take down each other's bus.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  trap "kill $launcher 2>/dev/null || true" EXIT
  xvfb-run -a -s "-screen 0 1400x900x24" /usr/bin/python3 "$0" "$1"' "$here/$scenario.py" "$build"
