#!/usr/bin/env bash
# End-to-end test of editing and reaching captions without the text buttons, in a real X window
# with real input:
#
#   edit_e2e.sh PROGRAM [--artifacts DIR]
#
# keyboard only: a text typed into the text field, Insert, Shift+Up, Insert, Ctrl+Left, Right,
# Delete and Ctrl+Z, with a screen reader's view (AT-SPI) of the captions following each step;
# then a double click, typing and Enter give the picture of a caption placed with that text, and
# Escape leaves it as it was; then the context menu's Size restyles only the selected caption.
set -euo pipefail

program= artifacts=
while [ $# -gt 0 ]; do
  case $1 in
    --artifacts) artifacts=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) program=$1; shift ;;
  esac
done
[ -x "$program" ] || { echo "usage: $0 PROGRAM [--artifacts DIR]" >&2; exit 2; }
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
[ -z "$artifacts" ] || { mkdir -p "$artifacts" && artifacts=$(cd "$artifacts" && pwd); }

source "$(dirname "$0")/session.sh"

session_traps

demo_start "$program"
IX=40 IY=128 PIC=300x225+40+128
settle "$W" base.png "$PIC" 20 || fail "the picture never settled"
key() { xdo key "$@"; }
# captions WANT: the screen reader's view of the picture comes to read WANT.
captions() {
  atspi items 10 Picture "$1" >/dev/null ||
    fail "the screen reader reads the captions as: $(atspi items 2 Picture | cut -f1,2 | tr '\t\n' ' |')"
}
# focus_on NAME: Tab until the control NAME has the focus.
focus_on() {
  local i
  for i in $(seq 20); do
    [ "$(atspi focused 2 2>/dev/null)" = "$1" ] && return 0
    key Tab
  done
  fail "Tab never reached $1"
}
say "main window $W at $OX,$OY"

# 1. Keyboard only.
focus_on "Scribolant:"
key ctrl+a
xdo type --delay 20 "Keys"
until_ok 5 eval '[ "$(atspi text 1 "Scribolant:")" = Keys ]' || fail "the text field did not take the text"
focus_on GetSelectedText
key Insert
captions $'Keys\tselected'
settle "$W" k1.png "$PIC" 10 differs k1.png base.png || fail "Insert placed nothing"
read -r L T R B < <(changed_box base.png k1.png)
in_range() { [ "$2" -ge "$3" ] && [ "$2" -le "$4" ] || fail "$1 is $2, expected $3..$4"; }
in_range "the middle of the inserted caption" $(( (L + R) / 2 )) 148 152
key shift+Up shift+Up shift+Up
key Insert
captions $'Keys\t-|Keys\tselected'
key ctrl+Left
captions $'Keys\tselected|Keys\t-'
key Right
settle "$W" k2.png "$PIC" 10 || fail "the picture never settled"
key Delete
captions $'Keys\t-'
key ctrl+z
captions $'Keys\tselected|Keys\t-'
settle "$W" k3.png "$PIC" 10 same k3.png k2.png || fail "Ctrl+Z did not give back the picture before Delete"
key Delete
key ctrl+Right
key Delete
captions ''
settle "$W" k4.png "$PIC" 10 same k4.png base.png || fail "the picture is not the stored one once both are deleted"
say "keyboard only: typed, inserted, selected, nudged, deleted and undone"

# 2. A double click, typing and Enter: the picture of a caption placed with that text.
CX0=30 CY0=60
click "$W" $(( 224 + 96 )) $(( 48 + 10 ))                # the text field
until_ok 5 eval '[ "$(atspi focused 1)" = "Scribolant:" ]' || fail "the text field did not take the focus"
key ctrl+a
xdo type --delay 20 "Edited"
read -r cx cy < <(atspi extents 10 "Text" | awk -v ox="$OX" -v oy="$OY" '{print $2 - ox + 15, $3 - oy + 15}')
click "$W" "$cx" "$cy"                                   # the text tool
click "$W" $(( IX + CX0 )) $(( IY + CY0 ))
captions $'Edited\tselected'
settle "$W" placed.png "$PIC" 10 differs placed.png base.png || fail "no caption placed"
# The text field keeps Ctrl+Z for itself: the context menu undoes the placing.
xdo mousemove --window "$W" $(( IX + 250 )) $(( IY + 200 )) click 3
sleep 0.4
key u
captions ''
settle "$W" undone.png "$PIC" 10 same undone.png base.png || fail "Undo in the menu left the caption"
click "$W" $(( 224 + 96 )) $(( 48 + 10 ))
key ctrl+a
xdo type --delay 20 "Other"
click "$W" $(( IX + CX0 )) $(( IY + CY0 ))
captions $'Other\tselected'
read -r sx sy < <(atspi extents 10 "Select" | awk -v ox="$OX" -v oy="$OY" '{print $2 - ox + 15, $3 - oy + 15}')
click "$W" "$sx" "$sy"                                   # the select tool
xdo mousemove --window "$W" $(( IX + CX0 + 10 )) $(( IY + CY0 + 10 )) click --repeat 2 --delay 80 1
sleep 0.3
xdo type --delay 20 "Edited"
key Return
captions $'Edited\tselected'
settle "$W" edited.png "$PIC" 10 same edited.png placed.png ||
  fail "the edited caption does not look like one placed with its text"
xdo mousemove --window "$W" $(( IX + CX0 + 10 )) $(( IY + CY0 + 10 )) click --repeat 2 --delay 80 1
sleep 0.3
xdo type --delay 20 "zzz"
key Escape
settle "$W" escaped.png "$PIC" 10 same escaped.png placed.png || fail "Escape changed the picture"
captions $'Edited\tselected'
say "double click, typing and Enter edit a caption; Escape leaves it"

# 3. The context menu's Size restyles only the selected caption.
click "$W" "$cx" "$cy"
click "$W" $(( IX + 60 )) $(( IY + 170 ))               # a second caption, selected
captions $'Edited\t-|Other\tselected'
click "$W" "$sx" "$sy"
settle "$W" r0.png "$PIC" 10 || fail "the picture never settled"
xdo mousemove --window "$W" $(( IX + 70 )) $(( IY + 180 )) click 3
sleep 0.4
key s
atspi dialog 10 >/dev/null || fail "Size... opened no dialog"
key ctrl+a
xdo type --delay 20 "30"
key Return
atspi nodialog 10 || fail "the size dialog did not close"
settle "$W" r1.png "$PIC" 10 differs r1.png r0.png || fail "Size... changed nothing"
read -r L T R B < <(changed_box r0.png r1.png)
in_range "the top of what the restyle changed" "$T" $(( 170 - 5 )) 225
convert r0.png -crop 300x150+0+0 +repage png24:top0.png
convert r1.png -crop 300x150+0+0 +repage png24:top1.png
same top0.png top1.png || fail "the restyle changed the other caption"
say "the context menu's Size restyles the selected caption only"

read -r cx cy < <(atspi extents 10 "Close" | awk -v ox="$OX" -v oy="$OY" '{print $2 - ox + 20, $3 - oy + 20}')
click "$W" "$cx" "$cy"
program_wait_exit 30 || fail "the program did not exit after &Close"
say "passed"
