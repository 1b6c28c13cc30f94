#!/usr/bin/env bash
# The window on a bare X server, as another program sees it. Run under xvfb-run.
#   desktop_window.sh icon|close MARISOT WORK
#   icon:  the window carries the heart icon in several sizes (_NET_WM_ICON read back with xprop)
#   close: destroyed by another program (xdotool windowclose), the game quits with 0, store unchanged
set -euo pipefail
mode=$1 game=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A store from an earlier run, with a volume of its own.
printf 'frames 1\npref Volume 0.4\n' >"$work/seed.script"
"$game" --headless --prefs "$work/prefs" --input "$work/seed.script" --trace "$work/seed.jsonl"
cp "$work/prefs" "$work/prefs.before"

SDL_AUDIODRIVER=dummy "$game" --prefs "$work/prefs" --frames 100000000 2>"$work/stderr" &
pid=$!
# Waits for the window and its icon: once the icon is on, the game watches for the window's end.
wid=
tries=0
until [ -n "$wid" ] && xprop -id "$wid" _NET_WM_ICON 2>/dev/null | grep -q 'Icon ('; do
  kill -0 "$pid" 2>/dev/null || fail "the game ended before its window showed: $(cat "$work/stderr")"
  if ((++tries > 900)); then
    kill "$pid"
    fail "no window with an icon showed (window ${wid:-none})"
  fi
  sleep 0.1
  [ -n "$wid" ] || wid=$(xdotool search --onlyvisible --pid "$pid" --name '^Marisot$' 2>/dev/null | head -n 1) || true
done

if [ "$mode" = icon ]; then
  xprop -id "$wid" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/icon.txt"
  # Icons follow one another: width, height, then width x height ARGB pixels.
  sed -e 's/^[^=]*= *//' -e 's/, */\n/g' "$work/icon.txt" | awk '
    function argb(i, v) { v = px[i]; a = int(v / 16777216); r = int(v / 65536) % 256; g = int(v / 256) % 256; b = v % 256 }
    { px[NR] = $1 + 0 }
    END {
      for (i = 1; i <= NR; i += 2 + w * h) {
        w = px[i]; h = px[i + 1]; sizes = sizes " " w "x" h
        if (w != 64 || h != 64) continue
        found = 1; at = i + 2
        argb(at); if (a != 0) { print "the corner is not clear"; bad = 1 }
        argb(at + 29 * 64 + 32); if (a < 250 || r < 200 || g < 180) { print "the middle is not the gold star"; bad = 1 }
        argb(at + 47 * 64 + 32); if (a < 250 || r < 160 || g > 110) { print "below the star is not the red heart"; bad = 1 }
      }
      print "sizes:" sizes
      if (!found) { print "no 64x64 icon"; bad = 1 }
      if (sizes !~ / 16x16/ || sizes !~ / 32x32/ || sizes !~ / 128x128/) { print "sizes missing"; bad = 1 }
      exit bad
    }' || fail "the window's icon: $(head -c 200 "$work/icon.txt")"
fi

xdotool windowclose "$wid"
status=0
wait "$pid" || status=$?
if [ "$mode" = close ]; then
  [ "$status" -eq 0 ] || fail "exit status $status after the window was destroyed: $(cat "$work/stderr")"
  ! grep -q "X Error" "$work/stderr" || fail "an X error: $(cat "$work/stderr")"
  cmp "$work/prefs.before" "$work/prefs" || fail "the store changed"
  printf 'dump prefs\n' >"$work/read.script"
  "$game" --headless --prefs "$work/prefs" --input "$work/read.script" --trace "$work/read.jsonl"
  grep -q '"Volume":0.4' "$work/read.jsonl" || fail "the volume was not kept: $(grep prefs "$work/read.jsonl")"
fi
echo ok
