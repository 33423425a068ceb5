#!/bin/bash
# Runs the libFuzzer targets of a fuzz build folder (made by `make fuzz`):
#   tools/fuzz.sh BUILD SECONDS [JOBS] [TARGET...]
# Each target runs SECONDS in all, JOBS targets at a time, at the lowest CPU
# priority. A target that finds a crash is started again for the rest of its
# time (at most 5 restarts), so one finding does not end its run. Per target:
#   BUILD/fuzz-corpus/T    the inputs it found worth keeping (kept between runs)
#   BUILD/fuzz-seeds/T     the starting inputs (remade by make_fuzz_seeds)
#   BUILD/fuzz-findings/   crash-, leak-, timeout- and oom- inputs, named T-...
#   BUILD/fuzz-logs/T.log  libFuzzer's output
# FUZZ_TIMEOUT (seconds, default 10) is how long one input may take before it
# counts as a finding; LSAN_OPTIONS and the like pass through to the targets.
# The last lines printed are one summary line per target.
set -u
if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD SECONDS [JOBS] [TARGET...]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
jobs=${3:-2}
shift $(( $# >= 3 ? 3 : 2 ))
source_dir=$(cd "$(dirname "$0")/.." && pwd)

run_one() {
    local target=$1 log="$build/fuzz-logs/$1.log"
    local corpus="$build/fuzz-corpus/$target" seeds="$build/fuzz-seeds/$target"
    local started=$SECONDS restarts=0 executions=0 status=0
    mkdir -p "$corpus" "$seeds"
    : > "$log"
    while :; do
        local left=$(( seconds - (SECONDS - started) ))
        [ "$left" -ge 5 ] || break
        nice -n 19 "$build/$target" -max_total_time="$left" -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2560 \
            -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$target-" \
            "$corpus" "$seeds" >> "$log" 2>&1
        status=$?
        local done_now
        done_now=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
        # A crashed run prints no final stats: count its executions from the last progress line.
        [ "$status" -eq 0 ] || done_now=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
        executions=$(( executions + ${done_now:-0} ))
        echo "=== run ended with status $status after $(( SECONDS - started )) s" >> "$log"
        [ "$status" -ne 0 ] || break
        restarts=$(( restarts + 1 ))
        [ "$restarts" -le 5 ] || break
    done
    local findings
    findings=$(find "$build/fuzz-findings" -name "$target-*" -newer "$log.start" 2>/dev/null | wc -l)
    printf '%-18s %6d s %12d executions %3d findings %2d restarts\n' \
        "$target" $(( SECONDS - started )) "$executions" "$findings" "$restarts" \
        | tee "$build/fuzz-logs/$target.summary"
}

if [ "${FUZZ_ONE:-}" != "" ]; then
    touch "$build/fuzz-logs/$FUZZ_ONE.log.start"
    run_one "$FUZZ_ONE"
    exit 0
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$build"/*_fuzz; do [ -x "$f" ] && targets+=("$(basename "$f")"); done
fi
mkdir -p "$build/fuzz-logs" "$build/fuzz-findings" "$build/fuzz-seeds/exif_fuzz"
"$build/make_fuzz_seeds" "$build/fuzz-seeds" || exit 1
cp "$source_dir"/fuzz/exif_seeds/* "$build/fuzz-seeds/exif_fuzz/"
printf '%s\n' "${targets[@]}" | FUZZ_ONE= xargs -P "$jobs" -I{} env FUZZ_ONE={} "$0" "$build" "$seconds"
echo "--- summary ($seconds s per target, $jobs at a time)"
for t in "${targets[@]}"; do cat "$build/fuzz-logs/$t.summary"; done
