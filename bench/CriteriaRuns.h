#pragma once
// The two runs the criteria benchmarks grade, shared so that the window's
// grading and the core's are measured on the same content.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/results/SelvarWriter.h"

// The reference run: a mean and one slow oscillation per parameter.
inline double CriteriaReference(int64_t r, int c) {
  const double t = 0.01 * static_cast<double>(r);
  return (1 + c % 17) + 0.1 * (1 + c % 5) * std::sin((0.5 + 0.01 * c) * t);
}

// The other run differs in every parameter, in four ways: hardly at all, a
// scale of up to 9.8 %, one spike of 20 %, an added oscillation.
inline double CriteriaOther(int64_t r, int c, int64_t records) {
  const double a = CriteriaReference(r, c);
  switch (c % 4) {
    case 0: return a * (1 + 1e-9);
    case 1: return a * (1 + 0.002 * (c % 50));
    case 2: return r == (int64_t{c} * 7919) % records ? 1.2 * a : a;
    default: return a + 0.5 * std::sin(3 * (0.5 + 0.01 * c) * 0.01 * static_cast<double>(r) + 1);
  }
}

// Writes run 1 (the reference) or run 2 (the other) of `params` parameters
// over `records` records to `path`, unless it is there already (the checked
// writer makes a file either complete or absent).
inline std::string WriteCriteriaRun(const std::string& path, int params, int64_t records, int run) {
  if (std::filesystem::exists(path)) return path;
  trendix::SelvarContent content;
  content.keys = {{"X(I)", 1, params, 1, 1}};
  content.title = "criteria benchmark run " + std::to_string(run);
  content.records = records;
  content.fill = [=](int64_t r, double* rec) {
    rec[0] = 0.01 * static_cast<double>(r);
    for (int c = 0; c < params; ++c) rec[c + 1] = run == 1 ? CriteriaReference(r, c) : CriteriaOther(r, c, records);
  };
  trendix::WriteSelvar(path, content);
  return path;
}
