#!/usr/bin/env bash
# Runs a Windows program of the test suite under Wine (ctest's emulator in the Windows build), with
# the program's folder and the toolkit's libraries found as on Windows, and its exit code passed on.
exec wine "$@"
