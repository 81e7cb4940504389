#!/usr/bin/env bash
# file_bench's summary holds the rows of the benchmarks that ran, and no
# others: none after only listing them, the file's sizes alone after running
# only those.
# Usage: summary_test.sh FILE_BENCH
set -u
bench=$1
fail() {
    echo "FAIL: $*"
    exit 1
}

listed=$("$bench" --benchmark_list_tests) || fail "listing ended with $?"
! grep -q "Summary" <<<"$listed" || fail "a summary after only listing: $listed"

sizes=$("$bench" --benchmark_filter=FileSizes) || fail "FileSizes ended with $?"
summary=$(sed -n '/^Summary/,$p' <<<"$sizes")
for row in "bytes a two-point shape" "bytes a one-shape step"; do
    grep -q "^$row .* yes$\|^$row .* NO$" <<<"$summary" || fail "no row \"$row\": $summary"
done
rows=$(($(wc -l <<<"$summary") - 2))
[ "$rows" -eq 2 ] || fail "rows of benchmarks that did not run: $summary"
echo "$summary"
