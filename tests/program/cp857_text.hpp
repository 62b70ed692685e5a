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

// What tmux shows of a row: trailing blanks trimmed.
inline std::string shown(std::string_view text) {
  std::string s(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace lira_test
