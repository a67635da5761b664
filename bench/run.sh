#!/usr/bin/env bash
# Runs every benchmark program of a build folder and prints its figures.
set -euo pipefail
build=${1:-build/bench}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for b in "$build"/bin/Bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  # The start-up is measured under X11 too: on a virtual display when there is no real one.
  if [ "$(basename "$b")" = Bench_Startup ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a "$b"
  else
    "$b"
  fi
done
