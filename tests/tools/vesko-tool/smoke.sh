#!/bin/sh
# vesko-tool on generated logs of both layouts: info as JSON, csv, gzip csv.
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
head -1 "$dir/new.csv" | grep -q '^Time,Channel 3,Datchik 5,GpsLat,'
sed -n 3p "$dir/new.csv" | grep -q '^40,'

"$tool" csv "$dir/new.vlog" "$dir/z.csv" --gzip > /dev/null
[ ! -e "$dir/z.csv" ]
gzip -dc "$dir/z.csv.gzip" | cmp - "$dir/new.csv"
echo ok
