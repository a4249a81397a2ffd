/*
 * Places the time marker on one or two files' time axes and steps it sample by sample. SnapMarker
 * picks one of three cases: one file, two files sharing the axis `other`, or two files with their
 * own axes, which goes to NearestPair. StepPair moves on from a previous MarkPos over the merged
 * sample times. Times within 1e-5 of each other count as one point, so both files are then valid.
 */
#include "core/session/Marker.h"

#include <algorithm>
#include <cmath>

#include "core/util/TimeIndex.h"

namespace trendix {

MarkPos NearestPair(std::span<const double> time1, std::span<const double> time2, double t) {
  MarkPos p;
  p.valid1 = p.valid2 = false;
  p.idx1 = TimeIndex(time1, t);
  p.idx2 = TimeIndex(time2, t);
  // An empty axis is never indexed; its time counts as 0.
  const double a = time1.empty() ? 0 : time1[static_cast<size_t>(p.idx1)];
  const double b = time2.empty() ? 0 : time2[static_cast<size_t>(p.idx2)];
  if (std::fabs(a - b) <= 1e-5) {
    p.valid1 = p.valid2 = true;
  } else if (std::fabs(a - t) < std::fabs(b - t)) {
    p.valid1 = true;
  } else {
    p.valid2 = true;
  }
  p.time = p.valid1 ? a : b;
  p.index = p.valid1 ? p.idx1 : p.idx2;
  return p;
}

MarkPos SnapMarker(bool compare, bool sameTime, std::span<const double> time1, std::span<const double> time2,
                   std::span<const double> other, double t) {
  MarkPos p;
  if (!compare) {
    p.idx1 = p.idx2 = p.index = TimeIndex(time1, t);
    p.time = time1.empty() ? 0 : time1[static_cast<size_t>(p.idx1)];
    return p;
  }
  if (sameTime) {
    const int c = TimeIndex(other, t);
    // The shared index is clamped into each file. For example, c = 7 with a time1 of 5 samples
    // gives idx1 = 4 and valid1 false.
    const int last1 = std::max(0, static_cast<int>(time1.size()) - 1);
    const int last2 = std::max(0, static_cast<int>(time2.size()) - 1);
    p.idx1 = std::min(c, last1);
    p.idx2 = std::min(c, last2);
    p.valid1 = p.idx1 == c;
    p.valid2 = p.idx2 == c;
    p.index = std::max(p.idx1, p.idx2);
    // The index is clamped again to the size of `other`, so the read stays inside that axis.
    p.time = other.empty() ? 0 : other[static_cast<size_t>(std::min<int>(p.index, int(other.size()) - 1))];
    return p;
  }
  return NearestPair(time1, time2, t);
}

MarkPos StepPair(std::span<const double> time1, std::span<const double> time2, const MarkPos& from, bool right) {
  const int last1 = static_cast<int>(time1.size()) - 1;
  const int last2 = static_cast<int>(time2.size()) - 1;
  MarkPos p = from;
  if (last1 < 0 || last2 < 0) return p;
  // The next sample of each file; a file at its end stays where it is.
  const int a = right ? std::min(from.idx1 + 1, last1) : std::max(from.idx1 - 1, 0);
  const int b = right ? std::min(from.idx2 + 1, last2) : std::max(from.idx2 - 1, 0);
  const double ta = time1[static_cast<size_t>(a)], tb = time2[static_cast<size_t>(b)];
  // A file is stuck when its clamped step did not move, e.g. idx1 already at last1 while stepping
  // right.
  const bool stuck1 = a == from.idx1, stuck2 = b == from.idx2;
  bool v1 = false, v2 = false;
  if (std::fabs(ta - tb) <= 1e-5) {
    v1 = v2 = true;
  } else if (right ? ta < tb : ta > tb) {
    v1 = true;  // file 1's next sample comes first
  } else {
    v2 = true;
  }
  // A file that cannot move yields to the other; both stuck: both shown.
  if (stuck1 && stuck2) {
    v1 = v2 = true;
  } else if (stuck1) {
    v1 = false;
    v2 = true;
  } else if (stuck2) {
    v1 = true;
    v2 = false;
  }
  p.valid1 = v1;
  p.valid2 = v2;
  if (v1) p.idx1 = a;
  if (v2) p.idx2 = b;
  p.time = v1 ? ta : tb;
  p.index = v1 ? a : b;
  return p;
}

}  // namespace trendix
