#!/bin/bash
# Interrupts kifu2sgf at random moments while it replaces a record of some
# 600 KB, with SIGINT, SIGTERM and SIGKILL in turn, and checks the folder
# after each run: it must hold the kifu file and the old or the new record,
# whole, and nothing else. Only a SIGKILL in the microseconds between the
# naming of the finished file and its rename may leave it; those runs are
# counted apart. Prints how many runs ended each way.
#   kill_loop.sh KIFU2SGF [RUNS]
set -euo pipefail
kifu2sgf=$1 runs=${2:-60}
fail() { echo "kill_loop: error: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT

# 100000 moves on one point make a record of 600 KB.
{
    printf 'B\nW\nC\n1\n1'
    seq -s / 2 100000
} >"$work/game.kifu"
printf '(;FF[4]GM[1]SZ[1]PB[the old record]\n)' >"$work/old.sgf"
"$kifu2sgf" -o "$work/new.sgf" "$work/game.kifu" || fail "the game does not convert"
mkdir "$work/folder"
cp "$work/game.kifu" "$work/folder/game.kifu"

# A conversion's length, to spread the signals over it.
start=$(date +%s%N)
"$kifu2sgf" -o "$work/timing.sgf" "$work/game.kifu"
length_us=$(( ($(date +%s%N) - start) / 1000 ))
rm -f "$work/timing.sgf"

signals=(INT TERM KILL)
old=0 new=0 left=0 killed=0
for ((run = 0; run < runs; ++run)); do
    cp "$work/old.sgf" "$work/folder/game.sgf"
    signal=${signals[run % 3]}
    "$kifu2sgf" "$work/folder/game.kifu" &
    pid=$!
    delay_us=$(( RANDOM * 32768 + RANDOM ))
    delay_us=$(( delay_us % (length_us + 1) ))
    sleep "$(printf '0.%06d' "$delay_us")"
    kill "-$signal" "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    names=$(cd "$work/folder" && ls -A | tr '\n' ' ')
    if [ "$names" != "game.kifu game.sgf " ]; then
        if [ "$signal" = KILL ]; then killed=$((killed + 1)); else left=$((left + 1)); fi
        echo "kill_loop: run $run, SIG$signal after ${delay_us} us, left: $names" >&2
        find "$work/folder" -name '.tovaline-*' -delete
    fi
    if cmp -s "$work/folder/game.sgf" "$work/old.sgf"; then
        old=$((old + 1))
    elif cmp -s "$work/folder/game.sgf" "$work/new.sgf"; then
        new=$((new + 1))
    else
        fail "run $run, SIG$signal after ${delay_us} us: the record is neither the old one nor the new one"
    fi
done
echo "kill_loop: $runs runs of ${length_us} us each: $old kept the old record, $new have the new one;" \
    "SIGINT or SIGTERM left another file $left times, SIGKILL $killed times"
[ "$left" -eq 0 ] || fail "$left runs left a file beside the record"
