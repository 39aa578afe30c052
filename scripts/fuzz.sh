#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each in turn
# from its seeds, with its dictionary, for SECONDS (20 unless given).
#
#   scripts/fuzz.sh [-DOPTION...] [SECONDS] [TARGET...]
#
# Arguments that begin with -D are CMake options; TARGETs name some of the targets
# (viewer_fuzz, key_decoder_fuzz, source_reader_fuzz, extract_fuzz, round_trip_fuzz,
# frame_composer_fuzz), all
# of them without. What a run finds is kept in build-fuzz/corpus/TARGET and grows from run
# to run; an input that fails a check or crashes is written to build-fuzz/findings/TARGET/
# and the script ends with status 1 after the other targets have run. To replay one:
# build-fuzz/fuzz/TARGET build-fuzz/findings/TARGET/crash-...
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
all_targets=(viewer_fuzz key_decoder_fuzz source_reader_fuzz extract_fuzz round_trip_fuzz
  frame_composer_fuzz)

options=()
seconds=20
targets=()
for argument in "$@"; do
  case "$argument" in
    -D*) options+=("$argument") ;;
    *[!0-9]*) targets+=("$argument") ;;
    *) seconds="$argument" ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

"$root/scripts/install-deps.sh" fuzz
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DNOLVEX_FUZZ=ON -DBUILD_TESTING=OFF \
  "${options[@]}" >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"

# The longest inputs worth trying: a whole document block and a key script (longer at once,
# since the block alone is as long as the seeds), a program file or a web page, a source.
target_options() {
  case "$1" in
    viewer_fuzz) echo -max_len=30400 -len_control=0 ;;
    extract_fuzz) echo -max_len=48000 ;;  # a web page holds the block as base64, a third longer
    *) echo -max_len=16384 ;;
  esac
}

failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/logs/$target.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  echo "fuzzing $target for $seconds s"
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      $(target_options "$target") -dict="$root/fuzz/$target.dict" \
      -artifact_prefix="$findings/" -print_final_stats=1 \
      "$corpus" "$root/fuzz/${target}_seeds" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/  /"
  else
    echo "$target found a fault; its log is $log" >&2
    grep -E -A12 '^==[0-9]+==ERROR|runtime error|^(key decoder|source reader|extract|round trip|viewer|frame composer):' "$log" \
      | head -40 >&2 || true
    grep -E '^artifact_prefix|Test unit written to' "$log" >&2 || true
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that found faults: ${failed[*]}" >&2
  exit 1
fi
