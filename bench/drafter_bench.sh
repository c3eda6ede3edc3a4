#!/bin/bash
# The editor's three whole-process timings (run by hand, outside CI):
#
#   bench/drafter_bench.sh [BUILD-FOLDER] [RUNS]
#
# BUILD-FOLDER is a Release build with the benchmarks (default: build-rel), RUNS the counted runs
# of each timing (default 10). The programs run in a copy of the build's program folder made
# here, on Qt's offscreen platform; with BENCH_DISPLAY=:N they run on that X display instead
# (for example an Xvfb server). Timed:
#   1. start without a drawing until the main window is first exposed and painted (the debug
#      trace line "main window shown"), then with a generated drawing of 30 pages;
#   2. `Tebrix_Drafter --print-to x.pdf DRW/sample.drw`, a one-page PDF, to the program's end;
#   3. the part selection dialog in a started editor: construction until it is exposed, the
#      first opening and the later ones (in-process figures of selpart_bench).
set -euo pipefail

build=$(realpath "${1:-build-rel}")
runs=${2:-10}
bench=$build/benchbin
for program in process_bench selpart_bench view_bench; do
    if [ ! -x "$bench/$program" ]; then
        echo "drafter_bench: $bench/$program is missing: build the benchmarks first" >&2
        exit 2
    fi
done

work=$(mktemp -d /tmp/drafter_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
folder=$work/bin
cp -a "$build/bin" "$folder"
rm -f "$folder"/*.INI "$folder"/*.tmpf "$folder"/libdone.lib "$folder"/allpattern.vec

if [ -n "${BENCH_DISPLAY:-}" ]; then
    export DISPLAY=$BENCH_DISPLAY
    unset QT_QPA_PLATFORM
    echo "platform: X display $DISPLAY"
else
    export QT_QPA_PLATFORM=offscreen
    echo "platform: offscreen"
fi
echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "making the 30-page drawing"
"$bench/view_bench" -pages 30 -runs 1 -o "$work/pages30.drw" | head -1

# The first start writes the library list and its marker; it is the warm-up of the first timing.
echo
echo "== window shown, no drawing"
TEBRIX_TRACE=1 "$bench/process_bench" -runs "$runs" -warmup 2 -until "main window shown" -- \
    "$folder/Tebrix_Drafter" | tail -2

echo
echo "== window shown, 30-page drawing"
TEBRIX_TRACE=1 "$bench/process_bench" -runs "$runs" -until "main window shown" -- \
    "$folder/Tebrix_Drafter" "$work/pages30.drw" | tail -2

echo
echo "== one-page PDF (--print-to)"
"$bench/process_bench" -runs "$runs" -- \
    "$folder/Tebrix_Drafter" --print-to "$work/page.pdf" "$folder/DRW/sample.drw" | tail -2

echo
echo "== part selection dialog"
"$bench/selpart_bench" -folder "$folder" -runs "$runs" 2>/dev/null
