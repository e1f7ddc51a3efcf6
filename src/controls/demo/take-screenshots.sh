#!/usr/bin/env bash
# Shows each demo window under each shipped skin on a virtual X display and saves a
# screenshot of the whole screen: take-screenshots.sh <build folder> <output folder>
# Run it inside xvfb-run, for example:
#   xvfb-run -a -s "-screen 0 1280x1024x24" src/controls/demo/take-screenshots.sh build /tmp/shots
set -euo pipefail
build=${1:-build}
out=${2:-screenshots}
mkdir -p "$out"
for skin in "Quilla Windows" "Quilla Night"; do
  for window in main gallery sheet list; do
    "$build/tools/quilla_controls_demo" --skin "$skin" --show "$window" --quit-after 4000 &
    pid=$!
    sleep 2
    import -window root "$out/${skin// /_}_${window}.png"
    wait "$pid"
  done
done
