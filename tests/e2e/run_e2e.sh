#!/usr/bin/env bash
# End-to-end test of the demonstration program in a real X window with real input.
#
#   run_e2e.sh PROGRAM [--artifacts DIR] [--screenshot FILE] [--picture FILE]
#
# Starts PROGRAM under a private Xvfb with openbox, places a caption with the text tool,
# moves it with the select tool, reads the "GetSelectedText" message box through AT-SPI,
# undoes and redoes from the keyboard, moves and deletes with the keys, edits the text field
# with the same keys, cancels a drag with Escape and closes the program with its "&Close" button; every step is checked on screenshots of the
# picture. --artifacts keeps the screenshots and logs of a failed run in DIR; --screenshot
# writes a picture of the whole window (frame included) with the moved caption selected;
# --picture compares the picture shown at start with the stored one, pixel for pixel.
set -euo pipefail

program= artifacts= screenshot= picture=
while [ $# -gt 0 ]; do
  case $1 in
    --artifacts) artifacts=$2; shift 2 ;;
    --screenshot) screenshot=$2; shift 2 ;;
    --picture) picture=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) program=$1; shift ;;
  esac
done
[ -n "$program" ] || { echo "usage: $0 PROGRAM [--artifacts DIR] [--screenshot FILE] [--picture FILE]" >&2; exit 2; }
[ -x "$program" ] || { echo "$program is not an executable program" >&2; exit 2; }
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
if [ -n "$screenshot" ]; then
  mkdir -p "$(dirname "$screenshot")"
  screenshot=$(cd "$(dirname "$screenshot")" && pwd)/$(basename "$screenshot")
fi
if [ -n "$picture" ]; then
  [ -r "$picture" ] || { echo "$picture cannot be read" >&2; exit 2; }
  picture=$(cd "$(dirname "$picture")" && pwd)/$(basename "$picture")
fi
[ -z "$artifacts" ] || { mkdir -p "$artifacts" && artifacts=$(cd "$artifacts" && pwd); }

source "$(dirname "$0")/session.sh"

session_traps

CAPTION="Write text on TImage!"   # the text of Edit1 at start
YELLOW="#FFFF00"                  # the caption's font colour at start

demo_start "$program"
say "main window $W at $OX,$OY"

# The controls used, found by their accessible names (a control may go by its own name or a
# readable one), and where the window's layout puts them, in client pixels.
declare -A LAYOUT=(
  [Image1]="40,128 300x225" [SelectBtn]="43,39 30x30" [SpeedButton7]="72,39 30x30"
  [BitBtn1]="64,360 129x33" [BitBtn2]="360,264 113x41"
)
controls=$(atspi extents 20 "Image1|Picture" "SelectBtn|Select" "SpeedButton7|Text" \
  "BitBtn1|GetSelectedText" "BitBtn2|Close") ||
  fail "controls not found by their accessible names"
declare -A X Y WD HT
while read -r name x y w h; do
  X[$name]=$(( x - OX )) Y[$name]=$(( y - OY )) WD[$name]=$w HT[$name]=$h
  [ "${X[$name]},${Y[$name]} ${w}x$h" = "${LAYOUT[$name]}" ] ||
    fail "$name is at ${X[$name]},${Y[$name]} ${w}x$h, not at ${LAYOUT[$name]}"
done <<<"$controls"
centre() { echo $(( X[$1] + WD[$1] / 2 )) $(( Y[$1] + HT[$1] / 2 )); }
IX=40 IY=128 PIC=300x225+40+128

# in_range NAME VALUE LOW HIGH: VALUE lies in LOW..HIGH.
in_range() {
  [ "$2" -ge "$3" ] && [ "$2" -le "$4" ] || fail "$1 is $2, expected $3..$4"
}
# box_near NAME BOX L T R B TOLERANCE: the box "LEFT TOP RIGHT BOTTOM" matches within
# TOLERANCE pixels on every side.
box_near() {
  local name=$1 l t r b
  [ -n "$2" ] || fail "$name: nothing changed on the picture"
  read -r l t r b <<<"$2"
  in_range "$name left" "$l" $(( $3 - $7 )) $(( $3 + $7 ))
  in_range "$name top" "$t" $(( $4 - $7 )) $(( $4 + $7 ))
  in_range "$name right" "$r" $(( $5 - $7 )) $(( $5 + $7 ))
  in_range "$name bottom" "$b" $(( $6 - $7 )) $(( $6 + $7 ))
}
# changed_near BASE FILE L T R B TOLERANCE: the same test, quietly, on what changed from BASE.
changed_near() { ( box_near "" "$(changed_box "$1" "$2")" "${@:3}" ) 2>/dev/null; }
# expect_change NAME BASE FILE L T R B TOLERANCE: waits until what changed on the picture from
# BASE is the box, then checks it (so a failure names the box that was seen).
expect_change() {
  settle "$W" "$3" "$PIC" 10 changed_near "$2" "$3" "${@:4}" || true
  box_near "$1" "$(changed_box "$2" "$3")" "${@:4}"
}
# pixel FILE X Y: the colour of one pixel, as text.
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# 1. At start: the picture as stored, nothing on it.
settle "$W" base.png "$PIC" 20 || fail "the picture never settled"
if [ -n "$picture" ]; then
  convert "$picture" png24:stored.png || fail "cannot read $picture"
  same base.png stored.png || fail "the picture on screen differs from the stored one ($picture)"
fi
say "picture shown"

# 2. Text tool. A drag from P0 shows the red rubber band from P0 to the pointer while the
# button is held; the release places a caption at P0, whatever the release point.
read -r cx cy < <(centre SpeedButton7)
click "$W" "$cx" "$cy"
P0X=24 P0Y=30 EX=114 EY=62
drag "$W" $(( IX + P0X )) $(( IY + P0Y )) $(( IX + EX )) $(( IY + EY )) 4 hold
expect_change "rubber band" base.png banding.png $P0X $P0Y $EX $EY 0
release
settle "$W" placed.png "$PIC" 10 differs placed.png banding.png ||
  fail "the picture did not change at the release"
read -r L T R B < <(changed_box base.png placed.png) || fail "no caption appeared"
say "caption placed: changed box $L,$T-$R,$B"
# What changed is the caption's box with a handle square centred on each corner (4 pixels
# each way), so it starts 4 pixels above and left of the press point; the rest of the
# picture is as it was.
box_near "caption box" "$L $T $R $B" $(( P0X - 4 )) $(( P0Y - 4 )) $R $B 0
CW=$(( R - L - 8 )) CH=$(( B - T - 8 ))
in_range "caption width" "$CW" 120 280
in_range "caption height" "$CH" 20 45
for corner in "$L $T" "$(( R - 1 )) $T" "$L $(( B - 1 ))" "$(( R - 1 )) $(( B - 1 ))"; do
  set -- $corner
  [ "$(pixel placed.png "$1" "$2")" != "$(pixel base.png "$1" "$2")" ] ||
    fail "no handle at the corner $1,$2 of the caption"
done
# yellow FILE X Y: the pixels in exactly the caption's colour in its text box at (X, Y), less
# those that the picture there has already.
yellow() {
  local g="${CW}x${CH}+$2+$3"
  echo $(( $(count_colour "$1" "$g" "$YELLOW") - $(count_colour base.png "$g" "$YELLOW") ))
}
YELLOW_PLACED=$(yellow placed.png $P0X $P0Y)
in_range "yellow pixels of the caption" "$YELLOW_PLACED" 100 $(( CW * CH ))

# 3. Select tool. A drag from the middle of the caption shows its outline at the pointer (the
# caption and an outline stay at the old place until the release) and moves it by the drag;
# the old place shows the picture again.
read -r cx cy < <(centre SelectBtn)
click "$W" "$cx" "$cy"
DX=-12 DY=$(( CH + 60 ))
MX=$(( P0X + CW / 2 )) MY=$(( P0Y + CH / 2 ))
drag "$W" $(( IX + MX )) $(( IY + MY )) $(( IX + MX + DX )) $(( IY + MY + DY )) 5 hold
expect_change "caption with its moving outline" base.png moving.png \
  $(( L < P0X + DX ? L : P0X + DX )) $T $R $(( P0Y + DY + CH )) 0
release
expect_change "moved caption" base.png moved.png $(( L + DX )) $(( T + DY )) $(( R + DX )) $(( B + DY )) 0
OLD="$(( R - L ))x$(( B - T ))+$L+$T"
convert base.png -crop "$OLD" +repage png24:old-base.png
convert moved.png -crop "$OLD" +repage png24:old-moved.png
same old-base.png old-moved.png || fail "the caption's old place does not show the original picture"
# Inside the letters the text is its colour whatever lies beneath: as many such pixels as
# before, give or take a few smoothed edge pixels that a background may turn into that colour.
YELLOW_MOVED=$(yellow moved.png $(( P0X + DX )) $(( P0Y + DY )))
in_range "yellow pixels of the moved caption" "$YELLOW_MOVED" \
  $(( YELLOW_PLACED * 98 / 100 - 2 )) $(( YELLOW_PLACED * 102 / 100 + 2 ))
say "caption moved by $DX,$DY"

if [ -n "$screenshot" ]; then
  frame=$(xwininfo -tree -id "$W" | awk '/Parent window id:/ {print $4}')
  case $frame in 0x*) ;; *) frame=$W ;; esac
  import -window "$frame" "png24:$SESSION_TMP/window.png"
  cp "$SESSION_TMP/window.png" "$screenshot"
  say "screenshot written to $screenshot"
fi

# 4. "GetSelectedText" shows the selected caption's text in a message box.
read -r cx cy < <(centre BitBtn1)
click "$W" "$cx" "$cy"
box=$(atspi dialog 20) || fail "no message box appeared after GetSelectedText"
say "message box: $box"
find_window '^ScribolantDemo$' 10 >/dev/null || fail "the message box is not titled with the program's name"
"$PY" - "$box" "$CAPTION" <<'EOF' || fail "the message box does not show the caption's text"
import json, sys
box = json.loads(sys.argv[1])
sys.exit(0 if box["labels"] == [sys.argv[2]] else 1)
EOF
ok=$(atspi extents 10 OK) || fail "the message box has no OK button"
read -r _ ox oy ow oh <<<"$ok"
xdo mousemove $(( ox + ow / 2 )) $(( oy + oh / 2 )) click 1
atspi nodialog 10 || fail "the message box did not close with OK"
settle "$W" after-box.png "$PIC" 10 same after-box.png moved.png ||
  fail "the picture is not as before once the message box has closed"

# 6. Undo and redo from the keyboard, with a button focused (GetSelectedText keeps the focus
# after its message box). Each undo gives back the picture as it was just before its change: for
# a placing or a move, the picture before its press; before a deletion, the caption was picked.
key() { xdo key "$@"; }
# after_key NAME FILE EXPECTED: the picture settles to EXPECTED (a screenshot) exactly.
after_key() {
  settle "$W" "$2" "$PIC" 10 same "$2" "$3" || fail "$1: the picture is not the one expected"
}
focus=$(atspi focused 10) || fail "no control has the keyboard focus"
[ "$focus" = GetSelectedText ] || fail "the focus is on $focus, not on the button GetSelectedText"
M1X=$(( P0X + DX + CW / 2 )) M1Y=$(( P0Y + DY + CH / 2 ))   # inside the moved caption
click "$W" $(( IX + 290 )) $(( IY + 215 ))                   # empty space: nothing selected
settle "$W" u0.png "$PIC" 10 differs u0.png moved.png || fail "the click on empty space kept the handles"
read -r cx cy < <(centre SpeedButton7)
click "$W" "$cx" "$cy"
click "$W" $(( IX + 150 )) $(( IY + 10 ))                    # the second caption
settle "$W" u1.png "$PIC" 10 differs u1.png u0.png || fail "the second caption did not appear"
read -r cx cy < <(centre SelectBtn)
click "$W" "$cx" "$cy"
click "$W" $(( IX + M1X )) $(( IY + M1Y ))                   # pick the first: no change
settle "$W" u2.png "$PIC" 10 differs u2.png u1.png || fail "the pick showed no handles"
drag "$W" $(( IX + M1X )) $(( IY + M1Y )) $(( IX + M1X + 30 )) $(( IY + M1Y + 20 )) 4
settle "$W" u3.png "$PIC" 10 differs u3.png u2.png || fail "the first caption did not move"
key Delete
settle "$W" u4.png "$PIC" 10 differs u4.png u3.png || fail "Delete did not delete the caption"
key ctrl+z
after_key "the first Ctrl+Z (the deletion)" z1.png u3.png
key ctrl+z
after_key "the second Ctrl+Z (the move)" z2.png u2.png
key ctrl+z
after_key "the third Ctrl+Z (the placing)" z3.png u0.png
key ctrl+y
after_key "Ctrl+Y (the placing again)" y1.png u1.png
key ctrl+y
after_key "the second Ctrl+Y (the move again)" y2.png u3.png
key Right
settle "$W" n1.png "$PIC" 10 differs n1.png u3.png || fail "Right did not move the caption"
key Left
after_key "Left after Right" n2.png u3.png
key shift+Down
settle "$W" n3.png "$PIC" 10 differs n3.png u3.png || fail "Shift+Down did not move the caption"
key ctrl+z
after_key "Ctrl+Z after Shift+Down" n4.png u3.png
key ctrl+shift+z
after_key "Ctrl+Shift+Z (Shift+Down again)" n5.png n3.png
key ctrl+z
after_key "Ctrl+Z once more" n6.png u3.png
say "undo, redo, Delete and the arrows work on the captions"

# 7. With the text field focused, the same keys edit the field and leave the captions alone.
EDIT_TEXT=$(atspi text 10 "Scribolant:") || fail "the text field cannot be read"
[ "$EDIT_TEXT" = "$CAPTION" ] || fail "the text field holds \"$EDIT_TEXT\""
click "$W" $(( 224 + 96 )) $(( 48 + 10 ))
[ "$(atspi focused 10)" = "Scribolant:" ] || fail "the text field did not take the focus"
key End BackSpace Left Delete
until_ok 5 eval '[ "$(atspi text 1 "Scribolant:")" = "Write text on TImag" ]' ||
  fail "Backspace, Left and Delete did not edit the field: \"$(atspi text 1 "Scribolant:")\""
key ctrl+z
until_ok 5 eval '[ "$(atspi text 1 "Scribolant:")" = "Write text on TImage" ]' ||
  fail "Ctrl+Z did not undo in the field: \"$(atspi text 1 "Scribolant:")\""
after_key "keys in the text field" f1.png u3.png

# 8. Escape cancels a drag while the button is held, with the focus still in the text field.
drag "$W" $(( IX + M1X + 30 )) $(( IY + M1Y + 20 )) $(( IX + M1X + 80 )) $(( IY + M1Y + 40 )) 4 hold
settle "$W" e1.png "$PIC" 10 differs e1.png u3.png || fail "no outline while dragging"
key Escape
after_key "Escape during a drag" e2.png u3.png
release
after_key "the release after Escape" e3.png u3.png
[ "$(atspi focused 10)" = "Scribolant:" ] || fail "the picture took the focus"
say "the fields keep their keys; Escape cancels a drag"

# 5. "&Close" ends the program.
read -r cx cy < <(centre BitBtn2)
click "$W" "$cx" "$cy"
program_wait_exit 30 || fail "the program did not exit after &Close"
[ "$PROGRAM_STATUS" -eq 0 ] || fail "the program exited with status $PROGRAM_STATUS"
say "program closed; passed"
