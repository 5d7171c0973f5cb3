#!/usr/bin/env bash
# vgashow and a program vgashow-make wrote play in a minimal Debian root, where none of the
# build's libraries is (scripts/make-minimal-root makes it once): headless frame for frame as
# here, and in a window on an Xvfb started here, its socket bound into the root.
#   minimal_root_test.sh ROOT_DIR PROGRAM MAKE
set -euo pipefail
root_dir=$1
program=$2
maker=$3
scripts="$(cd "$(dirname "$0")/../../scripts" && pwd)"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: a minimal root needs root (chroot, debootstrap)"
  exit 77
fi
"$scripts/make-minimal-root" "$root_dir"

work=$(mktemp -d "$root_dir/tmp/vgashow-test.XXXXXX")
inside=${work#"$root_dir"}
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for library in libSDL2 libadplug libisal libcrypto libstdc++ libpng16; do
  if find "$root_dir/usr/lib" "$root_dir/lib" -name "$library*" 2>/dev/null | grep -q .; then
    fail "the minimal root has $library, which the program must not need"
  fi
done

cp "$program" "$work/vgashow"
printf '{white on blue}played in a minimal root\n' >"$work/credits.txt"
"$maker" --credits "$work/credits.txt" --title /usr/share/pixmaps/debian-logo.png \
  --program "$work/made" || fail "vgashow-make could not make a program"

# The root has /proc of its own only when it is mounted: in a mount namespace of the test's.
in_root() {
  unshare --mount --fork sh -c 'mount -t proc proc "$0/proc" &&
    mount --bind /tmp/.X11-unix "$0/tmp/.X11-unix" && exec chroot "$0" "$@"' "$root_dir" "$@"
}
mkdir -p "$root_dir/tmp/.X11-unix"

show=(--fps 0 --seed 1 --no-sound --keys wait:space --overwrite --frame-digests)
for name in vgashow made; do
  "$work/$name" --headless "${show[@]}" "$work/$name.here" ||
    fail "$name did not play here"
  in_root "$inside/$name" --headless "${show[@]}" "$inside/$name.root" ||
    fail "$name did not play in the minimal root"
  [ "$(wc -l <"$work/$name.here")" -gt 2000 ] || fail "$name played too few frames here"
  cmp -s "$work/$name.here" "$work/$name.root" ||
    fail "$name played other frames in the minimal root than here"
  echo "$name: $(wc -l <"$work/$name.root") frames in the minimal root, each as here"
done

# Xvfb takes a free display and writes its number once it listens.
Xvfb -displayfd 4 -nolisten tcp -screen 0 800x600x24 4>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -1 "$work/display")"
DISPLAY=$display in_root "$inside/made" --scale 1 "${show[@]}" "$inside/made.window" ||
  fail "the made program did not play in a window from the minimal root"
cmp -s "$work/made.here" "$work/made.window" ||
  fail "the made program's window showed other frames than it plays headless"
echo "made: in a window on $display from the minimal root, each frame as headless"
