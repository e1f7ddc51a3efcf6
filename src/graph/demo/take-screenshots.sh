#!/usr/bin/env bash
# Shows the graph page with both data kinds under each shipped skin on a virtual X display and
# saves screenshots: take-screenshots.sh <build folder> <output folder>
#   xvfb-run -a -s "-screen 0 1280x1024x24" src/graph/demo/take-screenshots.sh build /tmp/shots
set -euo pipefail
build=${1:-build}
out=${2:-screenshots}
mkdir -p "$out"
for skin in "Quilla Windows" "Quilla Night"; do
  for kind in diary fibro hover; do
    args=(--kind "$kind")
    [ "$kind" = hover ] && args=(--kind diary --hover)
    "$build/tools/quilla_graph_demo" --skin "$skin" "${args[@]}" --quit-after 4000 &
    pid=$!
    sleep 2.5
    import -window root -crop 640x520+0+0 "$out/${skin// /_}_graph_${kind}.png"
    wait "$pid"
  done
done
