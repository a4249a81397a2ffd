#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/TextList.h"

namespace trendix {
namespace {

using Strings = std::vector<std::string>;

TEST(TextList, HoldsEveryStringAsPushed) {
  // Empty strings before, between and after others; bytes of every value.
  const Strings cases[] = {
      {},
      {"", "", ""},
      {"", "", "A", "", "BC", ""},
      {"one", "two", "three"},
      {std::string("N\0L", 3), "\xC0\xFF", " "},
  };
  for (const Strings& items : cases) {
    TextList t;
    for (const std::string& s : items) t.push_back(s);
    EXPECT_EQ(t.size(), items.size());
    EXPECT_EQ(t.Strings(), items);
    size_t bytes = 0;
    for (const std::string& s : items) bytes += s.size();
    EXPECT_EQ(t.Bytes(), bytes);
  }
}

TEST(TextList, EmptyRunsAndEquality) {
  TextList a;
  a.AppendEmpty(3);
  a.push_back("X");
  a.AppendEmpty(2);
  EXPECT_EQ(a.Strings(), (Strings{"", "", "", "X", "", ""}));
  TextList b = {"", "", "", "X", "", ""};
  EXPECT_EQ(a, b);
  b.push_back("");
  EXPECT_FALSE(a == b);
  // Same bytes, split differently.
  EXPECT_FALSE((TextList{"AB", "C"}) == (TextList{"A", "BC"}));
  a.clear();
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a, TextList{});
}

TEST(TextList, EndsWidenPastTheNarrowLimit) {
  // The widening keeps every string; lists that widened at different points
  // still compare by content.
  Strings items;
  for (int i = 0; i < 40; ++i) items.push_back(std::string(static_cast<size_t>(i % 7), static_cast<char>('a' + i % 26)));
  TextList small = TextList::WithNarrowLimit(25);
  TextList wide;
  for (const std::string& s : items) {
    small.push_back(s);
    wide.push_back(s);
  }
  small.AppendEmpty(2);
  wide.AppendEmpty(2);
  items.resize(items.size() + 2);
  EXPECT_EQ(small.Strings(), items);
  EXPECT_EQ(small, wide);
}

}  // namespace
}  // namespace trendix
