/*
 * Checks that ErrorText maps each listed code to its exact message, including the CRLF breaks
 * inside the text for code 114. Codes without a message, 0 and 42 here, must give an empty string.
 */
#include <gtest/gtest.h>

#include "core/results/ErrorCodes.h"

namespace trendix {
namespace {

TEST(ErrorCodes, MessageTable) {
  const std::pair<int, const char*> cases[] = {
      {3, "File <selvar> read error"},
      {8, "File <.dat> read error. No data in file"},
      {103, "File <selvar> is too big. Switch on \"seek\" or \"auto\" ReadMode"},
      {113, "File contains only one record. Add new record or open another file"},
      {114,
       "Unable to compare files in \"seek\" mode:\r\none of <selvar> files has OldFortran format.\r\n"
       "Switch on \"total\" ReadMode"},
      {1000, "File <selvar> has no valid Selvar layout"},
      {0, ""},
      {42, ""},
  };
  // Streaming the code into the failure message shows which table entry did not match.
  for (const auto& [code, text] : cases) EXPECT_EQ(ErrorText(code), text) << code;
}

}  // namespace
}  // namespace trendix
