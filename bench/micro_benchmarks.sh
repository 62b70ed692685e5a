#!/usr/bin/env bash
# The number kernels' micro-benchmarks, pinned to one core, each repeated
# with the repetitions interleaved; the medians, then the ratios of lira's
# kernels to their references from the same run.
#
# Usage: bench/micro_benchmarks.sh BUILD_DIR
#   BUILD_DIR is a build with LIRA_BUILD_BENCH (the bench or test preset's).
#   LIRA_BENCH_CPU=n picks the core (default: the first this process may use).
set -euo pipefail
build=$(realpath "${1:?usage: bench/micro_benchmarks.sh BUILD_DIR}")
cpu=${LIRA_BENCH_CPU:-$(awk '/^Cpus_allowed_list/ { split($2, a, "[,-]"); print a[1] }' /proc/self/status)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for bench in parse_number_bench number_text_bench conversions_bench; do
  taskset -c "$cpu" "$build/bench/$bench" --benchmark_repetitions=7 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2> /dev/null | awk -F, '$1 ~ /_median"$/' >> "$work/medians"
done
# name -> nanoseconds per item (each benchmark runs 4096 items an iteration)
awk -F, '{ gsub(/"/, "", $1); sub(/_median$/, "", $1) }
  $1 !~ /^bm_amount_/ { printf "%s %.2f\n", $1, $4 / 4096 }' "$work/medians" > "$work/per_item"
echo "core $cpu; ns per item, medians of 7"
cat "$work/per_item"
echo
ratio() {
  awk -v a="$1" -v b="$2" -v label="$3" '$1 == a { x = $2 } $1 == b { y = $2 }
    END { printf "%-44s %.3fx\n", label, x / y }' "$work/per_item"
}
ratio double_number_text double_to_chars_general_15 "double text / to_chars(general, 15)"
ratio single_number_text single_to_chars_general_7 "single text / to_chars(general, 7)"
ratio bm_parse_number_item/decimals bm_from_chars/decimals "entry, 1-19 digits / from_chars"
ratio bm_parse_number_item/money bm_from_chars/money "entry, money-like / from_chars"
ratio double_number_text double_number_text_general "double text / its general path"
ratio amount_number_text amount_to_chars_general_15 "amounts' text / to_chars(general, 15)"
ratio amount_number_text amount_number_text_general "amounts' text / its general path"
ratio bm_parse_number_item/money bm_parse_number_general/money "entry, money-like / general rules"
ratio tl_to_ytl_kernel tl_to_ytl_general "TL to YTL / its general path"
