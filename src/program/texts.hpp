// The program's own texts, as code page 857 bytes: İ is 98h, Ç 80h, Ş 9Eh,
// Ğ A6h. Literals are split after a \x escape wherever the next letter is a
// hex digit, so every escape stays one byte.
#pragma once

#include <string_view>

namespace lira::texts {

inline constexpr std::string_view TITLE = "BU PROGRAM ESK\x98-YEN\x98 L\x98RA HESAPLAMASINI YAPAR";
inline constexpr std::string_view MENU_LINE_ONE = "YTL-TL        (1)";
inline constexpr std::string_view MENU_LINE_TWO = "TL-YTL        (2)";
inline constexpr std::string_view MENU_LINE_THREE = "\x80IKI\x9E \x98\x80\x98N    (3)";
inline constexpr std::string_view KEY_ONE = "1";
inline constexpr std::string_view KEY_TWO = "2";
inline constexpr std::string_view KEY_THREE = "3";
inline constexpr std::string_view FAREWELL = "IYI GUNLER ";

inline constexpr std::string_view YTL_PROMPT =
    "YTL DE\xA6"
    "ER\x98N\x98 G\x98R\x98N\x98Z :";
inline constexpr std::string_view YTL_SEPARATOR = " YTL = ";
inline constexpr std::string_view YTL_TAIL = " TL YE E\x9E\x98TT\x98R";
inline constexpr std::string_view TL_PROMPT =
    "TL DE\xA6"
    "ER\x98N\x98 G\x98R\x98N\x98Z :";
inline constexpr std::string_view TL_SEPARATOR = " TL = ";
inline constexpr std::string_view TL_TAIL = " YTL YE E\x9E\x98TT\x98R";
inline constexpr std::string_view AFTER_RESULT_MENU =
    "ANA MENU ICIN (1) YENI HESAP \x98\x80\x98N (2) \x80IKI\x9E \x98\x80\x98N (3) e BASINIZ";

static_assert(TITLE.size() == 45);
static_assert(MENU_LINE_ONE.size() == 17 && MENU_LINE_TWO.size() == 17 &&
              MENU_LINE_THREE.size() == 17);
static_assert(FAREWELL.size() == 11);
static_assert(YTL_PROMPT.size() == 22 && YTL_SEPARATOR.size() == 7 && YTL_TAIL.size() == 14);
static_assert(TL_PROMPT.size() == 21 && TL_SEPARATOR.size() == 6 && TL_TAIL.size() == 15);
static_assert(AFTER_RESULT_MENU.size() == 62);

// The input statements' item lists: count plus one (LE), flags, type codes.
inline constexpr unsigned char SINGLE_ITEM_LIST[] = {0x02, 0x00, 0x00, 0x04};
inline constexpr unsigned char DOUBLE_ITEM_LIST[] = {0x02, 0x00, 0x00, 0x08};

}  // namespace lira::texts
