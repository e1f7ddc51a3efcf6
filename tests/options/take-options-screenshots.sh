#!/usr/bin/env bash
# Shows the options sheet under each shipped skin on a virtual X display and saves a
# screenshot of every page: first without a diary (the message and the general page alone),
# then with a diary open (all six pages). Uses the test build of the program and python3.
#   xvfb-run -a -s "-screen 0 1280x1024x24" tests/options/take-options-screenshots.sh build /tmp/shots
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-screenshots}")
program="$build/tests/e2e-program/quilla"
make_diary="$build/tests/e2e-program/quilla_e2e_make_diary"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

drive() { # drive <socket> <request>... ; "sleep <s>" pauses, "shot <name>" saves the screen
  python3 - "$@" <<'PY'
import socket, subprocess, sys, time
path, requests = sys.argv[1], sys.argv[2:]
s = socket.socket(socket.AF_UNIX)
for _ in range(100):
    try:
        s.connect(path)
        break
    except OSError:
        time.sleep(0.1)
f = s.makefile("rw")
for request in requests:
    if request.startswith("sleep "):
        time.sleep(float(request.split()[1]))
    elif request.startswith("shot "):
        subprocess.run(["import", "-window", "root", request.split(" ", 1)[1]], check=True)
    else:
        f.write(request.replace("|", "\t") + "\n")
        f.flush()
        answer = f.readline().strip()
        if not answer.startswith("ok"):
            print(request, "->", answer, file=sys.stderr)
PY
}

for skin in "Quilla Windows" "Quilla Night"; do
  name=${skin// /_}
  rm -rf "$work"/*
  mkdir -p "$work/runtime" "$work/home" "$work/diaries"
  chmod 700 "$work/runtime"
  "$make_diary" "$work/diaries/Journal.qli" secret
  printf '[300 Settings]\nwhichSkin=%s\nTipsStartup=1\n' "$skin" > "$work/Quilla.ini"
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QUILLA_SETTINGS_FILE="$work/Quilla.ini" \
      QUILLA_E2E_SOCKET="$work/runtime/driver" "$program" &
  pid=$!
  main="Quilla Suite v3.10"
  shot() { echo "shot $out/${name}_options_$1.png"; }
  pages=()
  for i in 0 1 2 3 4 5; do
    pages+=("page|Options|$i" "sleep 0.7" "$(shot "page$i")")
  done
  drive "$work/runtime/driver" "sleep 1.5" \
    "click|$main|2001" "sleep 1" "$(shot no_diary_message)" "answer|OK" "sleep 1" \
    "$(shot general_alone)" "click|Options|2" "sleep 0.5" \
    "click|$main|2083" "sleep 1" "choose|$work/diaries/Journal.qli" "sleep 1" \
    "type|Security - Quilla™ Suite v3.10|2366|secret" \
    "click|Security - Quilla™ Suite v3.10|1" "sleep 1" \
    "click|$main|2001" "sleep 1.5" "${pages[@]}" "click|Options|2" "sleep 0.5" \
    "click|$main|1" "sleep 1" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
