#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 60), four at a time, each on a corpus seeded from the game's
# own files and from inputs that nest deeper than any reader allows, with inputs of up to 64 KiB. Build first:
#   cmake --preset fuzz && cmake --build --preset fuzz
# Corpora, logs and crash files go to $AIRTIME_FUZZ_DIR (default /tmp/airtime-fuzz). Prints the inputs each
# target ran; exits 1 if any target found a crash.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz/tests
work=${AIRTIME_FUZZ_DIR:-/tmp/airtime-fuzz}
mkdir -p "$work"
# A runaway write must not fill the disk (blocks of 1 KiB in bash). Memory is held by libFuzzer's own limits:
# the address sanitizer needs more address space than any ulimit -v that would help.
ulimit -f 1000000

declare -A seeds=(
  [scene_file_fuzz]="$root/assets/scenes"
  [template_file_fuzz]="$root/assets/templates"
  [material_file_fuzz]="$root/assets/materials"
  [mesh_file_fuzz]="$root/assets/meshes"
  [input_map_fuzz]="$root/assets/input_map.json"
  [input_file_fuzz]=""
  [settings_file_fuzz]=""
  [geo_ip_reply_fuzz]=""
  [ad_sdk_report_fuzz]=""
)

seed() {
  local target=$1 corpus=$2
  mkdir -p "$corpus"
  if [ -n "${seeds[$target]}" ]; then cp -r "${seeds[$target]}"/. "$corpus"/ 2>/dev/null || cp "${seeds[$target]}" "$corpus"/; fi
  python3 - "$corpus" <<'PY'
import sys
corpus = sys.argv[1]
samples = {
    "deep-array": "[" * 150 + "]" * 150,
    "deep-object": '{"a": ' * 150 + "0" + "}" * 150,
    "deep-children": '{"nodes": [' + '{"children": [' * 60 + "{}" + "]}" * 60 + "]}",
    "deep-template": '{"root": ' + '{"children": [' * 60 + "{}" + "]}" * 60 + "}",
    "huge-number": '{"nodes": [{"position": [1e400, -1e400, 1e39]}]}',
    "inputs": '{"keys": [{"t": 0, "accel": 1, "lean": [0.5, 0], "axes": {"Roll": 0.5}, "buttons": ["Boost"]},'
              ' {"t": 2.5, "brake": 1, "taps": ["PumpButton"]}]}',
    "settings": '{"format": 1, "values": {"YinSi": {"int": 1}, "volume": {"float": 0.8}, "VersionNum": {"text": "1.0"}}}',
}
for name, text in samples.items():
    open(f"{corpus}/seed-{name}.json", "w").write(text)
PY
}

targets=(scene_file_fuzz template_file_fuzz material_file_fuzz mesh_file_fuzz input_file_fuzz input_map_fuzz
         settings_file_fuzz geo_ip_reply_fuzz ad_sdk_report_fuzz)
for target in "${targets[@]}"; do
  [ -x "$build/$target" ] || { echo "run-fuzzers: $build/$target is missing; build the fuzz preset first"; exit 2; }
done

running=0
for target in "${targets[@]}"; do
  seed "$target" "$work/$target"
  # -len_control=0: inputs of any length up to 64 KiB from the start, not only a little longer than the seeds.
  (cd "$work" && "$build/$target" -max_len=65536 -len_control=0 -max_total_time="$seconds" -rss_limit_mb=2048 \
     -malloc_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$work/$target-" "$work/$target" \
     >"$work/$target.log" 2>&1) &
  running=$((running + 1))
  if [ "$running" -ge 4 ]; then wait -n || true; running=$((running - 1)); fi
done
wait || true

status=0
for target in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || echo "?")
  if grep -q 'ERROR: libFuzzer\|ERROR: AddressSanitizer\|runtime error' "$work/$target.log"; then
    echo "$target: FOUND A CRASH after $runs inputs (see $work/$target.log)"
    status=1
  else
    echo "$target: $runs inputs, no crash"
  fi
done
exit $status
