/*
 * Builds the detached "F(Par)" plot from a session's file 1. It checks the column and list
 * position, then reads the Y column and any X column in one pass. Their limits come from the
 * stored file limits or from the values read. The plot's own undo zoom runs last.
 */
#include "core/session/CrossPlot.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "core/results/LoadedFile.h"

namespace trendix {

void RawLimits(const SessionData& s, int column, double& lo, double& hi) {
  const size_t c = static_cast<size_t>(column);
  lo = s.File1.ParMin[c];
  hi = s.File1.ParMax[c];
  if (c >= s.List.ParScale.size()) return;
  const ScaleStruct& sc = s.List.ParScale[c];
  // A zero factor would divide by zero, and the identity needs no undo, so both keep the loaded
  // limits. Example: amp 2, base 1 and limits 3..11 give 1..5; with amp -2 the pair comes out
  // swapped, and it is put back in order below.
  if (sc.amp == 0 || (sc.amp == 1.0 && sc.base == 0.0)) return;
  const double a = (lo - sc.base) / sc.amp, b = (hi - sc.base) / sc.amp;
  lo = sc.amp > 0 ? a : b;
  hi = sc.amp > 0 ? b : a;
}

DetachedPlot CrossPlot(const SessionData& s, int column, int choice, int axisDivisions) {
  const LoadedFile& f = s.File1;
  if (column < 0 || column >= static_cast<int>(s.Cat1.ParName.size()))
    throw std::out_of_range("no parameter column " + std::to_string(column));
  if (choice < 0 || choice > s.ListCount()) throw std::out_of_range("no list position " + std::to_string(choice));
  // List position choice - 1 maps through ListPar1 to a column; a choice of 0 means time and gives
  // -1.
  const int other = choice > 0 ? s.Maps.ListPar1[static_cast<size_t>(choice - 1)] : -1;

  DetachedPlot p;
  p.axisDivisions = axisDivisions;
  p.varn1 = p.yTitle = s.Cat1.ParName[static_cast<size_t>(column)];
  p.vart1 = s.Cat1.ParStem[static_cast<size_t>(column)];
  p.tt = f.Time;

  // Both columns in one pass over the file in seek mode.
  const size_t n = f.Time.size();
  // Each vector is sized before its span is taken, because the span points into that vector's
  // storage.
  p.y0.resize(n);
  std::vector<int> columns{column};
  std::vector<std::span<double>> outs{p.y0};
  if (other >= 0 && other != column) {
    p.x0.resize(n);
    columns.push_back(other);
    outs.push_back(p.x0);
  }
  ReadColumnsOf(f, columns, outs);
  // Choosing the Y column as X reads it once and copies it.
  if (other == column) p.x0 = p.y0;

  auto limits = [&](int c, const std::vector<double>& values, double& lo, double& hi) {
    if (f.InMemory())
      RawLimits(s, c, lo, hi);
    else
      BufferLimits(values, lo, hi);
  };
  double ylo = 0, yhi = 0, xlo = 0, xhi = 0;
  limits(column, p.y0, ylo, yhi);
  if (other >= 0) {
    p.varn2 = p.xTitle = s.Cat1.ParName[static_cast<size_t>(other)];
    p.vart2 = s.Cat1.ParStem[static_cast<size_t>(other)];
    limits(other, p.x0, xlo, xhi);
  } else {
    p.varn2 = p.vart2 = "Tau";
    p.x0 = f.Time;  // the title stays "Время, с"
    if (n > 0) xlo = f.Time.front(), xhi = f.Time.back();
  }
  // SetAxisRange takes the upper limit first.
  p.yAxis = SetAxisRange(yhi, ylo, axisDivisions);
  p.xAxis = SetAxisRange(xhi, xlo, axisDivisions);
  p.UndoZoom();
  p.SortForDrawing();
  return p;
}

}  // namespace trendix
