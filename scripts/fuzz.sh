#!/usr/bin/env bash
# Builds the fuzz targets with clang (in build/fuzz) and runs each for SECONDS (default 60) on
# seeds from the shipped content. A crash, a leak or a hang on any input fails the script; the
# input that did it is left in build/fuzz/findings/<target>/. The fuzzers' random source starts
# from FUZZ_SEED (default 1), so a run can be repeated.
#   bash scripts/fuzz.sh 20
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
targets=(tables templates levelmaps animations savefile)

if [ ! -f build/fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSTILLFIRE_FUZZ=ON -DSTILLFIRE_TESTS=OFF -DSTILLFIRE_BENCH=OFF > /dev/null
fi
cmake --build build/fuzz --target "${targets[@]/#/fuzz_}"

seeds=build/fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{tables,templates,levelmaps,animations,savefile}
cp content/data/*.json "$seeds/tables/"
find content/prefabs -name '*.json' -exec cp --backup=numbered {} "$seeds/templates/" \;
cp content/levels/*.map "$seeds/levelmaps/"
find content/animations -name '*.json' -exec cp --backup=numbered {} "$seeds/animations/" \;
# Saves: a healthy one, one with a row of every shape, an empty file and text.
sqlite3 "$seeds/savefile/save.db" "CREATE TABLE kv(k TEXT PRIMARY KEY, i INTEGER, s TEXT) WITHOUT ROWID;
  INSERT INTO kv VALUES('Money', 120, NULL), ('UseGunName', NULL, 'PistolDefault'), ('LevelNum', 3, '');"
sqlite3 "$seeds/savefile/odd.db" "CREATE TABLE kv(k TEXT PRIMARY KEY, i INTEGER, s TEXT) WITHOUT ROWID;
  INSERT INTO kv VALUES('Money', 9999999999, x'00ff'), ('', -1, NULL);"
: > "$seeds/savefile/empty"
printf 'Money=100\n' > "$seeds/savefile/text"

status=0
for target in "${targets[@]}"; do
  work="build/fuzz/corpus/$target"
  findings="build/fuzz/findings/$target"
  mkdir -p "$work" "$findings"
  echo "== fuzz_$target for ${seconds} s"
  if ! build/fuzz/fuzz/"fuzz_$target" -max_total_time="$seconds" -seed="${FUZZ_SEED:-1}" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$seeds/$target" 2> "build/fuzz/$target.log"; then
    echo "fuzz_$target FAILED; its log: build/fuzz/$target.log" >&2
    tail -n 30 "build/fuzz/$target.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "build/fuzz/$target.log" | tail -n 2 || true
  fi
done
exit "$status"
