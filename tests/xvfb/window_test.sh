#!/usr/bin/env bash
# Shows Pellimo on a virtual X server, with Qt's X11 platform and openbox as
# the window manager, and checks on screenshots that the window has the skin's
# outline with the root colour showing where it is cut away, that the skin and
# the picture buttons stand where the design puts them, and that a drag on the
# bare background moves the window while a drag that starts on a label does not,
# that a click on the close picture while a preview plays ends the program
# at once, its scratch folder removed, and that a folder opened in the folder
# list is the one shown after a restart from another folder.
#
#   window_test.sh PELLIMO_EXECUTABLE RESOURCES_DIR
#
# Exit status: 0 passed, 1 failed, 77 skipped (Xvfb or openbox not installed).
# With WINDOW_TEST_KEEP=DIR the screenshots are kept in DIR.
set -uo pipefail

program=$(realpath "${1:?usage: window_test.sh PELLIMO_EXECUTABLE RESOURCES_DIR}")
resources=$(realpath "${2:?usage: window_test.sh PELLIMO_EXECUTABLE RESOURCES_DIR}")
[[ -x "$program" ]] || { echo "FAIL: $program is not an executable"; exit 1; }

for tool in Xvfb openbox; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done
for tool in xsetroot xprop xwininfo xdotool import convert compare; do
  if ! command -v "$tool" > /dev/null; then
    echo "FAIL: $tool is not installed (tools/install-deps.sh installs it)"
    exit 1
  fi
done

root_colour=00FF00  # a colour that the skin does not use
screen_width=1024
screen_height=768
window_width=490
window_height=374

work=$(mktemp -d "${TMPDIR:-/tmp}/pellimo-window-test.XXXXXX")
pids=()
failures=0
passes=0

cleanup() {
  local index
  for ((index = ${#pids[@]} - 1; index >= 0; index--)); do kill "${pids[$index]}" 2> /dev/null; done
  for index in "${!pids[@]}"; do wait "${pids[$index]}" 2> /dev/null; done
  if [[ -n "${WINDOW_TEST_KEEP:-}" ]]; then
    mkdir -p "$WINDOW_TEST_KEEP" && cp "$work"/*.png "$WINDOW_TEST_KEEP"/ 2> /dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

die() {
  echo "FAIL: $*"
  exit 1
}

check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [[ "$2" == "$3" ]]; then
    passes=$((passes + 1))
  else
    echo "FAIL: $1: expected $2, got $3"
    failures=$((failures + 1))
  fi
}

# wait_until SECONDS COMMAND...: true once COMMAND succeeds, false when time is up.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# The program and the window manager keep their settings in the work folder.
mkdir -p "$work/home" "$work/config" "$work/runtime" "$work/folder"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"

# Every process runs under a time limit of its own, so that none outlives a
# killed test for long.
limit=100

# The server picks a free display and writes its number.
timeout "$limit" Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
pids+=($!)
wait_until 10 grep -qs '^[0-9]' "$work/display" || die "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

timeout "$limit" openbox --sm-disable > "$work/openbox.log" 2>&1 &
pids+=($!)
wait_until 10 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"' ||
  die "openbox did not start: $(cat "$work/openbox.log")"
# Openbox clears the root window when it starts, so the colour comes after it.
xsetroot -solid "#$root_colour"

# A GIF for the preview, in the folder that the lists show at start: an
# earlier run left it in the settings as the source folder and drive.
convert -size 40x30 xc:red xc:lime xc:blue -set delay 10 "$work/folder/colours.gif" || die "cannot make a GIF"
settings="$XDG_CONFIG_HOME/Pellimo/$(basename "$program").ini"
mkdir -p "$(dirname "$settings")"
printf '[Data]\nDIR=%s\nDR=%s\n' "$work/folder" "$work/folder" > "$settings"

viewable() { xwininfo -id "$window" 2> /dev/null | grep -q 'Map State: IsViewable'; }

# start_pellimo FOLDER: starts Pellimo from FOLDER and waits for its window:
# sets $pellimo (the process) and $window (its window id).
start_pellimo() {
  rm -f "$work/window-id"
  (cd "$1" && QT_QPA_PLATFORM=xcb PELLIMO_REPORT_WINDOW_ID="$work/window-id" exec timeout "$limit" "$program") \
    >> "$work/pellimo.log" 2>&1 &
  pellimo=$!
  pids+=("$pellimo")
  reported_or_gone() { grep -qs '^[0-9][0-9]*$' "$work/window-id" || ! kill -0 "$pellimo" 2> /dev/null; }
  wait_until 15 reported_or_gone
  grep -qs '^[0-9][0-9]*$' "$work/window-id" || die "Pellimo reported no window: $(cat "$work/pellimo.log")"
  window=$(cat "$work/window-id")
  wait_until 10 viewable || die "the window $window was never shown"
}

start_pellimo "$work/folder"

position() {  # x y of the window's top-left corner on the screen
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

shot=0
# Takes a screenshot and cuts the window's area out of it as window.png.
screenshot() {
  local x y
  read -r x y < <(position)
  shot=$((shot + 1))
  timeout 10 import -window root "$work/screen$shot.png" || die "no screenshot"
  convert "$work/screen$shot.png" -crop "${window_width}x${window_height}+$x+$y" +repage "$work/window.png"
}

# pixels IMAGE X,Y...: the colours of those pixels as RRGGBB, one per line.
pixels() {
  local image=$1 format="" point
  shift
  for point in "$@"; do format+="%[hex:p{${point}}]\n"; done
  convert "$image" -format "$format" info:
}

skin="$resources/skin.bmp"
# Points of the bare skin, where no control stands.
bare=(26,2 451,2 3,25 2,100 475,100 26,372 451,372 240,5 240,370 270,30 465,200 100,274)
# Points outside the skin's outline: the corners beyond the curves, the two
# rows above and below it, the columns left of it and from 476 rightwards.
cut=(0,0 1,1 25,2 452,2 2,25 475,25 477,0 1,100 476,100 480,200 489,200 489,373 240,0 240,1 240,373 0,373 25,372 452,372)

skin_shows() { [[ "$(pixels "$work/window.png" 270,30)" == "$(pixels "$skin" 270,30)" ]]; }
cut_shows_root() { [[ "$(pixels "$work/window.png" 0,0 489,200 | sort -u)" == "$root_colour" ]]; }
painted() { screenshot && skin_shows && cut_shows_root; }

check_outline() {  # check_outline WHEN
  echo "$1: ${#cut[@]} points outside the outline show the root colour, ${#bare[@]} inside show the skin"
  local colours index
  mapfile -t colours < <(pixels "$work/window.png" "${cut[@]}")
  for index in "${!cut[@]}"; do check "$1: window pixel ${cut[$index]} shows the root" "$root_colour" "${colours[$index]}"; done
  local expected
  mapfile -t colours < <(pixels "$work/window.png" "${bare[@]}")
  mapfile -t expected < <(pixels "$skin" "${bare[@]}")
  for index in "${!bare[@]}"; do check "$1: window pixel ${bare[$index]} shows the skin" "${expected[$index]}" "${colours[$index]}"; done
}

# check_picture NAME RESOURCE LEFT TOP: the window shows the resource unchanged there.
check_picture() {
  local size
  size=$(convert "$resources/$2" -format '%wx%h' info:)
  convert "$work/window.png" -crop "${size}+$3+$4" +repage "$work/$1.png"
  check "$1 at $3,$4 shows $2" 0 "$(compare -metric AE "$work/$1.png" "$resources/$2" null: 2>&1)"
}

# drag X Y: presses the left button at window point (X, Y), moves the pointer
# by 60, 40 and releases it; prints the window's position afterwards.
drag() {
  local x y start
  read -r x y < <(position)
  start="$x $y"
  timeout 5 xdotool mousemove $((x + $1)) $((y + $2)) && sleep 0.3
  timeout 5 xdotool mousedown 1 && sleep 0.3
  timeout 5 xdotool mousemove $((x + $1 + 60)) $((y + $2 + 40)) && sleep 0.3
  timeout 5 xdotool mouseup 1
  moved() { [[ "$(position)" != "$start" ]]; }
  wait_until 3 moved
  position
}

wait_until 15 painted || echo "note: the window did not show the skin and the root colour before the checks"

check "the window's size" "${window_width}x${window_height}" \
  "$(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')"
check_outline "at start"
inside=$(pixels "$work/window.png" 240,200)
[[ "$inside" != "$root_colour" ]] && inside=drawn
check "window pixel 240,200 inside the outline" drawn "$inside"
echo "the four picture buttons against their pictures"
check_picture Ferme close.bmp 417 22
check_picture Image2 colour.bmp 417 81
check_picture Image4 export.bmp 417 155
check_picture Image3 about.bmp 417 230

echo "drags"
read -r x y < <(position)
check "a drag on the bare background moves the window with the pointer" "$((x + 60)) $((y + 40))" "$(drag 270 30)"
wait_until 5 painted
check_outline "after the move"

read -r x y < <(position)
check "a drag that starts on the label \"Couleur de fond\" leaves the window in place" "$x $y" "$(drag 354 66)"
check "a drag on the background after it still moves the window" "$((x + 60)) $((y + 40))" "$(drag 270 30)"

echo "a preview, then the close picture"
read -r x y < <(position)
timeout 5 xdotool mousemove $((x + 40)) $((y + 189)) click 1  # the first file of the file list
previewing() { screenshot && [[ "$(pixels "$work/window.png" 320,172)" =~ ^(FF0000|00FF00|0000FF)$ ]]; }
wait_until 5 previewing
check "the preview shows a frame of the chosen GIF" yes "$(previewing && echo yes || echo no)"
timeout 5 xdotool mousemove $((x + 432)) $((y + 37)) click 1
ended() { ! kill -0 "$pellimo" 2> /dev/null; }
check "the close picture ends the program while the preview plays" yes "$(wait_until 5 ended && echo yes || echo no)"
wait "$pellimo" 2> /dev/null
check "the program's exit status" 0 "$?"
check "no scratch folder is left" "" "$(ls "$work/runtime" | grep pellimo)"

# ---------------------------------------------------------------------------
# A restart: the user opens a subfolder in the folder list and closes
# Pellimo; started again from another folder, it shows that subfolder, and a
# click on its first file plays that file.

# The window rows "FIRST LAST" of the folder list's highlighted current row,
# in the column X of window.png: after the list's background, its highlight
# is the commonest colour there.
highlighted_rows() {
  local x=$1 top=64 height=111
  convert "$work/window.png" -crop "1x$height+$x+$top" +repage -depth 8 txt:- |
    awk -v top="$top" 'NR > 1 { split($1, at, "[,:]"); colour[at[2]] = $3; count[$3]++ }
      END { for (c in count) if (count[c] > count[background]) background = c
            for (c in count) if (c != background && count[c] > count[highlight]) highlight = c
            first = -1
            for (row in colour) if (colour[row] == highlight) {
              y = row + 0; if (first < 0 || y < first) first = y; if (y > last) last = y }
            if (first >= 0) print first + top, last + top }'
}

restart_keeps_the_folder() {
  echo "a restart keeps the folder opened in the folder list"
  mkdir -p "$work/folder/sub" "$work/elsewhere"
  convert -size 40x30 xc:yellow xc:cyan xc:magenta -set delay 10 "$work/folder/sub/inner.gif" || die "cannot make a GIF"

  start_pellimo "$work/folder"
  wait_until 15 painted
  local x y first last
  read -r first last < <(highlighted_rows 200)
  [[ -n "$first" ]] || die "the folder list shows no current row"
  # The current row is the folder itself; its first subfolder is the row below.
  read -r x y < <(position)
  timeout 5 xdotool mousemove $((x + 60)) $((y + last + (last - first + 1) / 2 + 1)) click --repeat 2 --delay 80 1
  opened() { grep -qx "DIR=$work/folder/sub" "$settings"; }
  check "a double-click on the subfolder writes it as the source folder" yes "$(wait_until 5 opened && echo yes || echo no)"
  screenshot
  timeout 5 xdotool mousemove $((x + 432)) $((y + 37)) click 1
  ended() { ! kill -0 "$pellimo" 2> /dev/null; }
  check "the close picture ends the program" yes "$(wait_until 5 ended && echo yes || echo no)"
  wait "$pellimo" 2> /dev/null
  check "the program's exit status after the close" 0 "$?"

  start_pellimo "$work/elsewhere"
  read -r x y < <(position)
  timeout 5 xdotool mousemove $((x + 40)) $((y + 189)) click 1  # the first file of the file list
  previewing_inner() { screenshot && [[ "$(pixels "$work/window.png" 320,172)" =~ ^(FFFF00|00FFFF|FF00FF)$ ]]; }
  wait_until 5 previewing_inner
  check "after the restart, the first file of the subfolder plays" yes "$(previewing_inner && echo yes || echo no)"
  timeout 5 xdotool mousemove $((x + 432)) $((y + 37)) click 1
  wait_until 5 ended
  wait "$pellimo" 2> /dev/null
  check "the program's exit status after the second close" 0 "$?"
}

restart_keeps_the_folder

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all $passes checks passed"
