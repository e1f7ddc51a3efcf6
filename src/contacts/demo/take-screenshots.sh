#!/usr/bin/env bash
# Shows the contacts page under each shipped skin on a virtual X display and saves a
# screenshot: take-screenshots.sh <build folder> <output folder>
#   xvfb-run -a -s "-screen 0 1280x1024x24" src/contacts/demo/take-screenshots.sh build /tmp/shots
set -euo pipefail
build=${1:-build}
out=${2:-screenshots}
mkdir -p "$out"
for skin in "Quilla Windows" "Quilla Night"; do
  "$build/tools/quilla_contacts_demo" --skin "$skin" --quit-after 4000 &
  pid=$!
  sleep 2
  import -window root -crop 700x560+0+0 "$out/${skin// /_}_contacts.png"
  wait "$pid"
done
