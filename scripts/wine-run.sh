#!/usr/bin/env bash
# Runs a test program of the Windows build under Wine (ctest's emulator there). A Qt Test program's
# own output does not reach a pipe under Wine, so it writes it to a file that is then shown; the
# exit code is the program's.
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
wine "$@" -o "$(winepath -w "$out" 2>/dev/null || echo "$out"),txt"
status=$?
cat "$out"
exit $status
