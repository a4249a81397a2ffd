/*
 * Tests that ParseFftInput turns the dialog's texts into a CriteriaConfig. For each unreadable
 * field it adds a "cannot be read" message, in field order, and keeps the value from the previous
 * config; it then adds one message if any value is negative. The last test checks that
 * kCriteriaModeNames maps each mode both ways, to and from a dialog group item and to and from a
 * command-line option word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analysis/FftInput.h"

namespace trendix {
namespace {

// Thresholds left over from an earlier run, to see which fields keep them.
CriteriaConfig Previous() {
  // None of these values appears in any case's texts, so a parsed limit of 0.7, 7, 70 or 7e-7
  // shows that the field kept its previous value instead of reading its text.
  CriteriaConfig c;
  c.FftLimit = 0.7;
  c.RmsLimit = 7;
  c.PeakLimit = 70;
  c.CutOff = 7e-7;
  return c;
}

TEST(FftInput, ParsesFieldsAndReportsInFieldOrder) {
  const std::string negative = "Some parameter < 0.0 . Check it and try again.";
  // Each case holds the field texts, the expected messages in order, and the expected four limits
  // and mode; ok must be true exactly when the message list is empty.
  const struct Case {
    const char* name;
    FftInputTexts texts;
    std::vector<std::string> messages;
    double fft, rms, peak, cutOff;
    CriteriaMode mode;
  } cases[] = {
      {"initial contents", {}, {}, 0.3, 2.0, 5.0, 1e-5, CriteriaMode::FftAndRms},
      {"blanks, plus sign and exponent", {" 0.25 ", "+3", "1E1", "2.5e-7", 0, true}, {}, 0.25, 3, 10, 2.5e-7,
       CriteriaMode::FftOrRms},
      {"letters in the rms field, negative cut-off",
       {"0.3", "abc", "5.0", "-1e-5", 1, true},
       {"RMS Criterion cannot be read.", negative},
       0.3, 7, 5.0, -1e-5, CriteriaMode::FftAndRms},
      {"every field unreadable",
       {"", "1,5", "5%", "nan", 1, true},
       {"Fourier Transform Criterion cannot be read.", "RMS Criterion cannot be read.",
        "Peak Difference Criterion cannot be read.", "Parameter value Filter cannot be read."},
       0.7, 7, 70, 7e-7, CriteriaMode::FftAndRms},
      {"negative fft limit", {"-0.1", "2", "5", "0", 1, true}, {negative}, -0.1, 2, 5, 0, CriteriaMode::FftAndRms},
      {"zero limits are allowed", {"0", "0.0", "0e0", "0", 1, true}, {}, 0, 0, 0, 0, CriteriaMode::FftAndRms},
      {"no fft forces 'or'", {"0.3", "2.0", "5.0", "1.0e-5", 1, false}, {}, 0.3, 2, 5, 1e-5, CriteriaMode::FftOrRms},
  };
  // Every case parses against the same Previous(). In the rms-letters case the rms field falls
  // back to 7, and the negative message comes after the read error. The cut-off still takes -1e-5,
  // so a negative value is stored and also reported. With DoCheck false the mode is FftOrRms even
  // though the fifth value is 1, which gives FftAndRms in the other cases.
  for (const Case& c : cases) {
    const FftInputResult r = ParseFftInput(c.texts, Previous());
    EXPECT_EQ(r.messages, c.messages) << c.name;
    EXPECT_EQ(r.ok, c.messages.empty()) << c.name;
    EXPECT_EQ(r.config.FftLimit, c.fft) << c.name;
    EXPECT_EQ(r.config.RmsLimit, c.rms) << c.name;
    EXPECT_EQ(r.config.PeakLimit, c.peak) << c.name;
    EXPECT_EQ(r.config.CutOff, c.cutOff) << c.name;
    EXPECT_EQ(r.config.Mode, c.mode) << c.name;
    // DoFft is taken from DoCheck in every case, including the default texts of the first case.
    EXPECT_EQ(r.config.DoFft, c.texts.DoCheck) << c.name;
  }
}

// A negative value kept from before still blocks the dialog, even when its
// own field is unreadable now.
TEST(FftInput, NegativePreviousValueCounts) {
  // The peak text "x" cannot be read, so PeakLimit keeps -1 from before; that kept value then also
  // raises the negative-value message after the read error.
  CriteriaConfig previous = Previous();
  previous.PeakLimit = -1;
  FftInputTexts texts;
  texts.PDCEdit = "x";
  const FftInputResult r = ParseFftInput(texts, previous);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.messages, (std::vector<std::string>{"Peak Difference Criterion cannot be read.",
                                                  "Some parameter < 0.0 . Check it and try again."}));
}

// The mode is named by the enum; the dialog's group order and the command
// line's words map onto it through their tables.
TEST(FftInput, ModeGroupItemsAndNames) {
  // Group item 0 maps to FftOrRms, and 1 or any other item, such as 7, maps to FftAndRms.
  EXPECT_EQ(ModeOfGroupItem(0), CriteriaMode::FftOrRms);
  EXPECT_EQ(ModeOfGroupItem(1), CriteriaMode::FftAndRms);
  EXPECT_EQ(ModeOfGroupItem(7), CriteriaMode::FftAndRms);
  // Each table entry must round-trip through its group item and must also be found by its option
  // word.
  for (const CriteriaModeName& n : kCriteriaModeNames) {
    EXPECT_EQ(ModeOfGroupItem(GroupItemOfMode(n.mode)), n.mode) << n.caption;
    CriteriaMode m{};
    ASSERT_TRUE(CriteriaModeOfOption(n.option, m)) << n.option;
    EXPECT_EQ(m, n.mode) << n.option;
  }
  EXPECT_STREQ(CriteriaModeCaption(CriteriaMode::FftOrRms), "FFT or RMS");
  CriteriaMode m = CriteriaMode::FftOrRms;
  // "both" is not an option word in the table, so the lookup reports failure.
  EXPECT_FALSE(CriteriaModeOfOption("both", m));
}

}  // namespace
}  // namespace trendix
