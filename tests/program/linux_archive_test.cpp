// The Linux archive as a user gets it: unpacked, its program needs no shared
// library, says the same as the build's own program through pipes, and draws
// its screen in the terminal's charset from the locale, as that one does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "program/cp857_text.hpp"
#include "support/process.hpp"
#include "support/tmux_session.hpp"

namespace lira_test {
namespace {

// Wraps text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again, so it's becomes 'it'\''s'. This lets a quoted path sit inside a
// command that is itself quoted, as in drawn_bytes.
std::string quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The archive unpacked once, into a folder that goes at the end.
class linux_archive : public testing::Test {
 protected:
  // Runs once before the first test, when no fixture object exists, hence the static members.
  // mkdtemp writes the folder's name over the X's, so it needs a writable array.
  static void SetUpTestSuite() {
    char folder[] = "/tmp/lira-archive-XXXXXX";
    if (mkdtemp(folder) == nullptr) harness_failure("mkdtemp");
    unpacked = folder;
    const process_result ran =
        run_shell("tar xzf " + quote(LIRA_ARCHIVE) + " -C " + quote(unpacked), "");
    if (ran.status != 0) harness_failure("cannot unpack " LIRA_ARCHIVE);
    program = unpacked + "/" LIRA_ARCHIVE_NAME "/lira";
  }
  static void TearDownTestSuite() { command_output("rm -rf " + quote(unpacked)); }

  static std::string unpacked;
  static std::string program;
};
std::string linux_archive::unpacked;
std::string linux_archive::program;

TEST_F(linux_archive, holds_one_folder_with_the_program_its_manual_the_licence_and_a_readme) {
  // The whole listing is compared, so an extra file fails as much as a lacking one. LC_ALL=C sorts
  // by byte value, which puts the capitals of LICENSE and README before lira.
  EXPECT_EQ(command_output("cd " + quote(unpacked) + " && find . | LC_ALL=C sort"),
            ".\n./" LIRA_ARCHIVE_NAME "\n./" LIRA_ARCHIVE_NAME "/LICENSE\n./" LIRA_ARCHIVE_NAME
            "/README\n./" LIRA_ARCHIVE_NAME "/lira\n./" LIRA_ARCHIVE_NAME "/lira.1\n");
  const std::string folder = unpacked + "/" LIRA_ARCHIVE_NAME;
  EXPECT_EQ(read_file(folder + "/LICENSE"), read_file(LIRA_SOURCE_DIR "/LICENSE"));
  EXPECT_EQ(read_file(folder + "/lira.1"), read_file(LIRA_SOURCE_DIR "/doc/lira.1"));
  EXPECT_NE(read_file(folder + "/README").find("see LICENSE beside lira"), std::string::npos);
  EXPECT_EQ(access(program.c_str(), X_OK), 0);
}

TEST_F(linux_archive, program_needs_no_shared_library) {
  // A static executable has neither a dynamic section, where NEEDED entries would stand, nor an
  // INTERP program header naming a loader.
  const std::string headers = command_output(LIRA_READELF " -d -l " + quote(program) + " 2>&1");
  EXPECT_NE(headers.find("There is no dynamic section"), std::string::npos) << headers;
  EXPECT_EQ(headers.find("NEEDED"), std::string::npos) << headers;
  EXPECT_EQ(headers.find("INTERP"), std::string::npos) << headers;
}

TEST_F(linux_archive, program_says_the_same_as_the_builds_own_through_pipes) {
  const process_result version = run_shell(quote(program) + " --version", "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, run_shell(LIRA_BINARY " --version", "").output);
  // rfind from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(version.output.rfind("lira " LIRA_VERSION "\n", 0), 0u) << version.output;

  // 1 000 conversions through the screens, both ways.
  std::string keys = "2";
  // The leading 2 opens the TL screen. After each result 2 asks for the next amount, and the 500th
  // is followed by 1, back to the main menu. Every seventh amount has an exponent: i = 7 gives
  // 55433E7. The exponents stay at 12 or less, far below the overflow that would end the run.
  for (int i = 1; i <= 500; ++i)
    keys += std::to_string(i * 7919 % 100000007) +
            (i % 7 == 0 ? "E" + std::to_string(i % 13) : "") + "\r" + (i < 500 ? "2" : "1");
  // The main menu is waiting here, so the first 1 of "1.31" is taken as the key for the YTL screen
  // and .31 is the amount converted. The later amounts are typed whole, and the last 3 leaves the
  // program.
  for (int i = 1; i <= 500; ++i)
    keys += std::to_string(i % 977) + "." + std::to_string(i * 31 % 1000) + "\r" +
            (i < 500 ? "2" : "3");
  const process_result archived = run_shell("cat | " + quote(program), keys);
  const process_result built = run_shell("cat | " LIRA_BINARY, keys);
  EXPECT_EQ(archived.status, 0);
  EXPECT_EQ(archived.status, built.status);
  // Compared as a bool so that a failure doesn't print both long outputs.
  EXPECT_TRUE(archived.output == built.output) << "the outputs differ";
  std::size_t results = 0;
  // Redirected output is in code page 857, so the word is searched for in those bytes. It stands
  // once in each result line: 500 and 500 make 1000.
  for (std::size_t at = archived.output.find(cp857("EŞİTTİR")); at != std::string::npos;
       at = archived.output.find(cp857("EŞİTTİR"), at + 1))
    ++results;
  EXPECT_EQ(results, 1000u);
}

// The bytes a program writes to a terminal until its menu shows, in the
// locale the environment entries give.
std::string drawn_bytes(const std::string& program, const std::vector<std::string>& environment) {
  char folder[] = "/tmp/lira-drawn-XXXXXX";
  if (mkdtemp(folder) == nullptr) harness_failure("mkdtemp");
  const std::string recording = std::string(folder) + "/recording";
  // The program waits until the recording runs.
  tmux_session tmux("sh -c " + quote("while [ ! -e " + quote(recording) +
                                     " ]; do sleep 0.01; done; exec " + quote(program)),
                    80, 25, environment);
  const std::string written = tmux.path_for("written");
  // Recording starts before the file that releases the program is made, so its first bytes are
  // caught too.
  tmux.record_output(written);
  command_output("touch " + quote(recording));
  std::string bytes;
  // "(3)" ends the menu's last line and is plain ASCII, the same bytes in every charset tested.
  const bool menu = tmux.wait_for([&] {
    bytes = read_file(written);
    return bytes.find("(3)") != std::string::npos;
  });
  // ASSERT_TRUE can't be used in a function that returns a value; going on also lets the folder be
  // removed.
  EXPECT_TRUE(menu) << tmux.dump();
  tmux.type("3");
  EXPECT_EQ(tmux.wait_exit(), 0) << tmux.dump();
  command_output("rm -rf " + quote(folder));
  return bytes;
}

// The title's "ESKİ-YENİ LİRA" in each charset. A locale whose files are
// missing is ASCII, unless its name says UTF-8.
TEST_F(linux_archive, program_draws_in_the_charset_of_the_locale) {
  char folder[] = "/tmp/lira-locale-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string locales = folder;
  // Fails where localedef or its sources are not installed; that only drops the last case below.
  const bool latin5 = run_shell("localedef -i tr_TR -f ISO-8859-9 " + quote(locales) +
                                    "/tr_TR.ISO-8859-9 >/dev/null 2>&1",
                                "")
                          .status == 0;
  struct locale_case {
    std::vector<std::string> environment;
    std::string title;
  };
  std::vector<locale_case> cases = {
      {{"LC_ALL=C.UTF-8"}, "ESK\xC4\xB0-YEN\xC4\xB0 L\xC4\xB0RA"},
      {{"LC_ALL=C"}, "ESK?-YEN? L?RA"},
      {{"LC_ALL=", "LC_CTYPE=", "LANG=xx_XX.UTF-8"}, "ESK\xC4\xB0-YEN\xC4\xB0 L\xC4\xB0RA"},
      {{"LC_ALL=xx_XX.ISO-8859-9"}, "ESK?-YEN? L?RA"},
      // LC_CTYPE before LANG; the name's modifier is not its codeset.
      {{"LC_ALL=", "LC_CTYPE=xx_XX.utf8@latin", "LANG=C"}, "ESK\xC4\xB0-YEN\xC4\xB0 L\xC4\xB0RA"},
  };
  // LOCPATH makes the C library look for locales in the folder just built. In ISO-8859-9 İ is the
  // single byte DD.
  if (latin5)
    cases.push_back({{"LOCPATH=" + locales, "LC_ALL=tr_TR.ISO-8859-9"}, "ESK\xDD-YEN\xDD L\xDDRA"});
  for (const locale_case& c : cases) {
    const std::string archived = drawn_bytes(program, c.environment);
    EXPECT_NE(archived.find(c.title), std::string::npos)
        << c.environment.back() << ": " << archived;
    const std::string built = drawn_bytes(LIRA_BINARY, c.environment);
    EXPECT_NE(built.find(c.title), std::string::npos) << c.environment.back() << ": " << built;
  }
  command_output("rm -rf " + quote(locales));
  // Skipping returns from the test, so it comes last, after the other cases have run and the
  // folder is gone.
  if (!latin5) GTEST_SKIP() << "localedef cannot build tr_TR.ISO-8859-9 here";
}

}  // namespace
}  // namespace lira_test
