#pragma once
#include "core/results/FileType.h"
#include <cstdint>
#include <string>
#include <vector>

#include "core/results/Common.h"
#include "core/results/LoadedFile.h"

namespace trendix {

// The parameter catalogue of one loaded file: a display name and a
// file-name stem per column, the alphabetical order and, in one-file mode,
// the profiles of array keys for the movie.
struct Catalogue {
  int32_t ParCount = 0;
  TextList ParName;                  // UTF-8, e.g. "T.CH6(1,2)"
  TextList ParStem;                  // e.g. "T_CH6_1_2"
  IntArray SortOrder;                // columns in alphabetical order of their keys
  int32_t ProfileCount = 0;
  std::vector<std::string> ProfileNames;
  std::vector<std::string> ProfileStems;
  Int2Array ProfileCols;
};

// The text of key n (1-based) of a file of the given kind, as the file's
// code page 1251 bytes ("" when n is out of range).
std::string KeyText(int fileKind, const KeyTextList& keyNames, int n);

// Index ranges under which a one-column key named `text` (code page 1251)
// gets exactly that text as its display name: numbers for plain decimal
// indices, negative ranges (the key's own index text) otherwise.
IndexStruct IndexForName(const std::string& text);

// Builds the catalogue of a file whose header is stored. Throws FileError
// (naming the file) when the key sizes add up to more than ValueCount - 1.
Catalogue BuildCatalogue(bool compareMode, const LoadedFile& file);

// The rows of the parameter list: one file, or the intersection of two.
struct ListMaps {
  int32_t ListCount = 0;
  IntArray ListPar1, ListPar2;      // row -> column, alphabetical
  IntArray NativePar1, NativePar2;  // the same columns ascending (file order)
};

ListMaps SingleFileList(const Catalogue& c1);
ListMaps MatchCatalogues(const Catalogue& c1, const Catalogue& c2);
bool NamesEqual(const Catalogue& c1, const Catalogue& c2);
// Header values agree and the name lists are equal.
bool SameLists(const LoadedFile& f1, const LoadedFile& f2, const Catalogue& c1, const Catalogue& c2);

// Per-row state of the parameter list after a load.
struct ListState {
  std::vector<uint32_t> ParColor;  // per file-1 column, 0x00BBGGRR
  std::vector<ScaleStruct> ParScale;
  IntArray SlotPar;  // slot -> column, -1 free; 3 in compare mode, ListCount + 1 otherwise
  IntArray RowPar1, RowPar2;
};

ListState PrepareList(bool compareMode, const Catalogue& c1, const ListMaps& maps);
// ">> N keys." or ">> N/M intersection keys."
std::string KeysLogLine(bool compareMode, const ListMaps& maps, int32_t parCount1, int32_t parCount2);


}  // namespace trendix
