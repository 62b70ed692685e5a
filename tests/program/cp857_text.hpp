// The test side's own spelling of the program's texts: UTF-8 literals, turned
// into code page 857 bytes for redirected output, so a wrong byte in the
// program's texts cannot hide behind a shared constant.
#pragma once

#include <string>
#include <string_view>

namespace lira_test {

inline std::string cp857(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    std::string_view rest = utf8.substr(i, 2);
    if (rest == "\xC3\x87")
      out += '\x80';  // Ç
    else if (rest == "\xC4\xB0")
      out += '\x98';  // İ
    else if (rest == "\xC5\x9E")
      out += '\x9E';  // Ş
    else if (rest == "\xC4\x9E")
      out += '\xA6';  // Ğ
    else
      out += '?';
    ++i;
  }
  return out;
}

inline constexpr std::string_view TITLE = "BU PROGRAM ESKİ-YENİ LİRA HESAPLAMASINI YAPAR";
inline constexpr std::string_view MENU_ONE = "YTL-TL        (1)";
inline constexpr std::string_view MENU_TWO = "TL-YTL        (2)";
inline constexpr std::string_view MENU_THREE = "ÇIKIŞ İÇİN    (3)";
inline constexpr std::string_view FAREWELL = "IYI GUNLER ";
inline constexpr std::string_view YTL_PROMPT = "YTL DEĞERİNİ GİRİNİZ :? ";
inline constexpr std::string_view TL_PROMPT = "TL DEĞERİNİ GİRİNİZ :? ";
inline constexpr std::string_view AFTER_RESULT =
    "ANA MENU ICIN (1) YENI HESAP İÇİN (2) ÇIKIŞ İÇİN (3) e BASINIZ";

// The result lines of typed amounts (row 2 of a conversion screen): every
// shown result a screen test expects is a row here, found by result_line,
// so that a change of how a number is shown changes this table alone.
struct result_case {
  char screen;  // '1' YTL to TL, '2' TL to YTL
  const char* typed;
  const char* result_line;  // UTF-8
};
inline constexpr result_case RESULT_LINES[] = {
    {'1', "5", " 5  YTL =  5000000  TL YE EŞİTTİR"},
    {'1', "0.1", " .1  YTL =  100000.001490116  TL YE EŞİTTİR"},
    {'1', "19.99", " 19.99  YTL =  19989999.7711182  TL YE EŞİTTİR"},
    {'1', "123456.7", " 123456.7  YTL =  123456703125  TL YE EŞİTTİR"},
    {'1', "12345678", " 1.234568E+07  YTL =  12345678000000  TL YE EŞİTTİR"},
    {'1', "-3", "-3  YTL = -3000000  TL YE EŞİTTİR"},
    {'1', "0", " 0  YTL =  0  TL YE EŞİTTİR"},
    {'2', "5000000", " 5000000  TL =  5  YTL YE EŞİTTİR"},
    {'2', "1", " 1  TL =  .000001  YTL YE EŞİTTİR"},
    {'2', "999999", " 999999  TL =  .999999  YTL YE EŞİTTİR"},
    {'2', "123456789", " 123456789  TL =  123.4568  YTL YE EŞİTTİR"},
    // Just below the overflow bound: the largest single.
    {'2', "3.4E+44", " 3.4D+44  TL =  3.4E+38  YTL YE EŞİTTİR"},
    {'2', "3.4028235677973362E+44", " 3.40282356779734D+44  TL =  3.402823E+38  YTL YE EŞİTTİR"},
    // The other screen tests' amounts.
    {'1', "2", " 2  YTL =  2000000  TL YE EŞİTTİR"},
    {'1', "4", " 4  YTL =  4000000  TL YE EŞİTTİR"},
    {'1', "7", " 7  YTL =  7000000  TL YE EŞİTTİR"},
    {'1', "2.5", " 2.5  YTL =  2500000  TL YE EŞİTTİR"},
    {'2', "123", " 123  TL =  .000123  YTL YE EŞİTTİR"},
    {'2', "1234956", " 1234956  TL =  1.234956  YTL YE EŞİTTİR"},
    {'2', "50000009", " 50000009  TL =  50.00001  YTL YE EŞİTTİR"},
};

// The result line of an amount typed on screen '1' or '2'; an amount with no
// row gives a line no screen shows, so the test fails and says so.
inline std::string result_line(char screen, std::string_view typed) {
  for (const result_case& c : RESULT_LINES) {
    if (c.screen == screen && typed == c.typed) return c.result_line;
  }
  return "(no RESULT_LINES row for " + std::string(1, screen) + " " + std::string(typed) + ")";
}

// What tmux shows of a row: trailing blanks trimmed.
inline std::string shown(std::string_view text) {
  std::string s(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace lira_test
