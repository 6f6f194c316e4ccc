#!/bin/bash
# Drives the built program as a person would, on an X server of its own:
# drags files from a GTK drag source onto the log, answers the save dialogs
# from the keyboard, reads the log back through the clipboard, opens About
# with F1, opens the board window with Ctrl+B and quits with Alt+X. An
# editor's saves of the last file, from another process, are checked again.
#   end_to_end.sh TOVALINE DRAG_SOURCE TEACHING.kifu TEACHING.sgf SLIPPED.kifu MENDED.kifu
# SLIPPED.kifu is a real game with a slip that the check finds, MENDED.kifu
# the same game without it. A screenshot
# of the log beside the board window is taken with ImageMagick's import;
# TOVALINE_SCREENSHOT=file.png keeps it.
set -euo pipefail
tovaline=$1 dragsource=$2 teachingkifu=$3 teachingsgf=$4 slippedkifu=$5 mendedkifu=$6

fail() {
    echo "end_to_end: error: $*" >&2
    if [ -n "${work:-}" ] && [ -s "$work/tovaline.err" ]; then
        echo "--- tovaline's standard error:" >&2
        cat "$work/tovaline.err" >&2
    fi
    exit 1
}

for tool in Xvfb xdotool xwininfo xclip import; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/deps.sh installs it"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-e2e-XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Polls "$@" every 0.1 s for at most SECONDS seconds.
waitfor() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while ! "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# A desktop session of nobody's: private home and XDG folders, no session
# bus, no accessibility bus, no settings daemon.
mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/state" "$work/runtime" "$work/files"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/runtime
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XAUTHORITY WAYLAND_DISPLAY
export NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory GIO_USE_VFS=local GDK_BACKEND=x11
export LC_ALL=C.UTF-8

# Xvfb picks a free display number itself and writes it to the given fd.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.err" &
pids+=($!)
waitfor 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
export DISPLAY=:$(head -n1 "$work/display")
waitfor 20 xdpyinfo >/dev/null 2>&1 || fail "can't reach the X server on $DISPLAY"

# The first visible window of process $1 whose title is $2.
findwindow() {
    xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n1
}
haswindow() { [ -n "$(findwindow "$1" "$2")" ]; }
nowindow() { [ -z "$(findwindow "$1" "$2")" ]; }

# Focuses window $1 and presses key $2 until "${@:3}" holds: a key that GTK
# gets before the window is ready for it is lost, so it is pressed again,
# but only while the same window is still waiting for it.
presskey() {
    local target=$1 key=$2 attempt
    shift 2
    for attempt in 1 2 3 4 5; do
        [ "$attempt" -eq 1 ] || echo "end_to_end: pressing $key again" >&2
        xdotool windowfocus --sync "$target" 2>/dev/null || true
        xdotool key --clearmodifiers "$key"
        waitfor 6 "$@" && return 0
    done
    return 1
}
# Whether the window with id $2 of process $1 has gone.
windowgone() { ! xdotool search --all --onlyvisible --pid "$1" 2>/dev/null | grep -qx "$2"; }

# Arguments are ignored: the program must start as without them.
"$tovaline" --no-such-option extra-argument 2>"$work/tovaline.err" &
app=$!
pids+=("$app")
waitfor 60 haswindow "$app" Tovaline || fail "the Tovaline window did not appear"
window=$(findwindow "$app" Tovaline)
# Start-up says nothing: no toolkit warnings, no assertions.
sleep 0.5
[ ! -s "$work/tovaline.err" ] || fail "start-up printed on standard error"

geometry=$(xwininfo -id "$window")
for expected in "Absolute upper-left X:  50" "Absolute upper-left Y:  50" "Width: 450" "Height: 340"; do
    grep -qF "$expected" <<<"$geometry" || fail "window geometry: no \"$expected\" in:
$geometry"
done
title=$(xdotool getwindowname "$window")
[ "$title" = Tovaline ] || fail "window title is \"$title\""

# Drags the files "$@" from a fresh drag source onto the log and lets go.
drag() {
    "$dragsource" 900 600 "$@" >"$work/drag.out" 2>"$work/drag.err" &
    local source=$!
    pids+=("$source")
    waitfor 30 haswindow "$source" "drag source" || fail "the drag source did not appear"
    local sourcewindow
    sourcewindow=$(findwindow "$source" "drag source")
    xdotool mousemove --sync --window "$sourcewindow" 80 60
    sleep 0.2
    xdotool mousedown 1
    # Small steps first, past GTK's drag threshold of 8 pixels, then on
    # towards the log, with motion events for the XDND negotiation.
    local x=980 y=660 i
    for i in $(seq 1 10); do
        xdotool mousemove $((x - 3 * i)) $((y - 3 * i))
        sleep 0.03
    done
    local tx=250 ty=250
    for i in $(seq 1 20); do
        xdotool mousemove $((x - 30 + (tx - x + 30) * i / 20)) $((y - 30 + (ty - y + 30) * i / 20))
        sleep 0.03
    done
    for i in 1 2 3 4 5; do
        xdotool mousemove $((tx + i)) $((ty + i))
        sleep 0.05
    done
    xdotool mouseup 1
    DRAG_SOURCE=$source
}

# Answers the save dialog that must now be open with key $1.
answersave() {
    local dialog
    waitfor 30 haswindow "$app" "Select the SGF to be saved" || fail "no save dialog for the $2 file"
    dialog=$(findwindow "$app" "Select the SGF to be saved")
    presskey "$dialog" "$1" windowgone "$app" "$dialog" || fail "the save dialog for the $2 file stayed open"
}

dragended() { grep -q "^drag-" "$work/drag.out"; }
dragfailed() { grep -q "^drag-failed" "$work/drag.out"; }
dialogordragfailed() { haswindow "$app" "Select the SGF to be saved" || dragfailed; }

# Drops the files "$@", dragging again when GTK gave the drag up (a pointer
# that moved before GTK had grabbed it, say); at least one must be a kifu
# file, whose save dialog then opens.
dropfiles() {
    local attempt
    for attempt in 1 2 3; do
        drag "$@"
        waitfor 30 dialogordragfailed || fail "neither a save dialog nor a failed drag"
        dragfailed || return 0
        echo "end_to_end: dragging again: $(cat "$work/drag.out")" >&2
        kill "$DRAG_SOURCE" 2>/dev/null || true
    done
    fail "every drag failed: $(cat "$work/drag.out")"
}

files=$work/files
printf 'not a diagram\n' >"$files/notes.txt"
cp "$teachingkifu" "$files/黒 白.kifu"
cp "$teachingkifu" "$files/second.KIFU"
printf 'B\nW\nC\n2\n1 x 0 0\n' >"$files/bad.kifu"
cp "$slippedkifu" "$files/slipped.kifu"

# One drop: a text file, a kifu file accepted as proposed, one cancelled.
dropfiles "$files/notes.txt" "$files/黒 白.kifu" "$files/second.KIFU"
answersave Return first
answersave Escape second
waitfor 30 dragended || fail "the drag did not end"
grep -qx "drag-end" "$work/drag.out" || fail "the drag source reports: $(cat "$work/drag.out")"
kill "$DRAG_SOURCE" 2>/dev/null || true

# A second drop: a kifu file with an error.
dropfiles "$files/bad.kifu"
answersave Return bad
waitfor 30 dragended || fail "the second drag did not end"
kill "$DRAG_SOURCE" 2>/dev/null || true

# A third: a real game of 216 moves with 101 typed for 100.
dropfiles "$files/slipped.kifu"
answersave Return slipped
waitfor 30 dragended || fail "the third drag did not end"
kill "$DRAG_SOURCE" 2>/dev/null || true

cmp -s "$files/黒 白.sgf" "$teachingsgf" || fail "黒 白.sgf is not the teaching record"
[ ! -e "$files/second.sgf" ] || fail "second.sgf was written although its dialog was cancelled"
[ ! -e "$files/bad.sgf" ] || fail "bad.sgf was written although the conversion failed"
[ -s "$files/slipped.sgf" ] || fail "the findings kept slipped.sgf from being written"

# Typing into the log changes nothing: it is read-only.
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 200 200 click 1
xdotool type --delay 20 "typed"
xdotool key --clearmodifiers BackSpace Return Delete

# The log, read back as a person copies it, once it holds the text $1.
logtext() {
    xdotool windowfocus --sync "$window"
    xdotool mousemove --window "$window" 200 200 click 1
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard >"$work/log.txt" 2>/dev/null && grep -qF "$1" "$work/log.txt"
}
waitfor 30 logtext "slipped.kifu:14:129: error: move 101 at M10 (lj)" || fail "could not copy the log"
sed -E 's/^[0-9]{2}:[0-9]{2}:[0-9]{2}: /TIME: /' "$work/log.txt" >"$work/log.norm"
cat >"$work/log.expected" <<EXPECTED
Drop the kifu file here !
$files/notes.txt is not a kifu file
Parsing $files/黒 白.kifu...
TIME: Found 7 moves
Conversion done
$files/黒 白.kifu: error: move 5 stands on no point; the record makes it a pass
$files/黒 白.kifu:7:3: error: move 7 at B3 (bc): the point holds the white stone of move 3, which was never captured; the stack 3/7 plays 7 on it again
$files/黒 白.kifu:7:3: note: no earlier slip would have captured it, so 7 is likely wrong in the stack
Parsing $files/bad.kifu...
TIME: Error: error in kifu file: unknown char x
kifu2sgf: error: $files/bad.kifu:5:3: error in kifu file: unknown char x
Conversion failed
Parsing $files/slipped.kifu...
TIME: Found 216 moves
Conversion done
$files/slipped.kifu:14:129: error: move 101 at M10 (lj): move 101 also stands at S8 (rl), and move 100 stands on no point; the record keeps S8 (rl) and makes 100 a pass
$files/slipped.kifu:14:129: note: this 101 is probably 100, as fewer moves then put their own stones in atari
EXPECTED
diff -u "$work/log.expected" "$work/log.norm" >&2 || fail "the log is not as expected"

# An editor saves the mended game over the last file, from another process:
# once in place, once as a new file renamed over it. Each save is checked
# again, without a drop and without writing the record.
record=$(md5sum <"$files/slipped.sgf")
cat "$mendedkifu" >"$files/slipped.kifu"
waitfor 30 logtext "Check done" || fail "the save in place was not checked again"
cat "$slippedkifu" >"$files/.slipped.kifu.new"
mv "$files/.slipped.kifu.new" "$files/slipped.kifu"
checkedtwice() { logtext "Check done" && [ "$(grep -cxF "Check done" "$work/log.txt")" -eq 2 ]; }
waitfor 30 checkedtwice || fail "the file renamed over the last one was not checked again"
sed -E 's/^[0-9]{2}:[0-9]{2}:[0-9]{2}: /TIME: /' "$work/log.txt" | sed -n '/^Checking /,$p' >"$work/checks.norm"
cat >"$work/checks.expected" <<EXPECTED
Checking $files/slipped.kifu...
TIME: Found 216 moves
Check done
Checking $files/slipped.kifu...
TIME: Found 216 moves
Check done
$(tail -n2 "$work/log.expected")
EXPECTED
diff -u "$work/checks.expected" "$work/checks.norm" >&2 || fail "the checks of the saves are not as expected"
[ "$(md5sum <"$files/slipped.sgf")" = "$record" ] || fail "a check of a save wrote the record"

# F1 opens the About box; Return closes it.
presskey "$window" F1 haswindow "$app" "About Tovaline" || fail "F1 did not open About Tovaline"
about=$(findwindow "$app" "About Tovaline")
presskey "$about" Return windowgone "$app" "$about" || fail "the About box stayed open"

# Ctrl+B opens the board window beside the log, showing the last drop.
presskey "$window" ctrl+b haswindow "$app" "Board - slipped.kifu" || fail "Ctrl+B did not open the board window"
board=$(findwindow "$app" "Board - slipped.kifu")
sleep 1
shot=${TOVALINE_SCREENSHOT:-$work/screenshot.png}
import -window root -crop 1280x720+0+0 "$shot"
# The board's wood, painted near the left of the board window's canvas,
# outside the margin that centres the board.
eval "$(xwininfo -id "$board" | sed -n 's/^ *Absolute upper-left X: *\([0-9]*\)/bx=\1/p; s/^ *Absolute upper-left Y: *\([0-9]*\)/by=\1/p')"
colour=$(convert "$shot" -format "%[pixel:p{$((bx + 60)),$((by + 300))}]" info:)
case "$colour" in
    "srgb(227,191,114)") ;;
    *) fail "no board in the board window's screenshot (found $colour at $((bx + 60)),$((by + 300)))" ;;
esac

# Alt+X ends the program at once, with status 0.
exited() { ! kill -0 "$app" 2>/dev/null; }
presskey "$window" alt+x exited || fail "Alt+X did not end the program"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
if grep -E "CRITICAL|WARNING|assertion" "$work/tovaline.err" >&2; then
    fail "the toolkit complained on standard error"
fi
echo "end_to_end: ok"
