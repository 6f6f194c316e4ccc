#!/bin/bash
# Runs a fuzz target for a bounded time: run.sh FUZZER SECONDS WORKDIR [libFuzzer flags...]
# New inputs go to WORKDIR/corpus; the test fixtures, the kept findings in
# fuzz/regressions and the corpus of earlier long runs in fuzz/corpus are
# read as seeds and replayed first. Fails on any crash,
# sanitizer report, leak, broken invariant, input over the target's own
# limit of CPU time (checked by the target itself) or input over 20 s of wall time (libFuzzer -timeout,
# a hang: the limits on CPU time are the target's own).
set -euo pipefail
fuzzer=$1
seconds=$2
work=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work/corpus" "$work/artifacts"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=32768 \
  -dict="$here/kifu.dict" -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$@" \
  "$work/corpus" "$here/regressions" "$here/corpus" "$here/../tests/data" || status=$?
if [ "$status" -ne 0 ]; then
  echo "$(basename "$fuzzer") failed (status $status); the input is in $work/artifacts/" >&2
  echo "replay it with: $fuzzer $work/artifacts/<file>" >&2
fi
exit "$status"
