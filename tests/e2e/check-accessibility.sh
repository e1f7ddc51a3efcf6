#!/usr/bin/env bash
# Starts the program on a virtual X display inside a D-Bus session with the accessibility bus
# and reads its windows the way a screen reader (Orca) does: every push button must have a
# name. Needs xvfb, at-spi2-core, python3-pyatspi and dbus-x11.
#   tests/e2e/check-accessibility.sh build [tree.txt]
set -euo pipefail
build=$(realpath "${1:-build}")
dump=$(realpath -m "${2:-$build/accessibility-tree.txt}")
here=$(dirname "$(realpath "$0")")
program="$build/bin/quilla"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
# No tip of the day: the main window itself is what is read.
printf '[300 Settings]\nTipsStartup=1\n' > "$work/Quilla.ini"

export program work here dump
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  sleep 1
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QUILLA_SETTINGS_FILE="$work/Quilla.ini" \
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
  pid=$!
  sleep 5
  status=0
  /usr/bin/python3 "$here/atspi_tree.py" quilla --dump "$dump" || status=$?
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$launcher" 2>/dev/null || true
  exit $status'
