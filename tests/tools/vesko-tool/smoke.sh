#!/bin/sh
# vesko-tool on generated logs of both layouts: info as JSON, csv, gzip csv, ld,
# and the lap search as JSON.
set -eu
tool=$1
gen=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/vesko-tool.XXXXXX")
trap 'rm -rf "$dir"' EXIT

"$gen" "$dir/new.vlog" --rate 25 --samples 100 --sensors 3,105 --float 105 --gps --pdm --time
"$gen" "$dir/old.vlog" --old --rate 10 --samples 7 --sensors 1

"$tool" info "$dir/new.vlog" > "$dir/new.json"
grep -q '"rate": 25' "$dir/new.json"
grep -q '"samples": 100' "$dir/new.json"
tr -d ' \n' < "$dir/new.json" | grep -q '"channelIds":\[3,105,202,203,200\]'
"$tool" info "$dir/old.vlog" | grep -q '"version": 0'

printf 'not a log' > "$dir/bad.vlog"
if "$tool" info "$dir/bad.vlog" > "$dir/bad.json"; then exit 1; fi
grep -q '"failureCode": "damaged"' "$dir/bad.json"

"$tool" csv "$dir/new.vlog" "$dir/new.csv" > /dev/null
[ "$(wc -l < "$dir/new.csv")" -eq 101 ]
head -1 "$dir/new.csv" | grep -q '^Time,Water,Custom 5,GpsLat,'
sed -n 3p "$dir/new.csv" | grep -q '^40,'

"$tool" csv "$dir/new.vlog" "$dir/z.csv" --gzip > /dev/null
[ ! -e "$dir/z.csv" ]
gzip -dc "$dir/z.csv.gzip" | cmp - "$dir/new.csv"
# A drive around the generator's oval with its start line in the header: three
# laps; the LD file holds 3 sensors, 11 GPS channels and the gain/loss channel.
"$gen" "$dir/laps.vlog" --rate 25 --seconds 200 --sensors 1,3,105 --gps --gainloss --start 55.751707,37.6,90
"$tool" laps "$dir/laps.vlog" > "$dir/laps.json"
grep -q '"lapsCount": 3' "$dir/laps.json"
grep -q '"bestLapString": "0:46.409"' "$dir/laps.json"
"$tool" laps "$dir/new.vlog" | grep -q '"lapsError": "Некорректные координаты\\nстартовой линии!"'
"$tool" ld "$dir/laps.vlog" "$dir/laps.ld" > /dev/null
[ "$(wc -c < "$dir/laps.ld")" -eq $((13384 + 124 * 15 + 5000 * (3 * 2 + 8 * 4 + 3 * 2 + 2))) ]
if "$tool" ld "$dir/bad.vlog" "$dir/bad.ld" 2> "$dir/bad.txt"; then exit 1; fi
grep -q 'Ошибка #EL101' "$dir/bad.txt"
[ ! -e "$dir/bad.ld" ]
echo ok
