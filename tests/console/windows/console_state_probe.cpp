// Prints the console's state that lira changes for its run, on one line: the
// input and output modes, both code pages, the cursor's size and visibility.
// The screens test runs it before and after lira in the same console, with
// the name of the file it appends the line to (lira clears the screen).
// With `watch` after the name it watches the cursor instead while lira runs
// in the same console (for ten seconds), appending each new size and
// visibility as "cursor SIZE VISIBLE".
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::FILE* out = std::fopen(argv[1], "a");
  if (out == nullptr) return 2;
  if (argc > 2) {
    CONSOLE_CURSOR_INFO last{};
    for (int pass = 0; pass < 200; ++pass) {
      CONSOLE_CURSOR_INFO now{};
      GetConsoleCursorInfo(GetStdHandle(STD_OUTPUT_HANDLE), &now);
      if (pass == 0 || now.dwSize != last.dwSize || now.bVisible != last.bVisible) {
        std::fprintf(out, "cursor %lu %d\n", now.dwSize, now.bVisible);
        std::fflush(out);
      }
      last = now;
      Sleep(50);
    }
    return std::fclose(out) == 0 ? 0 : 2;
  }
  DWORD input_mode = 0;
  DWORD output_mode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &input_mode);
  GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &output_mode);
  GetConsoleCursorInfo(GetStdHandle(STD_OUTPUT_HANDLE), &cursor);
  std::fprintf(out, "console in %lx out %lx cp %u %u cursor %lu %d\n", input_mode, output_mode,
               GetConsoleCP(), GetConsoleOutputCP(), cursor.dwSize, cursor.bVisible);
  return std::fclose(out) == 0 ? 0 : 2;
}
