#!/usr/bin/env bash
# The environment in a real window on an X server of its own (Xvfb), driven by
# xdotool and photographed with ImageMagick, as a person would see and use it:
#   - a scale too large for the display is lowered and the window is placed on it;
#   - a window made smaller shows the whole picture, its aspect kept;
#   - the mouse follows the same mapping: a drag from a title of the menu bar
#     down to "Выход" ends the environment;
#   - ended from outside (SIGTERM, SIGINT, the client killed, the window
#     destroyed), the environment leaves the unsaved text in PROG.SAV.
# Usage: real_window_test.sh TROV. Skipped (77) without Xvfb, xdotool or import.
set -uo pipefail

trov=$1
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
trov_pid=
cleanup() {
  [[ -n $trov_pid ]] && kill "$trov_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [[ -s $work/err ]] && { echo "trov said:"; cat "$work/err"; }
  exit 1
}

# Sets `window` to the environment's window once it is up (5 s at the most),
# and gives it a moment to draw; `$1` says which start failed.
await_window() {
  window=
  for _ in $(seq 50); do
    window=$(xdotool search --name '^Vetlan$' 2>/dev/null | head -1)
    [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || fail "$1: no window: $(cat "$work/err")"
  sleep 0.5
}

# A display number nobody uses, told by the server itself.
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
unset WAYLAND_DISPLAY

# The X libraries SDL loads and unloads at run time keep a few bytes to the end,
# where the leak checker can no longer name them to let them pass; the same code
# of ours is leak-checked on the dummy driver by the other tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work" && exec env -u SDL_VIDEODRIVER "$trov" --scale=3 >"$work/out" 2>"$work/err") &
trov_pid=$!

await_window "starting"

# 640x480 at 3 is 1920x1440: too large for 1400x1000, so 2 it is, on the screen.
grep -q -- "--scale=3" "$work/err" || fail "the lowered scale was not reported: $(cat "$work/err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH -eq 1280 && $HEIGHT -eq 960 ]] || fail "window ${WIDTH}x$HEIGHT, not 1280x960"
((X >= 0 && Y >= 0 && X + WIDTH <= 1400 && Y + HEIGHT <= 1000)) || fail "window at $X,$Y is off the screen"

# Made 1000x600, the picture is 800x600 between two bands 100 pixels wide.
xdotool windowsize "$window" 1000 600
sleep 0.7
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "$work/shot.png" || fail "no screenshot"
pixel() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
[[ $(pixel $((X + 50)) $((Y + 300))) == "0,0,0" ]] || fail "no band left of the picture"
[[ $(pixel $((X + 500)) $((Y + 8))) == "0,0,170" ]] || fail "the banner is not at the top: $(pixel $((X + 500)) $((Y + 8)))"
[[ $(pixel $((X + 880)) $((Y + 300))) != "0,0,0" ]] || fail "the picture does not reach its right edge"

# Screen pixel (sx, sy) on the desktop: the picture is 1.25 times the screen,
# 100 pixels in from the window's left side.
at() { echo $((X + 100 + $1 * 5 / 4)) $((Y + $2 * 5 / 4)); }
xdotool mousemove $(at 20 28) mousedown 1
sleep 0.3
xdotool mousemove $(at 25 100)
sleep 0.2
xdotool mousemove $(at 30 150)  # "Выход", the last item of "Файл"
sleep 0.3
xdotool mouseup 1
for _ in $(seq 30); do kill -0 "$trov_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$trov_pid" 2>/dev/null && fail "the drag to \"Выход\" did not end the environment"
wait "$trov_pid"
code=$?
trov_pid=
[[ $code -eq 0 ]] || fail "exit code $code"

# An edited program, then an end nobody asked for: the text is in PROG.SAV,
# the program file is as it was, and standard error names the copy.
rescue=$work/rescue
mkdir -p "$rescue"
printf 'USES VARS;\r\nBEGIN\r\n  WHILE TRUE DO\r\n    INC(I)\r\nEND.\r\n' >"$rescue/PROG.TRV"
original=$(od -c "$rescue/PROG.TRV")
for end in SIGTERM SIGINT-in-a-run xkill windowclose; do
  rm -f "$rescue/PROG.SAV"
  (cd "$rescue" && exec env -u SDL_VIDEODRIVER "$trov" --pace=100 PROG.TRV >"$work/out" 2>"$work/err") &
  trov_pid=$!
  await_window "$end"
  xdotool type --window "$window" "xy"
  sleep 0.3
  case $end in
    SIGTERM) kill -TERM "$trov_pid" ;;
    SIGINT-in-a-run) xdotool key --window "$window" ctrl+F9; sleep 0.5; kill -INT "$trov_pid" ;;
    xkill) xdotool windowkill "$window" ;;
    windowclose) xdotool windowclose "$window" ;;
  esac
  for _ in $(seq 50); do kill -0 "$trov_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$trov_pid" 2>/dev/null && fail "$end did not end the environment"
  wait "$trov_pid"
  trov_pid=
  [[ $(head -c 12 "$rescue/PROG.SAV" 2>/dev/null) == "xyUSES VARS;" ]] || fail "$end: no rescue copy with the text"
  [[ $(od -c "$rescue/PROG.TRV") == "$original" ]] || fail "$end: the program file changed"
  grep -q "PROG.SAV" "$work/err" || fail "$end: the copy is not named on standard error"
done
echo "ok"
