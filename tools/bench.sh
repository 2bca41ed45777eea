#!/usr/bin/env bash
# Runs Pellimo's benchmarks and prints their tables.
#
#   tools/bench.sh [--runs N] [--workdir DIR] [--diskdir DIR] [--inputs DIR] [--skip-export]
#
# Builds in Release (build-release/), draws the input GIFs, then measures:
# the export against the giflib floor, ImageMagick and ffmpeg, pair by pair;
# the export into a folder on disk against the same export in memory; its
# linearity and peak memory; the micro-benchmarks; the idle preview's
# processor share; and the start-up against a bare Qt window under Xvfb.
# Ends with the targets and whether this run meets each.
#   --runs N       runs of each contender per input (default 5)
#   --workdir DIR  where inputs and outputs go (default: a new folder in $TMPDIR or /tmp)
#   --diskdir DIR  a folder on disk for the disk against memory export (default: $TMPDIR or /tmp)
#   --inputs DIR   reuse (or fill) this folder of inputs
#   --skip-export  only the micro-benchmarks, the preview and the start-up
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${PELLIMO_BENCH_BUILD:-$repo/build-release}
runs=5
workdir=
diskdir=
inputs=
skip_export=0
while (($#)); do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --workdir) workdir=$2; shift 2 ;;
    --diskdir) diskdir=$2; shift 2 ;;
    --inputs) inputs=$2; shift 2 ;;
    --skip-export) skip_export=1; shift ;;
    *) sed -n '2,17p' "$0" >&2; exit 2 ;;
  esac
done

if [[ $(id -u) == 0 ]]; then bash "$repo/tools/install-deps.sh" --bench; fi
mkdir -p "$build"
# At most 8 jobs: the machine may be shared.
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
if ! { cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release && cmake --build "$build" -j "$jobs"; } >"$build/bench-build.log" 2>&1; then
  tail -40 "$build/bench-build.log" >&2
  exit 1
fi
bin=$build/bench

work=$(mktemp -d "${workdir:-${TMPDIR:-/tmp}}/pellimo-bench.XXXXXX")
diskwork=$(mktemp -d "${diskdir:-${TMPDIR:-/tmp}}/pellimo-bench-disk.XXXXXX")
memwork=
[[ -d /dev/shm ]] && memwork=$(mktemp -d /dev/shm/pellimo-bench-memory.XXXXXX)
xvfb_pid=
runtime_made=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  [[ -n $runtime_made ]] && rm -rf "$runtime_made"
  rm -rf "$work" "$diskwork" ${memwork:+"$memwork"}
}
trap cleanup EXIT
inputs=${inputs:-$work/inputs}

# A desktop session gives each user a memory-backed $XDG_RUNTIME_DIR, where
# Pellimo puts its scratch files; stand in for it when there is none.
if [[ -z ${XDG_RUNTIME_DIR:-} && -d /dev/shm ]]; then
  runtime_made=$(mktemp -d /dev/shm/pellimo-runtime.XXXXXX)
  export XDG_RUNTIME_DIR=$runtime_made
fi

# The program remembers its source folder in the user's settings: the
# benchmarks keep theirs in the work folder.
export XDG_CONFIG_HOME=$work/config

# ImageMagick's packaged policy caps pictures at 16K pixels wide: the strips are wider.
mkdir -p "$work/magick"
cat >"$work/magick/policy.xml" <<'EOF'
<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="8GiB"/>
  <policy domain="resource" name="width" value="1MP"/>
  <policy domain="resource" name="height" value="1MP"/>
  <policy domain="resource" name="area" value="4GP"/>
  <policy domain="resource" name="disk" value="16GiB"/>
</policymap>
EOF
export MAGICK_CONFIGURE_PATH=$work/magick

echo "== Inputs ($inputs)"
start=$EPOCHREALTIME
bash "$repo/bench/make_inputs.sh" "$inputs" 2> >(grep -v -e 'too many colors' -e 'try .--colors' >&2)
[[ -s $inputs/one.gif ]] || gifsicle "$inputs/b.gif" '#0' -o "$inputs/one.gif"
printf 'drawn or found in %.1f s; work folder %s; scratch folder under %s\n' \
  "$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')" "$work" "${XDG_RUNTIME_DIR:-/tmp}"

background=336699
samples=$work/samples
: >"$samples"

# measure LABEL COMMAND...: runs COMMAND and records "LABEL wall_ms max_rss_kB cpu_s".
measure() {
  local label=$1 start end
  shift
  start=$EPOCHREALTIME
  if ! /usr/bin/time -f '%M %U %S' -o "$work/time" "$@" >/dev/null 2>"$work/stderr"; then
    echo "failed: $*" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  awk -v label="$label" -v a="$start" -v b="$end" 'END { printf "%s %.1f %d %.3f\n", label, (b - a) * 1000, $1, $2 + $3 }' \
    "$work/time" >>"$samples"
}

# median LABEL [FIELD]: the median of a field (2: wall ms, 3: max RSS kB, 4: CPU s) over LABEL's samples.
median() {
  awk -v label="$1" -v field="${2:-2}" '$1 == label { print $field }' "$samples" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# pair_ratio A B: the median over rounds of A's time over B's time in the same round.
pair_ratio() {
  paste <(awk -v l="$1" '$1 == l { print $2 }' "$samples") <(awk -v l="$2" '$1 == l { print $2 }' "$samples") |
    awk '{ print $1 / $2 }' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Frame count and largest frame of a GIF.
gif_shape() { gifsicle --info "$1" | awk '/^  \+ image #/ { n++; split($4, s, "x"); if (s[1] > w) w = s[1]; if (s[2] > h) h = s[2] } END { print n, w, h }'; }

magick_command() {  # GIF OUT WIDTH HEIGHT
  echo convert-im6.q16 "$1" -background "#$background" \
    \( -clone 0--1 +repage -alpha remove -alpha off -type TrueColor -write "BMP3:$2/frame%03d.bmp" -delete 0--1 \) \
    -size "$3x$4" "xc:#$background" -insert 0 null: -insert 1 -layers composite +append -type TrueColor "BMP3:$2/strip.bmp"
}
ffmpeg_filter() {  # FRAMES
  echo "[0:v]split[a][b];[a]drawbox=c=0x$background@1:t=fill[bg];[bg][b]overlay=format=auto,format=bgr24,split[f][s];[s]tile=$1x1[t]"
}

run_export_round() {  # NAME
  local name=$1 gif=$inputs/$1.gif out=$work/out
  read -r frames width height < <(gif_shape "$gif")
  rm -rf "$out" && mkdir "$out"
  measure "pellimo:$name" "$bin/pellimo-export" "$gif" "$out" --background "$background"
  rm -rf "$out" && mkdir "$out"
  measure "floor:$name" "$bin/gif-floor" "$gif" "$out" "$work/sizes-$name"
  rm -rf "$out" && mkdir "$out"
  measure "magick:$name" convert-im6.q16 "$gif" -background "#$background" \
    \( -clone 0--1 +repage -alpha remove -alpha off -type TrueColor -write "BMP3:$out/frame%03d.bmp" -delete 0--1 \) \
    -size "${width}x$height" "xc:#$background" -insert 0 null: -insert 1 -layers composite +append -type TrueColor "BMP3:$out/strip.bmp"
  rm -rf "$out" && mkdir "$out"
  measure "ffmpeg:$name" ffmpeg -nostdin -v error -i "$gif" -filter_complex "$(ffmpeg_filter "$frames")" \
    -map '[f]' -fps_mode passthrough -start_number 0 "$out/frame%03d.bmp" -map '[t]' -frames:v 1 "$out/strip.bmp"
  rm -rf "$out" && mkdir "$out"
  measure "nosync:$name" env LD_PRELOAD="$nosync" "$bin/pellimo-export" "$gif" "$out" --background "$background"
  rm -rf "$out"
}

# best_other_ratio NAME: per round, the faster of ImageMagick and ffmpeg over pellimo-export; the median.
best_other_ratio() {
  paste <(awk -v l="magick:$1" '$1 == l { print $2 }' "$samples") \
    <(awk -v l="ffmpeg:$1" '$1 == l { print $2 }' "$samples") \
    <(awk -v l="pellimo:$1" '$1 == l { print $2 }' "$samples") |
    awk '{ print ($1 < $2 ? $1 : $2) / $3 }' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# target WHAT VALUE OP LIMIT: records a target and whether this run meets it.
targets=()
target() {
  local verdict
  verdict=$(awk -v v="$2" -v op="$3" -v l="$4" 'BEGIN {
    ok = (v == "nan") ? 0 : (op == "<=") ? v <= l : (op == ">=") ? v >= l : (op == "<") ? v < l : v > l
    print ok ? "met" : "NOT met" }')
  targets+=("$(printf '%-64s %8s  (target %s %s)  %s' "$1" "$2" "$3" "$4" "$verdict")")
}

if ((!skip_export)); then
  names=(a b c d)
  nosync=$bin/libpellimo-bench-nosync.so
  echo
  echo "== Export: $runs rounds of pellimo-export, the floor, ImageMagick, ffmpeg and pellimo-export"
  echo "   without disk syncs, one after the other on each input; outputs in $work"
  for name in "${names[@]}"; do
    # One export first: it warms the caches and gives the floor its file sizes.
    out=$work/out
    rm -rf "$out" && mkdir "$out"
    folder=$("$bin/pellimo-export" "$inputs/$name.gif" "$out" --background "$background" 2>/dev/null)
    find "$folder" -type f -printf '%s\n' >"$work/sizes-$name"
    composite=$(find "$folder" -name '*vues).bmp')
    # The composite canvas holds 4 bytes a pixel; its size is in the bitmap's header.
    read -r cw ch < <(od -An -t d4 -j 18 -N 8 "$composite")
    echo "$name $(stat -c %s "$inputs/$name.gif") $((cw * ch * 4)) $(wc -l <"$work/sizes-$name") $(du -sb "$folder" | cut -f1)" >>"$work/shapes"
    rm -rf "$out"
    for ((round = 1; round <= runs; ++round)); do run_export_round "$name"; done
  done

  echo
  echo "Time (median ms over $runs rounds; ratios: median over rounds of the ratio within the round)"
  printf '%-5s %6s | %9s %9s %9s %9s %9s | %7s %7s | %7s %7s %8s\n' input frames \
    pellimo no-sync floor magick ffmpeg pel/flr nos/flr mgk/pel ffm/pel best/pel
  printf '%-5s %6s | %9s %9s %9s %9s %9s | %7s %7s | %7s %7s %8s\n' "" "" "" "" "" "" "" "<=1.3" "" "" "" ">=2"
  while read -r name _; do
    read -r frames _ _ < <(gif_shape "$inputs/$name.gif")
    printf '%-5s %6d | %9.1f %9.1f %9.1f %9.1f %9.1f | %7.2f %7.2f | %7.2f %7.2f %8.2f\n' "$name" "$frames" \
      "$(median "pellimo:$name")" "$(median "nosync:$name")" "$(median "floor:$name")" \
      "$(median "magick:$name")" "$(median "ffmpeg:$name")" \
      "$(pair_ratio "pellimo:$name" "floor:$name")" "$(pair_ratio "nosync:$name" "floor:$name")" \
      "$(pair_ratio "magick:$name" "pellimo:$name")" "$(pair_ratio "ffmpeg:$name" "pellimo:$name")" \
      "$(best_other_ratio "$name")"
    limit=1.3
    [[ $name == c ]] && limit=2
    target "export of $name.gif: pellimo / floor" "$(printf '%.2f' "$(pair_ratio "pellimo:$name" "floor:$name")")" "<=" "$limit"
    target "export of $name.gif: best of ImageMagick, ffmpeg / pellimo" "$(printf '%.2f' "$(best_other_ratio "$name")")" ">=" 2
  done <"$work/shapes"
  echo
  echo "Processor time (median s, user + system; the floor uses one thread, pellimo-export, ImageMagick and ffmpeg several)"
  for name in "${names[@]}"; do
    printf '  %s: pellimo %s, no-sync %s, floor %s, magick %s, ffmpeg %s\n' "$name" "$(median "pellimo:$name" 4)" \
      "$(median "nosync:$name" 4)" "$(median "floor:$name" 4)" "$(median "magick:$name" 4)" "$(median "ffmpeg:$name" 4)"
  done
  echo
  echo "Peak memory (median max RSS, MiB; bound = GIF size + composite canvas at 4 bytes a pixel + 64 MiB)"
  printf '%-5s | %8s %8s %8s | %8s %8s %8s %8s | %s\n' input GIF canvas bound pellimo floor magick ffmpeg "pellimo <= bound"
  while read -r name filebytes canvasbytes _; do
    bound=$((filebytes + canvasbytes + (64 << 20)))
    rss=$(median "pellimo:$name" 3)
    printf '%-5s | %8.1f %8.1f %8.1f | %8s %8s %8s %8s | %s\n' "$name" \
      "$(awk -v b="$filebytes" 'BEGIN { print b / 1048576 }')" "$(awk -v b="$canvasbytes" 'BEGIN { print b / 1048576 }')" \
      "$(awk -v b="$bound" 'BEGIN { print b / 1048576 }')" "$(mib "$rss")" "$(mib "$(median "floor:$name" 3)")" \
      "$(mib "$(median "magick:$name" 3)")" "$(mib "$(median "ffmpeg:$name" 3)")" \
      "$(awk -v r="$rss" -v b="$bound" 'BEGIN { print (r * 1024 <= b) ? "yes" : "no" }')"
    target "export of $name.gif: peak memory, MiB" "$(mib "$rss")" "<=" "$(awk -v b="$bound" 'BEGIN { printf "%.1f", b / 1048576 }')"
  done <"$work/shapes"

  echo
  echo "Commands (GIF, OUT: the input and an empty output folder; W x H its largest frame, N its frame count):"
  echo "  $bin/pellimo-export GIF OUT --background $background"
  echo "  $bin/gif-floor GIF OUT SIZES    # SIZES: the byte counts of the files pellimo-export wrote"
  echo "  env LD_PRELOAD=$bin/libpellimo-bench-nosync.so $bin/pellimo-export GIF OUT --background $background    # no-sync"
  echo "  $(magick_command GIF OUT W H)"
  echo "  ffmpeg -nostdin -v error -i GIF -filter_complex '$(ffmpeg_filter N)' -map '[f]' -fps_mode passthrough -start_number 0 OUT/frame%03d.bmp -map '[t]' -frames:v 1 OUT/strip.bmp"
  echo "  (ffmpeg writes every frame at the full screen size, drawn over the frames before it.)"

  echo
  disktype=$(stat -f -c %T "$diskwork")
  echo "== Disk against memory: $runs rounds of pellimo-export into $diskwork ($disktype)"
  echo "   and into ${memwork:-(no /dev/shm)}, in turn, on each input"
  if [[ $disktype == tmpfs || $disktype == ramfs || -z $memwork ]]; then
    echo "no folder on disk to compare with (give one with --diskdir)"
  else
    for name in "${names[@]}"; do
      for ((round = 1; round <= runs; ++round)); do
        for place in disk memory; do
          folder=$diskwork/out
          [[ $place == memory ]] && folder=$memwork/out
          rm -rf "$folder" && mkdir "$folder"
          measure "$place:$name" "$bin/pellimo-export" "$inputs/$name.gif" "$folder" --background "$background"
        done
      done
      rm -rf "$diskwork/out" "$memwork/out"
    done
    printf '%-5s | %9s %9s | %9s\n' input disk memory disk/mem
    printf '%-5s | %9s %9s | %9s\n' "" "" "" "<=1.3"
    for name in "${names[@]}"; do
      ratio=$(pair_ratio "disk:$name" "memory:$name")
      printf '%-5s | %9.1f %9.1f | %9.2f\n' "$name" "$(median "disk:$name")" "$(median "memory:$name")" "$ratio"
      target "export of $name.gif: on disk / in memory" "$(printf '%.2f' "$ratio")" "<=" 1.3
    done
  fi

  echo
  echo "== Linearity: per-frame export time of b.gif (1000 frames) and b100.gif (its first 100)"
  for ((round = 1; round <= runs; ++round)); do
    for name in b100 b one; do
      rm -rf "$work/out" && mkdir "$work/out"
      measure "linear:$name" "$bin/pellimo-export" "$inputs/$name.gif" "$work/out" --background "$background"
    done
  done
  rm -rf "$work/out"
  awk -v big="$(median linear:b)" -v small="$(median linear:b100)" -v one="$(median linear:one)" 'BEGIN {
    printf "b: %.1f ms, %.3f ms a frame; b100: %.1f ms, %.3f ms a frame; ratio %.2f (<= 1.2)\n",
      big, big / 1000, small, small / 100, (big / 1000) / (small / 100)
    printf "less the cost of exporting a one-frame GIF (%.1f ms): %.3f and %.3f ms a frame, ratio %.2f\n",
      one, (big - one) / 999, (small - one) / 99, ((big - one) / 999) / ((small - one) / 99)
  }'
fi

echo
echo "== Micro-benchmarks (medians of 5 repetitions)"
if [[ -x $bin/micro-bench ]]; then
  PELLIMO_BENCH_GIF=$inputs/b.gif "$bin/micro-bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/micro.csv" --benchmark_out_format=csv 2>/dev/null | grep -E '^(Benchmark|-|.*_median)'
  awk -F, '
    $1 ~ /_median"$/ { gsub(/"/, "", $1); name = $1; sub(/_median$/, "", name); time[name] = $3; unit[name] = $5; bps[name] = $6 }
    END {
      printf "marker search: %.2f GB/s, memchr floor %.2f GB/s: %.0f %% (>= 50 %%); memmem %.2f GB/s\n",
        bps["MarkerSearch"] / 1e9, bps["MemchrFloor"] / 1e9, 100 * bps["MarkerSearch"] / bps["MemchrFloor"], bps["MemmemSearch"] / 1e9
      printf "preview step showing frame 0, 500, 999 of b.gif: %.1f, %.1f, %.1f %s (the last: < 50 ms)\n",
        time["PreviewStep/first"], time["PreviewStep/middle"], time["PreviewStep/last"], unit["PreviewStep/last"]
      if ("SkinRegionScan" in time) printf "region scan of the skin: %.1f %s\n", time["SkinRegionScan"], unit["SkinRegionScan"]
    }' "$work/micro.csv"
else
  echo "micro-bench was not built (Google Benchmark, libbenchmark-dev, is missing)"
fi

echo
echo "== Under Xvfb: idle preview and start-up"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$work/display")
unset QT_QPA_PLATFORM
# preview_share GIF SECONDS|cycle: the preview's processor share while it runs on GIF.
preview_share() {
  local cpu wall share frames
  read -r cpu wall share < <("$bin/preview-cpu" "$inputs/$1.gif" "$2" 2>/dev/null)
  read -r frames _ _ < <(gif_shape "$inputs/$1.gif")
  awk -v n="$1" -v f="$frames" -v c="$cpu" -v w="$wall" -v s="$share" -v how="$2" 'BEGIN {
    printf "preview of %s.gif (%d frames), %s: %.1f s, %.3f s of processor, %.1f %% of one core\n",
      n, f, how == "cycle" ? "one whole cycle" : "first " how " s", w, c, 100 * s }'
  if [[ $1 == a || $1 == b ]]; then
    target "idle preview of $1.gif ($frames frames), $([[ $2 == cycle ]] && echo "a whole cycle" || echo "first $2 s"), % of a core" \
      "$(awk -v s="$share" 'BEGIN { printf "%.1f", 100 * s }')" "<" 5
  fi
}
preview_share small 3
preview_share small cycle
preview_share a 3
preview_share a cycle
preview_share b 3
echo "(target for the idle preview of the 200- and 1000-frame inputs: < 5 %)"

for ((round = 1; round <= 2 * runs; ++round)); do
  for program in pellimo-first-paint minimal-window; do
    echo "start:$program $("$bin/startup-timer" "$bin/$program" 2>/dev/null)" >>"$samples"
  done
done
p=$(median start:pellimo-first-paint) m=$(median start:minimal-window)
awk -v p="$p" -v m="$m" -v n=$((2 * runs)) 'BEGIN {
  printf "start-up to first paint (median of %d): Pellimo %.1f ms, bare Qt window %.1f ms, ratio %.2f (<= 1.5)\n", n, p, m, p / m }'

echo
echo "== Targets (this run, its exports into $(stat -f -c %T "$work"); load average at its end: $(cut -d' ' -f1-3 /proc/loadavg))"
for line in "${targets[@]}"; do echo "$line"; done
