#!/bin/sh
# run_fuzzer.sh FUZZER CORPUS_DIR SEEDS_DIR SECONDS: a short libFuzzer run; new
# inputs go to CORPUS_DIR (kept between runs), never into the seeds.
set -eu
mkdir -p "$2"
exec "$1" -max_total_time="$4" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 "$2" "$3"
