#!/usr/bin/env bash
# Starts Quilla from the build tree; until the main window exists, shows the companion's help.
set -euo pipefail
build=${1:-build}
if [ -x "$build/bin/quilla" ]; then
  exec "$build/bin/quilla"
fi
exec "$build/bin/quillactl" --help
