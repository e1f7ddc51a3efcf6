#!/usr/bin/env bash
# Shows each page of the nutrition sheet under each shipped skin on a virtual X display and
# saves a screenshot of it: take-screenshots.sh <build folder> <output folder>
#   xvfb-run -a -s "-screen 0 1280x1024x24" src/nutrition/demo/take-screenshots.sh build /tmp/shots
set -euo pipefail
build=${1:-build}
out=${2:-screenshots}
mkdir -p "$out"
names=(cookbook ingredients daily shopping calculator)
for skin in "Quilla Windows" "Quilla Night"; do
  for tab in 0 1 2 3 4; do
    "$build/tools/quilla_nutrition_demo" --skin "$skin" --tab "$tab" --quit-after 4000 &
    pid=$!
    sleep 2.5
    import -window root -crop 620x490+0+0 "$out/${skin// /_}_${names[$tab]}.png"
    wait "$pid"
  done
done
