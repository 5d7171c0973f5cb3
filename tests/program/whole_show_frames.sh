#!/usr/bin/env bash
# The whole show headless with its own media: frames per effect, and Esc typed during the
# plate skipping the wave and the ribbon. The other key rules are tested in-process.
#   whole_show_frames.sh PROGRAM
set -euo pipefail

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs the show into $work/$1 with the remaining arguments; prints the frame count.
capture() {
  local name=$1
  shift
  "$program" --headless --no-sound --fps 0 --seed 1 --frames "$work/$name" "$@" >/dev/null
  find "$work/$name" -maxdepth 1 -name '[0-9][0-9][0-9][0-9][0-9][0-9].png' | wc -l
}

frame() { printf '%s/%s/%06d.png' "$work" "$1" "$2"; }

same() { cmp -s "$(frame "$1" "$2")" "$(frame "$1" "$3")"; }

# 1 black frame, 1235 plate frames, 31 zoom steps and black, 865 wave frames, 1 black frame,
# 811 ribbon frames, 31 zoom steps and black.
plate_end=$((1 + 1235 + 32))
wave_end=$((plate_end + 865))
whole_show=$((wave_end + 1 + 811 + 32))

frames=$(capture show)
[[ $frames -eq $whole_show ]] || fail "the whole show drew $frames frames, not $whole_show"
for n in $(seq 3 53); do
  same show 2 "$n" || fail "plate frame $((n - 1)) differs from the first: the first turn stands still"
done
same show 1 "$plate_end" || fail "the plate's zoom does not end on the black screen it started from"

frames=$(capture esc_in_plate --keys 100:esc)
[[ $frames -eq $((plate_end + 1)) ]] ||
  fail "Esc during the plate: $frames frames, not $((plate_end + 1)) (the wave and ribbon skipped)"
same esc_in_plate 1 "$((plate_end + 1))" || fail "Esc during the plate: the show does not end black"

[[ $failures -eq 0 ]] && echo "whole show: frame counts and Esc rules hold"
exit $((failures > 0))
