#!/bin/bash
# Starts the program under a window manager on an X server of its own and
# fails on anything the toolkit prints: a window manager that reparents the
# window gives it a client area of a pixel or two for a moment, which the
# log's text view, given that size, answered with a screen of GTK
# assertions. The one line that wxWidgets' own menu bar prints then, for
# any frame with a menu, is let pass.
#   start_under_wm.sh TOVALINE
set -euo pipefail
tovaline=$1
fail() { echo "start_under_wm: error: $*" >&2; exit 1; }
for tool in Xvfb openbox xdotool xdpyinfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/deps.sh installs it"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-wm-XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY
export NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory GDK_BACKEND=x11

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.err" &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
export DISPLAY=:$(head -n1 "$work/display")
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# openbox owns the screen once it has selected the root window's
# substructure; its support window says so.
for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

"$tovaline" 2>"$work/tovaline.err" &
app=$!
pids+=("$app")
for _ in $(seq 600); do
    [ -n "$(xdotool search --all --onlyvisible --pid "$app" --name '^Tovaline$' 2>/dev/null)" ] && break
    sleep 0.1
done
[ -n "$(xdotool search --all --onlyvisible --pid "$app" --name '^Tovaline$' 2>/dev/null)" ] ||
    fail "the Tovaline window did not appear"
sleep 1
kill "$app"
wait "$app" 2>/dev/null || true
printed=$(grep -v -e '^$' -e "gtk_distribute_natural_allocation: assertion 'extra_space >= 0' failed" "$work/tovaline.err" || true)
[ -z "$printed" ] || fail "start-up under a window manager printed:
$printed"
echo "start_under_wm: the window started under openbox and printed nothing of its own"
