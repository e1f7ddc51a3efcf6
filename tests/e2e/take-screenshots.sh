#!/usr/bin/env bash
# Shows the main window under each shipped skin on a virtual X display and saves screenshots:
# the tip of the day, About, a message box, the main window, a drawer open, the create window
# (and its name field selected), the Tools page, compaction, the file dialog, the password
# prompt, the contacts, cookbook and graph pages, the options, the backup, restore, export and
# import windows, a help page and a message naming a long path. Uses the test build of the program (its
# driver socket) and python3. Then an entry with pictures in the editor and the viewer under
# each skin, and its printed page, from the entries demo (pdftoppm for the page).
#   xvfb-run -a -s "-screen 0 1280x1024x24" tests/e2e/take-screenshots.sh build /tmp/shots
# Then the same at scale factor 2 (QT_SCALE_FACTOR=2, as on a high-density screen), on a
# larger virtual screen of its own, with "@2x" in the file names; SCALES="1" leaves it out.
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-screenshots}")
scale=${3:-1}
if [ "$scale" = 1 ] && [[ " ${SCALES:-1 2} " == *" 2 "* ]]; then
  xvfb-run -a -s "-screen 0 1700x1400x24" "$0" "$build" "$out" 2 || true
fi
suffix=""
[ "$scale" = 1 ] || suffix="@${scale}x"
program="$build/tests/e2e-program/quilla"
make_diary="$build/tests/e2e-program/quilla_e2e_make_diary"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

drive() { # drive <socket> <request>... ; "sleep <s>" pauses, "shot <name>" saves the screen
  python3 - "$@" <<'PY'
import json, socket, subprocess, sys, time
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
  # A file of random bytes at the end of a long path, for the message that names it.
  long=$(printf 'a_rather_long_folder_name_%s/' 1 2 3 4 5 6)
  mkdir -p "$work/diaries/$long"
  head -c 4096 /dev/urandom > "$work/diaries/$long/Noise.qli"
  printf '[300 Settings]\nwhichSkin=%s\n' "$skin" > "$work/Quilla.ini"
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QUILLA_SETTINGS_FILE="$work/Quilla.ini" \
      QUILLA_E2E_SOCKET="$work/runtime/driver" QT_SCALE_FACTOR="$scale" "$program" &
  pid=$!
  main="Quilla Suite v3.10"
  shot() { echo "shot $out/${name}_$1$suffix.png"; }
  drive "$work/runtime/driver" "sleep 1.5" "$(shot tips)" \
    "click|$main Tips|1" "sleep 1" "$(shot main)" \
    "click|$main|2024" "sleep 1" "$(shot about)" "click|About Quilla™ Suite v3.10|1" \
    "click|$main|2056" "sleep 1" "$(shot message)" "answer|OK" "sleep 0.5" \
    "click|$main|2903" "sleep 0.5" "$(shot navigator_drawer)" "click|$main|2903" \
    "click|$main|2904" "sleep 0.5" "$(shot calculator_drawer)" "click|$main|2904" \
    "click|$main|2043" "sleep 1" "$(shot create)" \
    "click|Create a new diary|3103" "sleep 0.3" "$(shot create_name_selected)" \
    "type|Create a new diary|3103|Travel" "click|Create a new diary|3102" "sleep 1" \
    "choose|$work/diaries" "sleep 0.5" "click|Create a new diary|1" "sleep 1" \
    "click|$main|2099" "sleep 0.5" "$(shot tools_page)" \
    "click|$main|2016" "sleep 1" "$(shot compact)" "click|Compact Entries Database|2" \
    "click|$main|2056" "sleep 0.5" "$(shot diary_page)" \
    "click|$main|2083" "sleep 1" "$(shot open)" "choose|$work/diaries/Journal.qli" \
    "sleep 1" "$(shot prompt)" "type|Security - Quilla™ Suite v3.10|2366|secret" \
    "click|Security - Quilla™ Suite v3.10|1" "sleep 1" "$(shot opened)" \
    "click|$main|2030" "sleep 1" "$(shot contacts_page)" \
    "click|$main|2041" "sleep 1" "$(shot cookbook_page)" \
    "click|$main|2059" "sleep 1.5" "$(shot graph_page)" \
    "click|$main|2001" "sleep 1" "$(shot options)" "click|Options|2" "sleep 0.5" \
    "click|$main|2099" "sleep 0.5" \
    "click|$main|2014" "sleep 1" "$(shot backup)" "click|Create a backup copy|2" \
    "click|$main|2028" "sleep 1" "$(shot restore)" "click|Restore from backup|2" \
    "click|$main|2017" "sleep 1" "$(shot export_text)" "click|Export to text|2" \
    "click|$main|2018" "sleep 1" "$(shot import_v2)" "click|Import old diary entries|2" \
    "click|$main|2056" "sleep 0.5" \
    "click|$main|9" "sleep 1" "$(shot help)" \
    "click|$main|2083" "sleep 1" "choose|$work/diaries/$long/Noise.qli" "sleep 1" \
    "$(shot not_a_diary)" "answer|OK" "sleep 0.5" \
    "click|$main|1" "sleep 1" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  # A backup looked into with --read-only: the title says so, the writing commands are off.
  rm -f "$work/runtime/driver"
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QUILLA_SETTINGS_FILE="$work/Quilla.ini" \
      QUILLA_E2E_SOCKET="$work/runtime/driver" QT_SCALE_FACTOR="$scale" "$program" \
      --read-only "$work/diaries/Journal.qli" &
  pid=$!
  drive "$work/runtime/driver" "sleep 1.5" "click|$main Tips|1" "sleep 0.5" \
    "type|Security - Quilla™ Suite v3.10|2366|secret" \
    "click|Security - Quilla™ Suite v3.10|1" "sleep 1" "$(shot read_only_diary)" \
    "click|$main|2094" "sleep 1" "$(shot read_only_reminders)" "click|$main|1" "sleep 1" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done

# An entry with pictures: in the editor (the photo selected, with its handle), in the viewer,
# and printed.
demo="$build/bin/quilla_entries_demo"
if [ -x "$demo" ]; then
  for skin in "Quilla Windows" "Quilla Night"; do
    name=${skin// /_}
    QT_SCALE_FACTOR="$scale" "$demo" --skin "$skin" --pictures --show text \
      --grab "$out/${name}_entry_pictures_editor$suffix.png" || true
    QT_SCALE_FACTOR="$scale" "$demo" --skin "$skin" --pictures --show page \
      --grab "$out/${name}_entry_pictures_viewer$suffix.png" || true
  done
  if "$demo" --pictures --print "$work/pictures.pdf"; then
    pdftoppm -r 60 -png -singlefile "$work/pictures.pdf" "$out/entry_pictures_printed$suffix" || true
  fi
fi
