#pragma once

namespace trendix {

// The two page orientations of the printer settings dialog.
enum class PrintOrientation { Book, Album };  // portrait, landscape

// The chart size a printout is drawn at: 640 x 480 for "Book", 800 x 600
// for "Album".
struct PrintChartSize {
  int width = 640;
  int height = 480;
};
PrintChartSize PrintSizeOf(PrintOrientation orientation);
// The dialog's size label: "640x480" or "800x600".
const char* PrintSizeLabel(PrintOrientation orientation);

// Where a chart of chartWidth x chartHeight lands on a page of pageWidth x
// pageHeight device pixels: 5 % of the page width from the left, 2 % of
// the page height from the top, 90 % of the page width wide, and 90 % of
// the chart's height scaled to the page width high (chartHeight x
// pageWidth / chartWidth rounded to a whole number first). Every rounding
// is to the nearest integer, halves to even, on exact integers. An empty
// page or chart gives an empty rectangle.
struct PrintRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const PrintRect&) const = default;
};
PrintRect PrintRectangle(int pageWidth, int pageHeight, int chartWidth, int chartHeight);

}  // namespace trendix
