#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The longest line of a text, in UTF-8 letters.
std::size_t LongestLine(const std::string& text) {
  std::size_t longest = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::size_t n = 0;
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    longest = std::max(longest, n);
  }
  return longest;
}

TEST(MessageBoxText, LongSentencesAreBrokenAtSpacesWithinTheColumns) {
  struct Case {
    std::string text, wrapped;
  } cases[] = {
      {"short", "short"},
      {"one two three four", "one two\nthree four"},
      // Existing line breaks and empty lines stay; each paragraph wraps alone.
      {"one two three\n\n/tmp/data/", "one two\nthree\n\n/tmp/data/"},
      // A word longer than the columns keeps a line of its own, unbroken.
      {"a /a/very/long/folder/path b", "a\n/a/very/long/folder/path\nb"},
      // Letters, not bytes: "läuft über" is 10 letters and fits in 10.
      {"läuft über", "läuft über"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::WrapMessageText(c.text, 10), c.wrapped) << c.text;
  }
}

TEST(MessageBoxText, AGermanMessageFitsItsColumnsAndKeepsEveryWord) {
  const std::string text =
      "Brolm läuft bereits mit diesem Datenordner. Wechsle zum offenen Spiel oder beende es, "
      "bevor du Brolm noch einmal startest.";
  const std::string wrapped = platform::WrapMessageText(text, 60);
  EXPECT_LE(LongestLine(wrapped), 60u);
  std::string joined = wrapped;
  for (char& c : joined) c = c == '\n' ? ' ' : c;
  EXPECT_EQ(joined, text);
}

}  // namespace
