// make_selvar: writes Selvar files for tests, benchmarks and the demo.
//
//   make_selvar OUT [--layout binary|unformatted|old] [--marker W]
//               [--records N] [--columns N] [--demo] [--scram T] [--append]
//
// --demo writes the demo model (scalars, one- and two-index array keys with
// smooth transient signals; --scram moves the scram from 20 s, which gives a
// second run to compare); otherwise one array key "X(I)" of --columns
// columns holding a cheap deterministic signal, for large benchmark files.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "core/results/ErrorCodes.h"
#include "core/results/SelvarWriter.h"

using namespace trendix;

namespace {

// Each record is the time followed by the keys' values in key order: 1 + 1 + 1 + 4 + 30 + 10 + 1 =
// 48 values after the time, and k fills them below in that same order.
SelvarContent DemoModel(int64_t records, double scram) {
  SelvarContent c;
  c.title = "Demo transient: loss of feedwater, scram at 20 s";
  c.keys = {
      {"POWER", 1, 1, 1, 1},      {"PRESS.PRZ", 1, 1, 1, 1}, {"LEVEL.SG", 1, 1, 1, 1},
      {"FLOW.LOOP(I)", 1, 4, 1, 1}, {"T.CH6(I,K)", 1, 10, 1, 3}, {"VOID.CH6(I)", 1, 10, 1, 1},
      {"RHO.TOTAL", 1, 1, 1, 1},
  };
  c.records = records;
  c.fill = [scram](int64_t r, double* rec) {
    // Records are 0.05 s apart, so the default 20 s scram falls at record 400.
    const double t = 0.05 * static_cast<double>(r);
    const double after = t > scram ? t - scram : 0.0;
    // After the scram the two decay weights sum to 1, so power restarts from exactly 3000 and
    // decays. Before the scram, power wobbles within 2% of 3000.
    const double power = t < scram ? 3000.0 * (1.0 + 0.02 * std::sin(0.7 * t))
                                   : 3000.0 * (0.065 * std::exp(-after / 60.0) + 0.935 * std::exp(-after / 1.2));
    int k = 0;
    rec[0] = t;
    rec[++k] = power;
    rec[++k] = 15.7 + 0.6 * (1.0 - std::exp(-t / 8.0)) - (t > scram ? 1.1 * (1.0 - std::exp(-after / 15.0)) : 0.0);
    rec[++k] = 12.0 - 0.09 * t + 0.3 * std::sin(0.4 * t);
    // Loop flows begin falling at 30 s toward 20% of their starting value, and each loop runs 1%
    // above the one before it.
    for (int loop = 0; loop < 4; ++loop)
      rec[++k] = 4400.0 * (1.0 - (t > 30.0 ? 0.8 * (1.0 - std::exp(-(t - 30.0) / 12.0)) : 0.0)) *
                 (1.0 + 0.01 * loop);
    const double rel = power / 3000.0;
    // The cell index runs innermost, so the 30 values go channel by channel, ten cells each. The
    // channel factor lowers each later channel's power term by a further 8%.
    for (int ch = 0; ch < 3; ++ch)
      for (int cell = 0; cell < 10; ++cell) {
        const double z = (cell + 0.5) / 10.0;
        const double shape = std::sin(3.14159265358979 * z);
        rec[++k] = 290.0 + 35.0 * z + 300.0 * rel * shape * (1.0 - 0.08 * ch);
      }
    for (int cell = 0; cell < 10; ++cell) {
      const double z = (cell + 0.5) / 10.0;
      // The void fraction is clamped to the range 0 to 0.9.
      rec[++k] = std::max(0.0, std::min(0.9, (z - 0.45) * 1.4 * rel + 0.15 * (t > 30.0 ? 1.0 : 0.0) * z));
    }
    // Reactivity is 0 before the scram and tends toward -0.08 after it.
    rec[++k] = t < scram ? 0.0 : -0.08 * (1.0 - std::exp(-after / 0.5));
  };
  return c;
}

SelvarContent WideModel(int64_t records, int columns) {
  SelvarContent c;
  c.title = "Generated benchmark file";
  c.keys = {{"X(I)", 1, columns, 1, 1}};
  c.records = records;
  c.fill = [columns](int64_t r, double* rec) {
    const double t = 0.01 * static_cast<double>(r);
    rec[0] = t;
    // A cheap repeating pattern: for record 1, column 2, (31 + 34) % 1000 = 65, times 0.5 plus 2
    // gives 34.5.
    for (int i = 0; i < columns; ++i) rec[i + 1] = static_cast<double>((r * 31 + i * 17) % 1000) * 0.5 + i;
  };
  return c;
}

[[noreturn]] void Usage() {
  std::cerr << "usage: make_selvar OUT [--layout binary|unformatted|old] [--marker W] [--records N]\n"
               "                   [--columns N] [--demo] [--scram T] [--append]\n";
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') Usage();  // also --help: never a file named like an option
  std::string out = argv[1], layout = "binary";
  int marker = 4, columns = 100;
  int64_t records = 1000;
  bool demo = false, append = false;
  double scram = 20.0;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the option's value and moves i past it; an option given last without its value prints
    // the usage.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Usage();
      return argv[++i];
    };
    if (a == "--layout") layout = next();
    else if (a == "--marker") marker = std::atoi(next().c_str());
    else if (a == "--records") records = std::atoll(next().c_str());
    else if (a == "--columns") columns = std::atoi(next().c_str());
    else if (a == "--demo") demo = true;
    else if (a == "--scram") scram = std::atof(next().c_str());
    else if (a == "--append") append = true;
    else Usage();
  }
  WriteOptions o;
  // Any layout name other than old or unformatted selects binary.
  o.layout = layout == "old" ? SelvarLayout::OldSegmented
             : layout == "unformatted" ? SelvarLayout::Unformatted
                                       : SelvarLayout::Binary;
  o.markerWidth = marker;
  o.append = append;
  try {
    // A write failure exits with status 2, the same status as a usage error.
    WriteSelvar(out, demo ? DemoModel(records, scram) : WideModel(records, columns), o);
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
