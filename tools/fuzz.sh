#!/usr/bin/env bash
# Fuzzes the export's byte path with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer: tools/fuzz.sh [SECONDS] (default 60; for a long
# run, tools/fuzz.sh 3600). FUZZ_JOBS (default 4) fuzzing processes run side by
# side. The corpus grows in build-fuzz/corpus across runs; inputs that crash,
# leak or time out are written to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${FUZZ_JOBS:-4}"
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLIMO_SANITIZE=ON -DPELLIMO_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_export make_fuzz_seeds

# Seeds: the fixtures' GIFs and a few from real encoders, made afresh.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds" "$build/corpus" "$build/findings"
"$build/tests/fuzz/make_fuzz_seeds" "$seeds"
convert-im6.q16 -size 12x10 xc:red xc:lime xc:blue -loop 0 -set delay 10 "$seeds/im_solid.gif"
convert-im6.q16 -size 24x16 gradient:yellow-navy \( +clone -rotate 180 \) -loop 0 "$seeds/im_gradient.gif"
convert-im6.q16 -size 20x20 -seed 7 plasma:fractal -colors 16 -interlace GIF "$seeds/im_plasma_interlaced.gif"
convert-im6.q16 -size 8x6 xc:red -page +0+0 \( xc:blue -set page +3+2 \) -loop 0 -set comment vue "$seeds/im_comments.gif"
convert-im6.q16 -size 16x16 xc:none -fill red -draw "circle 8,8 8,3" \
  \( -size 16x16 xc:white -fill blue -draw "rectangle 2,2 9,9" \) -dispose background -loop 0 "$seeds/im_transparent.gif"
if command -v gifsicle >/dev/null; then
  gifsicle -O3 --colors 8 "$seeds/im_gradient.gif" -o "$seeds/gs_optimised.gif"
  gifsicle --crop 2,2+8x6 "$seeds/im_solid.gif" -o "$seeds/gs_cropped.gif"
  gifsicle --interlace --no-loopcount "$seeds/im_transparent.gif" -o "$seeds/gs_interlaced.gif"
  gifsicle --merge "$seeds/im_solid.gif" "$seeds/im_gradient.gif" -o "$seeds/gs_merged.gif"
fi

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
"$build/tests/fuzz/fuzz_export" "$build/corpus" "$seeds" \
  -dict=tests/fuzz/gif.dict -max_len=65536 -rss_limit_mb=2048 -timeout=5 \
  -fork="$jobs" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/findings/"
