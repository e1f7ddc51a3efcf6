#!/usr/bin/env bash
# Shows each of the shell's windows under each shipped skin on a virtual X display and saves a
# screenshot of the top left of the screen: take-screenshots.sh <build folder> <output folder>
# Run it inside xvfb-run, for example:
#   xvfb-run -a -s "-screen 0 1280x1024x24" src/shell/dialogs/demo/take-screenshots.sh build /tmp/shots
set -euo pipefail
build=${1:-build}
out=${2:-screenshots}
mkdir -p "$out"
for skin in "Quilla Windows" "Quilla Night"; do
  for window in prompt newprompt confirm change reset create tips first help about tools compact; do
    "$build/tools/quilla_dialogs_demo" --skin "$skin" --show "$window" --quit-after 2500 &
    pid=$!
    sleep 1.5
    import -window root -crop 700x560+0+0 "$out/${skin// /_}_${window}.png"
    wait "$pid"
  done
done
