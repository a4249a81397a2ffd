#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/results/Common.h"

namespace trendix {

// What a refresh carries over from the view before the reload, and what a
// project file stores of it: the drawn curves with their slots, colours,
// widths and rescales, the list and scale switches, the legend and the
// axes. Kept in memory; nothing is written to disk for a refresh.
struct ViewSnapshot {
  struct Curve {
    int slot = 0;  // -1: the next free slot (a project compacts its curves)
    std::string name;
    uint32_t color = 0;
    int width = 2;
    bool lineVisible = true;
    bool pointsVisible = false;
    ScaleStruct scale;
    int column = -1;  // column of file 1
    uint32_t pointColor = 0;
    int pointStyle = 0;  // 0..8: "Square" ... "Small Dot"
    int pointSize = 3;
  };
  std::vector<Curve> curves;  // slot order
  bool compare = false;
  std::string pairName;  // compare: the name of the pair shown
  int pairColumn2 = -1;  // compare: the column of file 2 of that pair
  bool sortAbc = true;
  bool relScale = false;
  bool logScale = false;

  // A project: each curve's column must still be the column of that name
  // in file 1 (numbered messages 111 and 112 otherwise), and in compare
  // mode no stored pair draws the first row.
  bool checkColumns = false;

  // The legend. Fonts and captions are carried for the legend dialog.
  struct Legend {
    bool visible = true;
    int left = 60, top = 30;
    std::string fontName = "Courier New";
    int fontSize = 10;
    bool bold = false;
    bool titleVisible = false;
    std::string titleText;
    bool checkBoxes = false;
    std::vector<std::string> captions;  // series 1 .. CurveCount
  } legend;

  // One axis. Titles, fonts and margins are carried for the axis dialog.
  struct Axis {
    std::string fontName = "Times New Roman";
    int fontSize = 10;
    bool bold = true;
    std::string title;
    int titleMargin = 0;
    double increment = 0;
    double min = 0, max = 1;
  } timeAxis, valueAxis;
  // The ranges are put back (a project; a refresh of a view the user fixed);
  // otherwise the reload ranges the axes anew.
  bool rangesStored = false;
};

}  // namespace trendix
