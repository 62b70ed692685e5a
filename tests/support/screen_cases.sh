# The screens' usual redirected inputs, one case a row: sourced by the scripts
# that hold another build of lira to the native one (the Windows edition, the
# cross builds), which add their own rows to SCREEN_CASES.
# shellcheck shell=bash
declare -A SCREEN_CASES=(
  [tl_to_ytl]='2123456789\r3'
  [ytl_to_tl]='12.5\r3'
  [again_and_main_menu]='2123\r2456\r11-7\r3'
  [redo_from_start]='2abc\r12,5\r1e\r5\r3'
  [overflow_report]='21e50\r'
  [ytl_overflow_is_a_number]='11e38\r3'
  [end_of_input_at_menu]=''
  [end_of_input_in_amount]='212'
  [ignored_menu_keys]='x9\x03 2-4\r3'
  [line_feeds_ignored]='2123\r\n3\r\n'
  [control_bytes_in_amount]='2\x0812\x1b7\r3'
  [cp857_bytes_in_amount]='2\x98\x9e\xa6\r1\r3'
  [long_line]="2$(printf '9%.0s' {1..300})\r3"
  [line_of_255]="1$(printf '1%.0s' {1..255})\r3"
  [line_of_256]="1$(printf '1%.0s' {1..256})\r3"
  [edits_in_amount]='212345\x0b\x126\r212\x1d\x1d9\r2\t7\x08\r3'
  [break_in_amount]='212\x03'
)

# 20 000 conversions through the screens, 10 000 each way, ending at the
# farewell: the keys on standard output.
twenty_thousand_conversions_keys() {
  awk 'BEGIN {
    printf "2";
    for (i = 1; i <= 10000; i++) {
      printf "%d%s\r", (i * 7919) % 100000007, (i % 7 == 0 ? "E" (i % 13) : "");
      printf (i < 10000 ? "2" : "1");
    }
    printf "1";
    for (i = 1; i <= 10000; i++) {
      printf "%d.%d\r", i % 977, (i * 31) % 1000;
      printf (i < 10000 ? "2" : "3");
    }
  }'
}
