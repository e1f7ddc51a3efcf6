#!/usr/bin/env bash
# Replays every fuzz target's committed corpus, then fuzzes each one briefly.
# Usage: fuzz/run-all.sh BUILD_DIR [SECONDS_PER_TARGET]
# With QUILLA_FUZZ_KEEP=FOLDER the inputs a run finds are kept in FOLDER/<target> (and used
# again by the next run) instead of being thrown away.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:-${QUILLA_FUZZ_SECONDS:-20}}
here=$(cd "$(dirname "$0")" && pwd)
status=0
shopt -s nullglob
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$here/corpus/${name#fuzz_}"
  mkdir -p "$corpus"
  work=$(mktemp -d)
  echo "== $name: replaying $(ls "$corpus" | wc -l) corpus files, then ${seconds}s of fuzzing"
  if ! (cd "$work" && "$target" -runs=0 "$corpus" >"$work/replay.log" 2>&1); then
    cat "$work/replay.log"; status=1; rm -rf "$work"; continue
  fi
  # New inputs go to a scratch folder (or the kept one) so that a run never changes the
  # committed corpus.
  found="$work/new"
  if [ -n "${QUILLA_FUZZ_KEEP:-}" ]; then
    found="$QUILLA_FUZZ_KEEP/${name#fuzz_}"
  fi
  mkdir -p "$found"
  if ! (cd "$work" && "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 "$found" "$corpus" >"$work/fuzz.log" 2>&1); then
    tail -n 60 "$work/fuzz.log"; status=1
  else
    tail -n 1 "$work/fuzz.log"
  fi
  rm -rf "$work"
done
exit $status
