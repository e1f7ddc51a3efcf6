#!/usr/bin/env bash
# Shows each reminder window under each shipped skin on a virtual X display and saves a
# screenshot of the whole screen: take-screenshots.sh <build folder> <output folder>
#   xvfb-run -a -s "-screen 0 1280x1024x24" src/reminders/demo/take-screenshots.sh build /tmp/shots
set -euo pipefail
build=${1:-build}
out=${2:-screenshots}
mkdir -p "$out"
for skin in "Quilla Windows" "Quilla Night"; do
  for window in ${WINDOWS:-reminders current planner}; do
    "$build/tools/quilla_reminders_demo" --skin "$skin" --show "$window" --quit-after 4000 &
    pid=$!
    sleep 2
    if [ "$window" = current ]; then crop=(); else crop=(-crop 700x560+0+0); fi
    import -window root "${crop[@]}" "$out/${skin// /_}_${window}.png"
    wait "$pid"
  done
done
