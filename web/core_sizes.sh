#!/bin/sh
# Prints the raw, gzip -9 and (when brotli is installed) brotli -q 11 sizes of the given files and
# their total, in bytes: what the page downloads of the core.
set -eu
brotli=$(command -v brotli || true)
total_raw=0 total_gzip=0 total_brotli=0
printf '%-22s %9s %9s %9s\n' file raw gzip-9 brotli
for file in "$@"; do
    raw=$(wc -c < "$file")
    gzip=$(gzip -9 -n -c "$file" | wc -c)
    if [ -n "$brotli" ]; then br=$("$brotli" -q 11 -c "$file" | wc -c); else br=-; fi
    printf '%-22s %9d %9d %9s\n' "$(basename "$file")" "$raw" "$gzip" "$br"
    total_raw=$((total_raw + raw))
    total_gzip=$((total_gzip + gzip))
    [ -n "$brotli" ] && total_brotli=$((total_brotli + br))
done
[ -n "$brotli" ] || total_brotli=-
printf '%-22s %9d %9d %9s\n' total "$total_raw" "$total_gzip" "$total_brotli"
