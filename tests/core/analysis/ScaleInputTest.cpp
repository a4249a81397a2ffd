/*
 * Checks that ParseScaleInput turns the texts A and B into amp and base, and that on any refusal
 * it leaves amp at 1 and base at 0 and returns one message per problem found.
 */
#include <gtest/gtest.h>

#include "core/analysis/ScaleInput.h"

namespace trendix {
namespace {

TEST(ScaleInput, FieldsAndMessages) {
  struct Case {
    const char *a, *b;
    bool ok;
    double amp, base;
    std::vector<std::string> messages;
  } cases[] = {
      {"1.0e0", "0.0e0", true, 1, 0, {}},
      {"-1", "2.5", true, -1, 2.5, {}},
      {"0", "1", false, 1, 0, {"Put value A<>0.0"}},
      {"x", "1", false, 1, 0, {"Check A value format."}},
      {"x", "y", false, 1, 0, {"Check A value format.", "Check B value format."}},
      {"0", "y", false, 1, 0, {"Check B value format.", "Put value A<>0.0"}},
      {"2", "", false, 1, 0, {"Check B value format."}},
  };
  // The expected lists fix the message order: the A format message, then the B format message,
  // then the A<>0 rule. So "0","y" lists the B message first, and an empty B text counts as a
  // format error.
  for (const Case& c : cases) {
    const ScaleInput r = ParseScaleInput(c.a, c.b);
    EXPECT_EQ(r.ok, c.ok) << c.a << " " << c.b;
    EXPECT_EQ(r.messages, c.messages) << c.a << " " << c.b;
    EXPECT_DOUBLE_EQ(r.amp, c.amp);
    EXPECT_DOUBLE_EQ(r.base, c.base);
  }
}

}  // namespace
}  // namespace trendix
