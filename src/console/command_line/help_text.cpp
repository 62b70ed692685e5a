/*
 * Supplies the fixed wording for the help and version options as views of string literals. Each
 * function only returns a view: nothing is allocated, formatted or written here, and no state is
 * kept. The literals have static storage, so a view stays valid for the whole run and the caller
 * has nothing to free.
 */
#include "console/command_line/help_text.hpp"

namespace lira {

// Adjacent literals join at compile time with nothing put between them, so each output line needs
// its own \n. The doubled backslashes in the last example print as \n, for the shell's printf to
// interpret. The exit statuses and the rate are plain text here, so a change in behaviour must be
// copied in by hand.
std::string_view help_text() {
  return "Usage: lira\n"
         "  or:  lira --tl-to-ytl [AMOUNT]...\n"
         "  or:  lira --ytl-to-tl [AMOUNT]...\n"
         "  or:  lira --help | -h | --version\n"
         "Convert money between the old Turkish lira (TL) and the new one (YTL),\n"
         "at 1 YTL = 1000000 TL.\n"
         "\n"
         "With no options lira runs its full-screen menus in the terminal (in Turkish):\n"
         "  1  YTL to TL      2  TL to YTL      3  leave\n"
         "After a result: 1 main menu, 2 the same conversion again, 3 leave.\n"
         "Type an amount and press Enter; Ctrl-C while an amount is typed breaks.\n"
         "Through a pipe or a file the menus write code page 857, lines ended by CR LF\n"
         "(read it with iconv -f CP857). They end with status 0, 255 after a run-time\n"
         "error report (such as Overflow) or a read or write error, 130 after Ctrl-C\n"
         "with the keys from a pipe, 128 plus the signal's number after a signal.\n"
         "\n"
         "Options:\n"
         "  --tl-to-ytl AMOUNT...  convert each TL amount to YTL, one result a line\n"
         "  --ytl-to-tl AMOUNT...  convert each YTL amount to TL, one result a line\n"
         "                         with no AMOUNT, read one amount a line from\n"
         "                         standard input (blank lines are skipped)\n"
         "  -h, --help             show this help and exit\n"
         "      --version          show the version and exit\n"
         "Every argument after the option is an amount, even one beginning with '-'.\n"
         "Amounts are read as the menus read them (e.g. 1.5, -2E3, 1D+15, &HFF);\n"
         "results are shown as the menus show them (e.g. 1.234568E+07). E marks the\n"
         "exponent of a single (YTL), D that of a double (TL): 1D+15 is 1x10^15.\n"
         "\n"
         "Exit status with an option: 0 if every amount converted, 1 if one was\n"
         "refused, 255 on a read or write error.\n"
         "\n"
         "Example:\n"
         "  lira --tl-to-ytl 123456789      prints 123.4568\n"
         "  printf '2.5\\n1\\n' | lira --ytl-to-tl\n";
}

std::string_view version_text() {
  // LIRA_VERSION must be a macro that expands to a string literal, since it is joined to its
  // neighbours: "1.2" would give the first line "lira 1.2". The space before it matters, as a name
  // touching the closing quote is read as a literal suffix.
  return "lira " LIRA_VERSION
         "\n"
         "License MIT; copyright the lira authors. The licence's text is in\n"
         "/usr/share/doc/lira/copyright from the Debian packages (amd64, arm64),\n"
         "in LICENSE beside lira in the Linux archives (x86_64, arm64), in\n"
         "share/doc/lira/LICENSE under the prefix of `cmake --install`,\n"
         "in LICENSE.txt beside lira.exe in the Windows zip,\n"
         "and in LICENSE in the source tree.\n";
}

}  // namespace lira
