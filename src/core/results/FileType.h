#pragma once
#include <string>

namespace trendix {

// What a file is taken for, by its name alone. The numbers are the kinds
// the load facts and project files speak of.
enum class FileType : int { Selvar = 0, Pl0 = 1, TextTable = 2, Project = 3 };

// File kind by the last four characters of a name: a project (".TDX"), a
// text table (".TXT", ".DAT"), ".PL0", else a Selvar file.
FileType FileKind(const std::string& name);

}  // namespace trendix
