/*
 * Runs the convert subcommand. A text table is read and rewritten in binary form, with a note on
 * standard error for each column whose name had to change. Any other input goes to
 * ConvertOldLayoutFile, and an input that function refuses is an error. Success prints
 * kConvertedMessage and returns 0.
 */
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "CliArgs.h"
#include "CliFiles.h"
#include "Commands.h"
#include "core/results/Catalogue.h"
#include "core/results/ConvertCommand.h"
#include "core/results/ErrorCodes.h"
#include "core/results/TextDataReader.h"
#include "core/util/TextEscape.h"

namespace trendix::cli {

int RunConvert(const Args& args) {
  CliArgs a(args, {}, {});
  if (a.Positional().size() != 2) throw UsageError("convert needs IN and OUT");
  const std::string in = a.Positional()[0];
  const std::string out = a.Positional()[1];
  if (FileKind(in) == FileType::TextTable) {
    LoadedFile table;
    std::string detail;
    const int code = ReadTextData(in, table, &detail);
    // Only a positive reader code is an error; detail carries the reader's message into the thrown
    // error.
    if (code > 0) throw CodedError(code, detail);
    for (const ColumnRename& r : WriteTableAsBinary(table, out))
      std::cerr << "renamed column " << r.column << ": \"" << EscapedText(r.from) << "\" is written as \""
                << EscapedText(r.to) << "\"\n";
  } else if (CheckInput(in); !ConvertOldLayoutFile(in, out)) {
    throw std::runtime_error(in + " is neither an old-layout Selvar file nor a text table: nothing to convert");
  }
  std::cout << kConvertedMessage << "\n";
  return 0;
}

}  // namespace trendix::cli
