#!/bin/bash
# Benchmarks ostravel-wrap file to file against GNU fold and against dd (a plain read and
# write of the same bytes: the floor for any program that looks at every byte), and reports
# the peak memory of every mode on a prose corpus and on a file without any line break.
#
#   bench/run.sh [BUILD_DIR] [WORK_DIR]
#
# BUILD_DIR defaults to build-bench (configured and built here, Release); WORK_DIR to a
# folder in /dev/shm, so that the figures measure the programs rather than the disk. Runs
# alternate between the two commands compared, and medians are quoted.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-bench}
work=${2:-/dev/shm/ostravel-bench}
runs=${RUNS:-7}

command -v /usr/bin/time >/dev/null || { echo "needs GNU time: apt-get install time" >&2; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTRAVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target ostravel-wrap ostravel-bench-corpus ostravel-bench-engine \
    ostravel-bench-batch ostravel-bench-window ostravel-bench-addall >/dev/null
wrap=$build/src/cli/ostravel-wrap

mkdir -p "$work/out"
cd "$work"
[ -s prose.txt ] || "$build/bench/ostravel-bench-corpus" prose 200 prose.txt
[ -s solid.txt ] || "$build/bench/ostravel-bench-corpus" solid 256 solid.txt

# Runs a command once; prints "seconds peak_kib".
measure() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/time.out" "$@" >/dev/null
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 ))e-6 $(cat "$work/time.out")"
}

median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# compare LABEL -- A... -- B...: alternates A and B, prints medians, ratio and A's peak.
compare() {
    local label=$1; shift; shift
    local a=() b=()
    while [ "$1" != "--" ]; do a+=("$1"); shift; done; shift
    b=("$@")
    local ta=() tb=() pa=()
    for ((i = 0; i < runs; i++)); do
        read -r t p < <(measure "${a[@]}"); ta+=("$t"); pa+=("$p")
        read -r t p < <(measure "${b[@]}"); tb+=("$t")
    done
    local ma mb mp
    ma=$(printf '%s\n' "${ta[@]}" | median)
    mb=$(printf '%s\n' "${tb[@]}" | median)
    mp=$(printf '%s\n' "${pa[@]}" | sort -n | tail -1)
    awk -v l="$label" -v a="$ma" -v b="$mb" -v p="$mp" \
        'BEGIN { printf "%-44s %7.3f s  %7.3f s  %5.2f x  %6.1f MiB\n", l, a, b, a / b, p / 1024 }'
}

printf '%-44s %9s  %9s  %7s  %10s\n' "ostravel-wrap vs yardstick" "ours" "theirs" "ratio" "our peak"
compare "chars n=80 vs fold -b -w 80" -- "$wrap" --mode chars -n 80 --output out prose.txt \
    -- sh -c 'exec fold -b -w 80 prose.txt > out/fold.txt'
compare "whole-words n=80 vs fold -s -w 80" -- "$wrap" --mode whole-words -n 80 --output out prose.txt \
    -- sh -c 'exec fold -s -w 80 prose.txt > out/fold.txt'
for mode in chars words whole-words; do
    n=80; [ "$mode" = words ] && n=12
    compare "$mode n=$n vs dd bs=1M" -- "$wrap" --mode $mode -n $n --output out prose.txt \
        -- dd if=prose.txt of=out/dd.txt bs=1M status=none
done
for mode in chars words whole-words; do
    compare "no line break: $mode n=80 vs dd bs=1M" -- "$wrap" --mode $mode -n 80 --output out solid.txt \
        -- dd if=solid.txt of=out/dd.txt bs=1M status=none
done

# Inputs that once made a mode crawl, each against the characters mode on plain ASCII words
# of the same size (one long line as well): every mode should stay within 1.5 times that.
for kind in ascii-line cyrillic-line accented-line nul invalid lone-cr; do
    [ -s $kind.txt ] || "$build/bench/ostravel-bench-corpus" $kind 64 $kind.txt
done
for kind in cyrillic-line accented-line nul invalid lone-cr; do
    for mode in chars words whole-words; do
        for n in 5 80; do
            compare "$kind: $mode n=$n vs chars on ASCII" \
                -- "$wrap" --mode $mode -n $n --output out $kind.txt \
                -- "$wrap" --mode chars -n $n --output out ascii-line.txt
        done
    done
done

# The Start Wrapping command (with a stand-in window that yields to a real event loop)
# against ostravel-wrap doing the same work: 10,000 small files, then the 200 MiB file.
if [ ! -e small/f09999.txt ]; then
    mkdir -p small
    head -c 20000000 prose.txt > small.src
    split -a 5 -d -n l/10000 --additional-suffix=.txt small.src small/f
    rm small.src
fi
mkdir -p out-small
compare "command: 10,000 small files vs ostravel-wrap" \
    -- sh -c "exec $build/bench/ostravel-bench-batch whole-words 80 out-small small/*.txt" \
    -- sh -c "exec $wrap --mode whole-words -n 80 --output out-small small/*.txt"
compare "ostravel-wrap: 10,000 small files, --jobs 2 vs --jobs 1" \
    -- sh -c "exec $wrap --mode whole-words -n 80 --jobs 2 --output out-small small/*.txt" \
    -- sh -c "exec $wrap --mode whole-words -n 80 --jobs 1 --output out-small small/*.txt"
compare "command: 200 MiB file vs ostravel-wrap" \
    -- "$build/bench/ostravel-bench-batch" whole-words 80 out prose.txt \
    -- "$wrap" --mode whole-words -n 80 --output out prose.txt

echo
echo "Start Wrapping through the real window (offscreen), 200 MiB file; ostravel-wrap alone:"
for ((i = 0; i < runs; i++)); do
    QT_QPA_PLATFORM=offscreen "$build/bench/ostravel-bench-window" whole-words 80 out prose.txt 2>/dev/null
done
compare "ostravel-wrap, 200 MiB file (for the run above)" \
    -- "$wrap" --mode whole-words -n 80 --output out prose.txt \
    -- "$wrap" --mode whole-words -n 80 --output out prose.txt

echo
echo "Adding a tree of 100,000 files in 1,000 folders to the window's list, against find:"
if [ ! -d tree ]; then
    for t in $(seq -w 0 9); do
        for s in $(seq -w 0 99); do
            mkdir -p tree/t$t/s$s
            (cd tree/t$t/s$s && touch $(seq -f 'file%03g.txt' 0 99))
        done
    done
fi
for ((i = 0; i < runs; i++)); do
    QT_QPA_PLATFORM=offscreen "$build/bench/ostravel-bench-addall" addall tree 2>/dev/null
    QT_QPA_PLATFORM=offscreen "$build/bench/ostravel-bench-addall" drop tree 2>/dev/null
done
compare "find tree -type f (twice, for the ratio)" \
    -- sh -c 'exec find tree -type f > /dev/null' -- sh -c 'exec find tree -type f > /dev/null'

echo
echo "The engine alone, in memory (no reading or writing), on each instruction set it has:"
for target in plain sse2 avx2; do
    for mode in chars words whole-words; do
        "$build/bench/ostravel-bench-engine" $mode 80 prose.txt $target || true
    done
done
