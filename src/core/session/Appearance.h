#pragma once
#include <string>
#include <vector>

namespace trendix {

// The font of an axis title and its labels, as the axis dialog sets them.
// Sizes are in points.
struct AxisLook {
  std::string titleFont = "Times New Roman";
  int titleSize = 16;
  bool titleBold = true;
  int labelSize = 10;  // tick labels, Tahoma bold
};

// The fonts the appearance dialogs offer.
const std::vector<std::string>& DialogFonts();
// Index of `name` in `items`; the last item when it is not there.
int ItemOrLast(const std::vector<std::string>& items, const std::string& name);

// What the axis dialog hands over on OK.
struct AxisDialogInput {
  bool time = false;  // the X (time) axis, else the value axis
  std::string title;
  AxisLook look;
  int margin = 0;  // the labels size
  int count = 10;  // AxisDivisions
  bool limitsTyped = false;
  std::string minText, maxText;
};

// Checks typed limits: "" when they parse and max >= min, else the message
// the dialog shows ("Check Minimum value format.", "Check Maximum value
// format.", "Maximum value <= Minimum value").
std::string CheckAxisLimits(const std::string& minText, const std::string& maxText, double& lo, double& hi);

// What the legend dialog hands over on OK.
struct LegendDialogInput {
  bool visible = true;
  bool checkBoxes = false;
  std::string leftText = "60", topText = "30";
  std::string fontName = "Courier New";
  int fontSize = 10;
  bool bold = false;
  bool titleVisible = false;
  std::string titleText = "Legend";
  std::vector<std::string> texts;  // one per drawn curve, slot order
};

// "Check Left or Top position format." unless both are integers.
std::string CheckLegendPosition(const std::string& leftText, const std::string& topText, int& left, int& top);

// "Check DrawEvery Marks format." unless `text` is an integer.
std::string CheckEvery(const std::string& text, int& every);

// The point shapes of the line and point dialogs, in their list order.
const std::vector<std::string>& PointStyleNames();

}  // namespace trendix

namespace trendix {

// The point marks dialog of the detached plot windows.
struct PointMarks {
  bool marks = false;  // value marks shown
  int every = 1;       // on every n-th point
  int size = 3;
  unsigned color = 0x0000FF;  // fill, 0x00BBGGRR
  int style = 1;              // PointStyleNames(): a circle
};

}  // namespace trendix
