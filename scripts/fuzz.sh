#!/usr/bin/env bash
# Builds the fuzzers in build-fuzz/ with clang and runs each one for a bounded time, starting
# from a copy of its seeds. Inputs that make a fuzzer fail are kept in build-fuzz/artifacts/.
# Usage: scripts/fuzz.sh [seconds for each fuzzer, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [seconds for each fuzzer]" >&2
    exit 2
fi

cmake --preset fuzz
cmake --build build-fuzz -j"$(nproc)" --target ProfileFileFuzzer JsonEscapeFuzzer RequestFuzzer \
    MemoEditFuzzer

artifacts=build-fuzz/artifacts
mkdir -p "$artifacts"
# The fuzzers add what they find to their corpus: they work on copies, never on the seeds.
corpora=$(mktemp -d)
trap 'rm -rf "$corpora"' EXIT

failed=0
summary=()
run() {
    local fuzzer=$1 seeds=$2
    local corpus=$corpora/$seeds log=build-fuzz/$fuzzer.log
    cp -R "tests/fuzz/seeds/$seeds" "$corpus"
    echo "Running $fuzzer for $seconds s (log: $log)"
    local status=0
    "build-fuzz/tests/fuzz/$fuzzer" "$corpus" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1 ||
        status=$?
    # libFuzzer's "Done N runs in T second(s)" after a clean run; its last status line otherwise.
    local runs
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
    [ -n "$runs" ] || runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" |
        tail -n 1)
    [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -n 1)
    if [ "$status" -eq 0 ]; then
        summary+=("$fuzzer: ${runs:-0} runs in $seconds s, no finding")
    else
        failed=1
        tail -n 60 "$log" >&2
        local input
        input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
        summary+=("$fuzzer: FINDING after about ${runs:-0} runs (exit $status): ${input:-see $log}")
    fi
}

run ProfileFileFuzzer profile
run JsonEscapeFuzzer escape
run RequestFuzzer request
run MemoEditFuzzer memo

printf '%s\n' "${summary[@]}"
exit "$failed"
