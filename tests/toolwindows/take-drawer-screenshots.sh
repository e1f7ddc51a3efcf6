#!/usr/bin/env bash
# Shows the three drawers and the scratch pad's text window under each shipped skin on a
# virtual X display, with a diary open, and saves screenshots. Uses the test build of the
# program (its driver socket) and python3, like tests/e2e/take-screenshots.sh.
#   xvfb-run -a -s "-screen 0 1280x1024x24" tests/toolwindows/take-drawer-screenshots.sh build /tmp/shots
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
  printf '[300 Settings]\nwhichSkin=%s\nShowTipsOnStartup=0\n' "$skin" > "$work/Quilla.ini"
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QUILLA_SETTINGS_FILE="$work/Quilla.ini" \
      QUILLA_E2E_SOCKET="$work/runtime/driver" "$program" &
  pid=$!
  main="Quilla Suite v3.10"
  shot() { echo "shot $out/${name}_$1.png"; }
  drive "$work/runtime/driver" "sleep 1.5" "click|$main Tips|1" "sleep 0.5" \
    "click|$main|2083" "sleep 1" "choose|$work/diaries/Journal.qli" "sleep 1" \
    "type|Security - Quilla™ Suite v3.10|2366|secret" \
    "click|Security - Quilla™ Suite v3.10|1" "sleep 1" \
    "click|$main|2903" "sleep 0.7" "$(shot drawer_navigator)" "click|$main|2903" \
    "click|$main|2904" "sleep 0.7" "$(shot drawer_calculator)" "click|$main|2904" \
    "click|$main|2910" "sleep 0.7" "$(shot drawer_scratch_pad)" \
    "click|$main|2849" "sleep 1" "$(shot scratch_pad_text)" \
    "click|Scratch Pad - Pad 0|1" "sleep 0.5" "click|$main|1" "sleep 1" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
