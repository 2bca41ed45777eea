#!/usr/bin/env bash
# Shows Pellimo on a virtual X server, with Qt's X11 platform and openbox as
# the window manager, and checks on screenshots that the window has the skin's
# outline with the root colour showing where it is cut away, that the skin and
# the picture buttons stand where the design puts them, and that a drag on the
# bare background moves the window while a drag that starts on a label does not.
# Then it walks through the program as a user: it opens a folder, picks a GIF
# and sees it play, sees the hover highlights and the tip line, sets a colour
# in the colour panel and exports a GIF on it, opens the about panel, clicks
# each of its links, opens the help with the help picture and with F1, closes
# the panel, and closes Pellimo while the preview plays: the program ends at
# once, its scratch folder removed; started again from another folder, it shows
# the folder opened before and plays its first file. A stand-in for the
# desktop's opener, xdg-open, records what the program asks it to open.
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
mkdir -p "$work/home" "$work/config" "$work/runtime" "$work/folder/gifs" "$work/app" "$work/bin"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"

# Exports land in the program's folder: the program runs from a copy in the
# work folder, its help file beside it. What it opens is only recorded: a
# stand-in for the desktop's opener writes a line per request with its number
# of arguments, its working folder and its first argument.
cp "$program" "$work/app/" || die "cannot copy $program"
cp "$(dirname "$program")/Pellimo.chm" "$work/app/" || die "no help file beside $program"
program="$work/app/$(basename "$program")"
program_folder=$(realpath "$work/app")
printf '#!/bin/sh\nprintf "%%s|%%s|%%s\\n" "$#" "$PWD" "$1" >> "%s"\n' "$work/opened" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
touch "$work/opened"
export PATH="$work/bin:$PATH"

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

# Two GIFs in a folder below the one that the lists show at start: one for the
# preview and one for an export, each of its frames half transparent, so that
# the background shows.
convert -size 40x30 xc:red xc:lime xc:blue -set delay 10 "$work/folder/gifs/colours.gif" || die "cannot make a GIF"
convert -size 40x30 xc:none -fill red -draw "rectangle 0,0 19,29" \
  \( -size 40x30 xc:none -fill blue -draw "rectangle 20,0 39,29" \) -set delay 10 "$work/folder/gifs/fond.gif" ||
  die "cannot make a GIF"

# An earlier run left that folder in the settings as the source folder and drive.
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

place() {  # place ID: x y width height of that window on the screen
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                           /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
position() {  # x y of the window's top-left corner on the screen
  local x y size
  read -r x y size < <(place "$window")
  echo "$x $y"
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

# differing RESOURCE LEFT TOP [NAME]: how many pixels of the last screenshot
# differ from the resource's where it would stand with its top-left at (LEFT,
# TOP). That part of the screenshot is kept as NAME.png.
differing() {
  local size
  size=$(convert "$resources/$1" -format '%wx%h' info:)
  convert "$work/window.png" -crop "${size}+$2+$3" +repage "$work/${4:-part}.png"
  compare -metric AE "$work/${4:-part}.png" "$resources/$1" null: 2>&1
}

# check_picture NAME RESOURCE LEFT TOP: the window shows the resource unchanged there.
check_picture() { check "$1 at $3,$4 shows $2" 0 "$(differing "$2" "$3" "$4" "$1")"; }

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
  "$(place "$window" | awk '{print $3 "x" $4}')"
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

# ------------------------------------------------------------ the walk

# point_at X Y: moves the pointer to window point (X, Y).
point_at() {
  local x y
  read -r x y < <(position)
  timeout 5 xdotool mousemove $((x + $1)) $((y + $2)) && sleep 0.2
}
# click X Y [COUNT]: clicks the left button there COUNT times (a double-click for 2).
click() { point_at "$1" "$2" && timeout 5 xdotool click --repeat "${3:-1}" --delay 80 1; }

# How many requests the stand-in opener got so far, and the last one.
requests() { wc -l < "$work/opened"; }
last_request() { tail -n 1 "$work/opened"; }

# The middle of the row below the folder list's highlighted row, the current
# folder, in window pixels: the current folder's first subfolder. The list
# stands at 26, 64 (221 x 111); its right part shows only row backgrounds.
first_subfolder_row() {
  local points=() colours=() index first=-1 last=-1
  for ((index = 66; index < 173; index++)); do points+=("240,$index"); done
  mapfile -t colours < <(pixels "$work/window.png" "${points[@]}")
  for index in "${!colours[@]}"; do
    [[ "${colours[$index]}" == 000088 ]] && continue
    ((first < 0)) && first=$index
    last=$index
  done
  ((first >= 0)) || return 1
  echo $((66 + last + 1 + (last - first + 1) / 2))
}

# The file list's inside (29, 184, 215 x 61) shows more than its background.
file_list_shows_files() { screenshot && (($(convert "$work/window.png" -crop 215x61+29+184 -format %k info:) > 1)); }

# hover_and_colour_checks: the export picture's outline and tip come with the
# pointer and go on the bare background; the colour picture opens the panel,
# clicks in two sliders' tracks change the colour square and the sample, the
# back picture closes the panel, and an export then paints that background.
hover_and_colour_checks() {
  local x y
  read -r x y < <(position)
  # yellow_in GEOMETRY: how many pure yellow pixels window.png shows there.
  yellow_in() {
    convert "$work/window.png" -crop "$1" +repage -fill black +opaque '#FFFF00' -format '%[fx:round(mean*w*h)]' info:
  }
  move_pointer_to() { timeout 5 xdotool mousemove $((x + $1)) $((y + $2)); }
  click_window_at() { move_pointer_to "$1" "$2" && timeout 5 xdotool click 1; }
  local tip_line=437x60+22+293 outline=(433,150 413,170) strip_outline=240,287 square=116,81 sample=336,96

  echo "hover: the export picture's outline and tip line"
  outline_lit() { screenshot && [[ "$(pixels "$work/window.png" "${outline[@]}" | sort -u)" == FFFF00 ]]; }
  outline_gone() { screenshot && [[ "$(pixels "$work/window.png" "${outline[@]}")" == "$(pixels "$skin" "${outline[@]}")" ]]; }
  check "no outline around the export picture at first" yes "$(outline_gone && echo yes || echo no)"
  check "no tip line at first" 0 "$(yellow_in $tip_line)"
  move_pointer_to 433 171
  check "the pointer on the export picture shows its yellow outline" yes "$(wait_until 3 outline_lit && echo yes || echo no)"
  tip_shown() { screenshot && (($(yellow_in $tip_line) > 50)); }
  check "the pointer on the export picture shows the tip line" yes "$(wait_until 3 tip_shown && echo yes || echo no)"
  cp "$work/window.png" "$work/hover.png"
  move_pointer_to 270 30
  check "the bare background takes the outline away" yes "$(wait_until 3 outline_gone && echo yes || echo no)"
  check "the bare background takes the tip line away" 0 "$(yellow_in $tip_line)"

  echo "the colour panel"
  check "the strip's outline shows while the panel is closed" FFFFFF "$(pixels "$work/window.png" $strip_outline)"
  click_window_at 433 97
  panel_open() { screenshot && [[ "$(pixels "$work/window.png" $square)" == FFFFFF ]]; }
  check "the colour picture opens the panel on a white square" yes "$(wait_until 3 panel_open && echo yes || echo no)"
  check "the open panel hides the strip" "$(pixels "$skin" $strip_outline)" "$(pixels "$work/window.png" $strip_outline)"
  local track
  # Three clicks in the red slider's track and one in the blue one's, left of their thumbs.
  for track in 1 2 3; do click_window_at 96 161 && sleep 0.5; done
  click_window_at 96 252
  coloured() { screenshot && [[ "$(pixels "$work/window.png" $square $sample | sort -u)" == E1FFF5 ]]; }
  check "track clicks change the colour square and the sample" yes "$(wait_until 3 coloured && echo yes || echo no)"
  cp "$work/window.png" "$work/colour-panel.png"
  click_window_at 116 305
  panel_closed() { screenshot && [[ "$(pixels "$work/window.png" $strip_outline)" == FFFFFF ]]; }
  check "the back picture closes the panel and shows the strip" yes "$(wait_until 3 panel_closed && echo yes || echo no)"
  check "the sample keeps the colour" E1FFF5 "$(pixels "$work/window.png" $sample)"

  echo "an export on that background"
  click_window_at 40 189 && sleep 0.3 && timeout 5 xdotool key Down  # the second file of the file list
  sleep 0.5
  local before
  before=$(requests)
  click_window_at 433 171
  local output="$program_folder/fond"
  written() { [[ -f "$output/fond (2vues).bmp" ]]; }
  wait_until 10 written
  # The opener is started on its own after the strip is written: wait for its record.
  opener_answered() { (($(requests) > before)); }
  wait_until 5 opener_answered
  check "the frame bitmap's own half and its background" "FF0000 E1FFF5" \
    "$(pixels "$output/fond 000.bmp" 5,5 30,5 | paste -sd ' ')"
  check "the strip's frames and their background" "FF0000 E1FFF5 E1FFF5 0000FF" \
    "$(pixels "$output/fond (2vues).bmp" 5,5 30,5 45,5 70,5 | paste -sd ' ')"
  check "the opener got the output folder, in the program's folder" "1|$program_folder|$output" "$(last_request)"
  tip_hidden() { screenshot && (($(yellow_in $tip_line) == 0)); }
  check "the export click hides the tip line" yes "$(wait_until 3 tip_hidden && echo yes || echo no)"
  cp "$work/window.png" "$work/exported.png"
}

# The preview shows a frame: red, green or blue at one of two points of it.
previewing() { screenshot && pixels "$work/window.png" 320,172 335,172 | grep -qE '^(FF0000|00FF00|0000FF)$'; }

# The about panel shows its help and back pictures, and covers the about picture.
panel_shown() {
  screenshot && (($(differing about.bmp 117 295) == 0 && $(differing close.bmp 348 297) == 0)) &&
    (($(differing about.bmp 417 230) != 0))
}
panel_hidden() { screenshot && (($(differing about.bmp 417 230) == 0 && $(differing about.bmp 117 295) != 0)); }

help_window() { timeout 5 xdotool search --onlyvisible --name '^Aide de Pellimo$' 2> /dev/null | head -n 1; }
help_shown() { [[ -n "$(help_window)" ]]; }
help_gone() { [[ -z "$(help_window)" ]]; }
# Closes the help viewer as a user does, with the window manager's Alt+F4.
close_help() {
  local viewer
  viewer=$(help_window)
  [[ -n "$viewer" ]] || return 0
  timeout 5 xdotool windowactivate --sync "$viewer" key alt+F4
  wait_until 5 help_gone
}
# The help viewer shows the help file: its contents pane, left of the page,
# lists the file's pages (on a file that cannot be opened it stays blank).
# The screen is kept as NAME.png.
help_shows_the_file() {
  local viewer x y size
  viewer=$(help_window)
  [[ -n "$viewer" ]] || return 1
  read -r x y size < <(place "$viewer")
  timeout 10 import -window root "$work/$1.png" || return 1
  (($(convert "$work/$1.png" -crop "180x60+$((x + 10))+$((y + 60))" -format %k info:) > 1))
}

# yes when COMMAND... succeeds within SECONDS, no otherwise.
within() {
  local seconds=$1
  shift
  wait_until "$seconds" "$@" && echo yes || echo no
}

walk_open_a_folder() {
  echo "the walk: open the folder \"gifs\" in the folder list"
  screenshot
  local row
  row=$(first_subfolder_row) || die "the folder list shows no highlighted row"
  click 60 "$row" 2
  check "the file list shows the GIF of the opened folder" yes "$(within 5 file_list_shows_files)"
  opened() { grep -qx "DIR=$work/folder/gifs" "$settings"; }
  check "the opened folder is written as the source folder" yes "$(within 5 opened)"
}

walk_pick_a_gif() {
  echo "the walk: pick the GIF, its preview plays"
  click 40 189  # the first file of the file list
  check "the preview shows a frame of the chosen GIF" yes "$(within 5 previewing)"
}

walk_about_panel_and_links() {
  echo "the walk: the about panel and its links"
  click 433 246  # the about picture
  check "the about picture opens the panel" yes "$(within 5 panel_shown)"
  cp "$work/window.png" "$work/about-panel.png"
  # Each link: its place on the window and the one argument that the opener gets.
  local links=(
    "246 137|https://www.example.org/vederor"
    "246 179|https://www.example.org/"
    "210 238|https://www.example.net/"
    "188 269|mailto:auteur@example.net?subject=Pellimo V1.1.0"
  )
  local link place target before
  for link in "${links[@]}"; do
    place=${link%%|*}
    target=${link#*|}
    before=$(requests)
    # shellcheck disable=SC2086
    click $place
    answered() { (($(requests) > before)); }
    wait_until 5 answered
    check "the link at $place asks to open $target" "1|$program_folder|$target" "$(last_request)"
  done
  check "the links leave the panel shown" yes "$(within 2 panel_shown)"
}

walk_help() {
  echo "the walk: help with the help picture and with F1"
  click 133 311  # the help picture
  check "the help picture opens the help viewer" yes "$(within 5 help_shown)"
  check "the viewer shows the help file" yes "$(within 5 help_shows_the_file help-by-picture)"
  close_help
  check "the help viewer closes, Pellimo goes on" "yes yes" "$(help_gone && echo yes) $(kill -0 "$pellimo" && echo yes)"

  click 28 217  # a single click on the panel's surface does nothing, but activates the window
  timeout 5 xdotool key F1
  check "F1 opens the help viewer" yes "$(within 5 help_shown)"
  check "the viewer shows the help file" yes "$(within 5 help_shows_the_file help-by-F1)"
  close_help
  check "the panel stays shown through the help" yes "$(within 2 panel_shown)"
}

walk_close_the_panel() {
  echo "the walk: close the panel, open it again and close it with a double-click on its surface"
  click 363 312  # the back picture
  check "the back picture closes the panel" yes "$(within 5 panel_hidden)"
  click 433 246
  check "the about picture opens the panel again" yes "$(within 5 panel_shown)"
  click 28 217 2
  check "a double-click on the panel's surface closes it" yes "$(within 5 panel_hidden)"
  check "the preview still shows a frame of the chosen GIF" yes "$(within 5 previewing)"
}

walk_close_pellimo() {
  echo "the walk: the close picture while the preview plays"
  click 432 37
  ended() { ! kill -0 "$pellimo" 2> /dev/null; }
  check "the close picture ends the program while the preview plays" yes "$(within 5 ended)"
  wait "$pellimo" 2> /dev/null
  check "the program's exit status" 0 "$?"
  check "no scratch folder is left" "" "$(ls "$work/runtime" | grep pellimo)"
}

walk_restart() {
  echo "the walk: Pellimo started again from another folder shows the folder opened before"
  mkdir -p "$work/elsewhere"
  start_pellimo "$work/elsewhere"
  wait_until 15 painted
  check "after the restart the file list shows the GIFs of the folder opened before" yes "$(within 5 file_list_shows_files)"
  click 40 189  # the first file of the file list
  check "after the restart the first file plays" yes "$(within 5 previewing)"
  walk_close_pellimo
}

# One walk through the whole program as a user.
walk_as_a_user() {
  walk_open_a_folder
  walk_pick_a_gif
  point_at 270 30  # the bare background, where no tip line shows
  hover_and_colour_checks
  walk_about_panel_and_links
  walk_help
  walk_close_the_panel
  walk_close_pellimo
  walk_restart
}

walk_as_a_user

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all $passes checks passed"
