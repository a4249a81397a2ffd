/*
 * Tests how BuildCatalogue turns a Selvar key table into per-column names, stems, a sort order and
 * array profiles. It also tests key text extraction, matching two catalogues into lists, per-row
 * list state, file kinds and parsing a name back into index ranges. Most tests build a LoadedFile
 * with Header and pass it to BuildCatalogue, whose first argument selects compare mode. The last
 * test reads a real fixture file, and StoreHeader has to run between LoadResultFile and
 * BuildCatalogue. MatchCatalogues or SingleFileList produce the ListMaps that KeysLogLine and
 * PrepareList consume.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Fixtures.h"
#include "core/results/Catalogue.h"
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"
#include "core/results/SelvarReader.h"

namespace trendix {
namespace {

using Names = std::vector<std::string>;

// The stored header of a Selvar file with these keys, as StoreHeader leaves
// it: index groups of m integers, raw key fields padded with blanks.
LoadedFile Header(const std::vector<KeySpec>& keys, int m = 6, int32_t valueCount = 0) {
  // Key n's group of m integers starts at IndexTable[n*m+1] and its text sits at KeyNames[n+1], so
  // entry 0 of both lists stays unused.
  LoadedFile f;
  f.path = "model.sv";
  f.KeyCount = static_cast<int32_t>(keys.size());
  f.IndexLen = f.KeyCount * m;
  f.TitleLen = 78;
  // One extra slot so that the last group, which ends at index IndexLen, is still in range.
  f.IndexTable.assign(static_cast<size_t>(f.IndexLen) + 1, 0);
  f.KeyNames.AppendEmpty(1);
  int64_t columns = 0;
  for (size_t n = 0; n < keys.size(); ++n) {
    const KeySpec& k = keys[n];
    int32_t* g = &f.IndexTable[n * m + 1];
    // The group holds the 1-based key number and then i1, i2, k1, k2; with m of 9 the last four
    // integers stay zero.
    g[0] = static_cast<int32_t>(n + 1);
    g[1] = k.i1;
    g[2] = k.i2;
    g[3] = k.k1;
    g[4] = k.k2;
    std::string field = k.text;
    // With 9 integers per key the text goes into the 60-byte second field, otherwise into the
    // 40-byte first field.
    field.resize(m == 9 ? 60 : 40, ' ');
    if (m == 9)
      f.KeyNames.push_back({}, field);
    else
      f.KeyNames.push_back(field);
    // Capped: the huge ranges of the refused headers need no real count.
    const int64_t ni = std::clamp<int64_t>(int64_t{k.i2} - k.i1 + 1, 0, 1'000'000);
    const int64_t nk = std::clamp<int64_t>(int64_t{k.k2} - k.k1 + 1, 0, 1'000'000);
    // The lower clamp makes an inverted range count zero columns; for example, i 1..3 and k 1..2
    // add 3*2 = 6 columns.
    columns = std::min<int64_t>(columns + ni * nk, 1'000'000);
  }
  // By default there is one more value than columns, so ParCount equals the column count: a scalar
  // TEMP gives ValueCount 2 and ParCount 1.
  f.ValueCount = valueCount ? valueCount : static_cast<int32_t>(columns + 1);
  f.ParCount = f.ValueCount - 1;
  return f;
}

// One table row: the key specs and the names and stems expected for every column, in column order.
struct NameCase {
  const char* what;
  std::vector<KeySpec> keys;
  Names names;
  Names stems;
};

TEST(Catalogue, NamesAndStemsOfEveryKeyShape) {
  const NameCase cases[] = {
      {"scalar", {{"TEMP", 1, 1, 1, 1}}, {"TEMP"}, {"TEMP"}},
      {"two-index, first index fastest",
       {{"VOID.CH(I,K)", 1, 3, 1, 2}},
       {"VOID.CH(1,1)", "VOID.CH(2,1)", "VOID.CH(3,1)", "VOID.CH(1,2)", "VOID.CH(2,2)", "VOID.CH(3,2)"},
       {"VOID_CH_1_1", "VOID_CH_2_1", "VOID_CH_3_1", "VOID_CH_1_2", "VOID_CH_2_2", "VOID_CH_3_2"}},
      {"one-index", {{"VOID.CH6(I)", 1, 1, 1, 1}}, {"VOID.CH6(1)"}, {"VOID_CH6_1"}},
      {"only the first dot of a stem", {{"A.B.C(I)", 2, 3, 1, 1}}, {"A.B.C(2)", "A.B.C(3)"}, {"A_B.C_2", "A_B.C_3"}},
      {"negative one-index range keeps its own text", {{"T.IN(HOT)", -1, -1, 1, 1}}, {"T.IN(HOT)"}, {"T_IN_HOT"}},
      {"negative two-index ranges", {{"Q(IN,OUT)", -1, -1, -2, -2}}, {"Q(IN,OUT)"}, {"Q_IN_OUT"}},
      {"negative first index only", {{"R(A,K)", -3, -3, 1, 2}}, {"R(A,1)", "R(A,2)"}, {"R_A_1", "R_A_2"}},
      {"second index negative on one side only stays numeric",
       {{"S(I,K)", 1, 1, -1, 1}},
       {"S(1,-1)", "S(1,0)", "S(1,1)"},
       {"S_1_-1", "S_1_0", "S_1_1"}},
      // The last character of a key text is one code page byte, even where
      // UTF-8 needs two.
      {"own text before a last Cyrillic letter",
       {{"\xC6(A\xC1", -1, -1, 1, 1}, {"\xC6(IN,OUT\xC1", -1, -1, -2, -2}},
       {"\xD0\x96(A)", "\xD0\x96(IN,OUT)"},
       {"\xD0\x96_A", "\xD0\x96_IN_OUT"}},
      {"mixed-sign first index names every column", {{"M(I)", -1, 1, 1, 1}}, {"M(I)", "M(I)", "M(I)"},
       {"M_I", "M_I", "M_I"}},
      {"an inverted range has no columns",
       {{"A", 1, 1, 1, 1}, {"GONE(I)", 3, 1, 1, 1}, {"B(I)", 1, 2, 1, 1}, {"NONE(I,K)", 2, 1, 0, 2'000'000'000}},
       {"A", "B(1)", "B(2)"},
       {"A", "B_1", "B_2"}},
  };
  for (const NameCase& c : cases) {
    // Each case runs with both key layouts, so the 40- and 60-byte text fields must give the same
    // names.
    for (int m : {6, 9}) {
      const Catalogue cat = BuildCatalogue(false, Header(c.keys, m));
      EXPECT_EQ(cat.ParName.Strings(), c.names) << c.what << ", " << m << " integers per key";
      EXPECT_EQ(cat.ParStem.Strings(), c.stems) << c.what;
      EXPECT_EQ(cat.ParCount, static_cast<int32_t>(c.names.size())) << c.what;
    }
  }
}

// SortOrder lists column indices by name. With B in column 0 and A(1)..A(3) in columns 1..3, the
// order is {1,2,3,0}; for the prefix case, A in column 2 comes before AB(1) and AB(2), giving
// {2,0,1}.
TEST(Catalogue, SortOrderIsOrdinalAndStable) {
  struct Case {
    const char* what;
    std::vector<KeySpec> keys;
    IntArray order;
  } cases[] = {
      {"key columns stay in index order", {{"B", 1, 1, 1, 1}, {"A(I)", 1, 3, 1, 1}}, {1, 2, 3, 0}},
      {"equal texts keep file order", {{"X", 1, 1, 1, 1}, {"A", 1, 1, 1, 1}, {"X", 1, 1, 1, 1}}, {1, 0, 2}},
      {"upper case before lower case", {{"a", 1, 1, 1, 1}, {"B", 1, 1, 1, 1}}, {1, 0}},
      // Code page 1251 letters (0xC0 and up) sort after every ASCII letter.
      {"code page bytes compare unsigned", {{"\xC0\xC1", 1, 1, 1, 1}, {"Z", 1, 1, 1, 1}}, {1, 0}},
      {"a prefix sorts first", {{"AB(I)", 1, 2, 1, 1}, {"A", 1, 1, 1, 1}}, {2, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildCatalogue(false, Header(c.keys)).SortOrder, c.order) << c.what;
  // Names are UTF-8 inside the program.
  EXPECT_EQ(BuildCatalogue(false, Header({{"\xC0\xC1(I)", 1, 1, 1, 1}})).ParName[0], "\xD0\x90\xD0\x91(1)");
}

// A key list of these (st40, st60) texts after the empty entry 0.
KeyTextList Keys(const std::vector<std::pair<std::string, std::string>>& texts) {
  // Entry 0 is empty as in Header, so KeyText numbers keys from 1.
  KeyTextList list;
  list.AppendEmpty(1);
  for (const auto& [st40, st60] : texts) list.push_back(st40, st60);
  return list;
}

TEST(Catalogue, KeyTextOfEachFieldAndKind) {
  const KeyTextList selvar = Keys({{std::string("ABC DEF") + std::string(33, ' '), ""},
                                   {std::string("XY\0Z", 4) + std::string(36, ' '), ""},
                                   // The first byte is always taken, a leading blank too.
                                   {std::string(" LEAD TAIL") + std::string(30, ' '), ""},
                                   {std::string(40, ' '), ""},
                                   {std::string("\0Z", 2) + std::string(38, ' '), ""}});
  // A 40-byte field is cut at the first blank or NUL after its first byte: "ABC DEF" gives "ABC"
  // and "XY\0Z" gives "XY". An all-blank field keeps its one blank, and a key number past the list
  // (6) gives an empty text.
  EXPECT_EQ(KeyText(0, selvar, 1), "ABC");
  EXPECT_EQ(KeyText(0, selvar, 2), "XY");
  EXPECT_EQ(KeyText(0, selvar, 3), " LEAD");
  EXPECT_EQ(KeyText(0, selvar, 4), " ");
  EXPECT_EQ(KeyText(0, selvar, 5), "");
  EXPECT_EQ(KeyText(0, selvar, 6), "");
  std::string field60 = "LONG.NAME(I)" + std::string(48, ' ');
  // With an empty 40-byte field the 60-byte field is read and cut the same way.
  EXPECT_EQ(KeyText(0, Keys({{"", field60}}), 1), "LONG.NAME(I)");
  // A 60-byte field that starts with NUL is taken as empty.
  field60[0] = '\0';
  EXPECT_EQ(KeyText(0, Keys({{"SHORT" + std::string(35, ' '), field60}}), 1), "SHORT");
  // Tables: whole strings, st40 winning over st60.
  EXPECT_EQ(KeyText(2, Keys({{"", "sixty name"}}), 1), "sixty name");
  EXPECT_EQ(KeyText(2, Keys({{"forty", "sixty name"}}), 1), "forty");
}

// The three cases have 4+1 = 5 columns where ValueCount 5 leaves room for 4, an i and k range of
// about 4e9 each, and an IndexLen of 4 for one key. Each error must carry the file's path both in
// path() and in its message.
TEST(Catalogue, RefusesKeysThatOverrunTheRecord) {
  struct Case {
    const char* what;
    LoadedFile file;
  } cases[] = {
      {"sizes add up past ValueCount - 1", Header({{"A(I)", 1, 4, 1, 1}, {"B", 1, 1, 1, 1}}, 6, 5)},
      {"ranges whose product overflows",
       Header({{"HUGE(I,K)", -2'000'000'000, 2'000'000'000, -2'000'000'000, 2'000'000'000}}, 6, 10)},
      {"fewer than five integers per key", [] {
         LoadedFile f = Header({{"A", 1, 1, 1, 1}});
         f.IndexLen = 4;
         return f;
       }()},
  };
  for (const Case& c : cases) {
    try {
      BuildCatalogue(false, c.file);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.path(), "model.sv") << c.what;
      EXPECT_NE(std::string(e.what()).find("model.sv"), std::string::npos) << c.what;
    }
  }
  // The reader's column total saturates instead of overflowing.
  const LoadedFile huge = Header({{"H(I,K)", -2'000'000'000, 2'000'000'000, -2'000'000'000, 2'000'000'000},
                                  {"G(I,K)", -2'000'000'000, 2'000'000'000, -2'000'000'000, 2'000'000'000}});
  // A single key's product, about 1.6e19, already exceeds the int64 maximum, so the total is
  // pinned there.
  EXPECT_EQ(KeyColumnTotal(huge.IndexTable, huge.KeyCount, huge.IndexLen), std::numeric_limits<int64_t>::max());
  // Fewer columns than the record holds is fine: the rest has no name.
  EXPECT_EQ(BuildCatalogue(false, Header({{"A", 1, 1, 1, 1}}, 6, 4)).ParCount, 1);
}

// One profile as compared in the tests: display name, stem and the columns along it; the defaulted
// == compares all three.
struct Profile {
  std::string name, stem;
  IntArray cols;
  bool operator==(const Profile&) const = default;
};

// Gathers the catalogue's parallel profile arrays into records, for index p below ProfileCount.
std::vector<Profile> ProfilesOf(const Catalogue& c) {
  std::vector<Profile> out;
  for (int p = 0; p < c.ProfileCount; ++p) out.push_back({c.ProfileNames[p], c.ProfileStems[p], c.ProfileCols[p]});
  return out;
}

// Columns run i fastest. In the first case T(1,1)..T(3,3) fill columns 1..9 after S, so T(I,2) is
// {4,5,6} and T(2,K) is {2,5,8}. A profile's stem repeats its fixed index in both places, as in
// T_2_2. A direction with only two values gives no profile, as with P and Q. Profiles come in key
// text order, so B precedes C although C's columns come first.
TEST(Catalogue, ProfilesOfEveryShape) {
  struct Case {
    const char* what;
    std::vector<KeySpec> keys;
    std::vector<Profile> profiles;
  } cases[] = {
      {"both indices long: along the first at each k, then along the second at each i",
       {{"S", 1, 1, 1, 1}, {"T(I,K)", 1, 3, 1, 3}},
       {{"T(I,1)", "T_1_1", {1, 2, 3}},
        {"T(I,2)", "T_2_2", {4, 5, 6}},
        {"T(I,3)", "T_3_3", {7, 8, 9}},
        {"T(1,K)", "T_1_1", {1, 4, 7}},
        {"T(2,K)", "T_2_2", {2, 5, 8}},
        {"T(3,K)", "T_3_3", {3, 6, 9}}}},
      {"two values of i: the two profiles along k",
       {{"U(I,K)", 1, 2, 1, 3}},
       {{"U(1,K)", "U_1_1", {0, 2, 4}}, {"U(2,K)", "U_2_2", {1, 3, 5}}}},
      {"two values of k: the two profiles along i",
       {{"V(I,K)", 4, 6, 1, 2}},
       {{"V(I,1)", "V_1_1", {0, 1, 2}}, {"V(I,2)", "V_2_2", {3, 4, 5}}}},
      {"one value of i", {{"W(I,K)", 5, 5, 1, 3}}, {{"W(5,K)", "W_5_5", {0, 1, 2}}}},
      {"one value of k", {{"Y(I,K)", 1, 4, 2, 2}}, {{"Y(I,2)", "Y_2_2", {0, 1, 2, 3}}}},
      {"one-index key", {{"Z.A(I)", 1, 4, 1, 1}}, {{"Z.A(I)", "Z.A", {0, 1, 2, 3}}}},
      {"two values only is no array", {{"P(I)", 1, 2, 1, 1}, {"Q(I,K)", 1, 2, 1, 2}}, {}},
      {"array keys in text order",
       {{"C(I)", 1, 3, 1, 1}, {"B(I)", 1, 3, 1, 1}},
       {{"B(I)", "B", {3, 4, 5}}, {"C(I)", "C", {0, 1, 2}}}},
  };
  for (const Case& c : cases) {
    const Catalogue cat = BuildCatalogue(false, Header(c.keys));
    EXPECT_EQ(ProfilesOf(cat), c.profiles) << c.what;
    // In compare mode no profiles are built for any of these keys.
    EXPECT_EQ(BuildCatalogue(true, Header(c.keys)).ProfileCount, 0) << c.what << ": compare mode builds none";
  }
}

// One scalar key per name, built in compare mode, for tests that only need names.
Catalogue NamesOnly(const Names& names) {
  std::vector<KeySpec> keys;
  for (const std::string& n : names) keys.push_back({n, 1, 1, 1, 1});
  return BuildCatalogue(true, Header(keys));
}

TEST(Catalogue, IntersectionPairsFirstOccurrenceInListOrder) {
  // File 2 holds "X(1)" twice: from key "X(I)" (column 0) and from key
  // "X(1)" (column 2); the latter sorts first, so it is the partner.
  const Catalogue c1 = BuildCatalogue(true, Header({{"D", 1, 1, 1, 1}, {"X(1)", 1, 1, 1, 1}, {"A", 1, 1, 1, 1}}));
  const Catalogue c2 =
      BuildCatalogue(true, Header({{"X(I)", 1, 1, 1, 1}, {"A", 1, 1, 1, 1}, {"X(1)", 1, 1, 1, 1}, {"Q", 1, 1, 1, 1}}));
  // ListPar1 and ListPar2 pair the matches in c1's sort order, A (c1 column 2, c2 column 1) and
  // then X(1). NativePar1 and NativePar2 hold the same matched columns in ascending column order.
  const ListMaps m = MatchCatalogues(c1, c2);
  EXPECT_EQ(m.ListCount, 2);
  EXPECT_EQ(m.ListPar1, (IntArray{2, 1}));  // A, X(1)
  EXPECT_EQ(m.ListPar2, (IntArray{1, 2}));
  EXPECT_EQ(m.NativePar1, (IntArray{1, 2}));
  EXPECT_EQ(m.NativePar2, (IntArray{1, 2}));
  EXPECT_EQ(KeysLogLine(true, m, c1.ParCount, c2.ParCount), ">> 2/5 intersection keys.");

  EXPECT_EQ(MatchCatalogues(NamesOnly({"A", "B"}), NamesOnly({"C"})).ListCount, 0);

  // A single file lists every column: ListPar1 in sort order (A, D, X(1) are columns 2, 0, 1) and
  // NativePar1 in column order.
  const ListMaps one = SingleFileList(c1);
  EXPECT_EQ(one.ListCount, 3);
  EXPECT_EQ(one.ListPar1, (IntArray{2, 0, 1}));
  EXPECT_EQ(one.NativePar1, (IntArray{0, 1, 2}));
  EXPECT_EQ(KeysLogLine(false, one, c1.ParCount, 0), ">> 3 keys.");
}

TEST(Catalogue, SameListsNeedsEqualHeadersAndNames) {
  // f1 and f2 are built alike. lastDiffers shifts B's range so its names become B(2) and B(3).
  // wider keeps the names but sets ValueCount 9 instead of the default 3+1 = 4, which SameLists
  // must reject.
  const LoadedFile f1 = Header({{"A", 1, 1, 1, 1}, {"B(I)", 1, 2, 1, 1}});
  const LoadedFile f2 = Header({{"A", 1, 1, 1, 1}, {"B(I)", 1, 2, 1, 1}});
  const LoadedFile lastDiffers = Header({{"A", 1, 1, 1, 1}, {"B(I)", 2, 3, 1, 1}});
  const LoadedFile wider = Header({{"A", 1, 1, 1, 1}, {"B(I)", 1, 2, 1, 1}}, 6, 9);
  const Catalogue c1 = BuildCatalogue(true, f1), c2 = BuildCatalogue(true, f2);
  EXPECT_TRUE(NamesEqual(c1, c2));
  EXPECT_TRUE(SameLists(f1, f2, c1, c2));
  const Catalogue c3 = BuildCatalogue(true, lastDiffers);
  EXPECT_FALSE(NamesEqual(c1, c3));
  EXPECT_FALSE(SameLists(f1, lastDiffers, c1, c3));
  EXPECT_FALSE(SameLists(f1, wider, c1, BuildCatalogue(true, wider)));
  EXPECT_FALSE(NamesEqual(c1, NamesOnly({"A", "B(1)"})));
}

TEST(Catalogue, PrepareListSizesThePerRowState) {
  const Catalogue c1 = NamesOnly({"C", "A", "B"});
  const ListMaps one = SingleFileList(c1);
  // Rows follow column order, not sort order: for C, A, B, ListPar1 is {1,2,0}, while RowPar1 is
  // {0,1,2}. Each parameter starts with colour 0 and a scale of amplitude 1 and base 0.
  ListState s = PrepareList(false, c1, one);
  EXPECT_EQ(s.SlotPar, IntArray(4, -1));
  EXPECT_EQ(s.ParColor, std::vector<uint32_t>(3, 0u));
  ASSERT_EQ(s.ParScale.size(), 3u);
  EXPECT_EQ(s.ParScale[2].amp, 1.0);
  EXPECT_EQ(s.ParScale[2].base, 0.0);
  EXPECT_EQ(s.RowPar1, (IntArray{0, 1, 2}));
  EXPECT_TRUE(s.RowPar2.empty());

  const ListMaps pair = MatchCatalogues(c1, NamesOnly({"B", "C"}));
  // The pair matches C (columns 0 and 1) and B (columns 2 and 0), so the rows take c1 columns
  // {0,2} and c2 columns {0,1}.
  s = PrepareList(true, c1, pair);
  EXPECT_EQ(s.SlotPar, IntArray(3, -1));
  EXPECT_EQ(s.ParColor.size(), 3u);
  EXPECT_EQ(s.RowPar1, (IntArray{0, 2}));
  EXPECT_EQ(s.RowPar2, (IntArray{0, 1}));
}

TEST(Catalogue, FileKindByTheLastFourCharacters) {
  // The kind depends only on the last four characters, in any case: ".dat" and ".txt" give 2,
  // ".tdx" 3, ".pl0" 1, and anything else or a name under four characters 0.
  const std::pair<const char*, int> cases[] = {
      {"run.Dat", 2}, {"run.txt", 2}, {"RUN.DAT", 2}, {".dat", 2},   {"run.dat.sv", 0}, {"run.tdx", 3},
      {"run.PL0", 1}, {"run.pl0", 1}, {"dat", 0},     {"", 0},       {"run.data", 0},   {"run", 0},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(static_cast<int>(FileKind(name)), kind) << name;
}

// A plain number sets both ends of a range. A negative number, a leading zero, text or a third
// field gives -1,-1, and a one-index name leaves k at 1,1. Feeding the ranges back through Header
// must rebuild every name, because -1,-1 ranges keep the key's own text.
TEST(Catalogue, IndexForNameRebuildsTheName) {
  struct Case {
    const char* name;
    IndexStruct ix;
  } cases[] = {
      {"TEMP", {1, 1, 1, 1}},        {"P.CH6(3)", {3, 3, 1, 1}},  {"P(A)", {-1, -1, 1, 1}},
      {"P(-2)", {-1, -1, 1, 1}},     {"P(03)", {-1, -1, 1, 1}},   {"Q(1,2)", {1, 1, 2, 2}},
      {"Q(A,2)", {-1, -1, 2, 2}},    {"Q(1,B)", {1, 1, -1, -1}},  {"Q(1,2,3)", {1, 1, -1, -1}},
  };
  std::vector<KeySpec> keys;
  for (const Case& c : cases) {
    const IndexStruct x = IndexForName(c.name);
    EXPECT_EQ(std::vector<int>({x.i1, x.i2, x.k1, x.k2}), std::vector<int>({c.ix.i1, c.ix.i2, c.ix.k1, c.ix.k2}))
        << c.name;
    keys.push_back({c.name, x.i1, x.i2, x.k1, x.k2});
  }
  // The rules of a Selvar file give every name back.
  Names expected;
  for (const Case& c : cases) expected.push_back(c.name);
  EXPECT_EQ(BuildCatalogue(false, Header(keys)).ParName.Strings(), expected);
}

TEST(Catalogue, LoadedFileOfTheSmallModel) {
  test::TempDir dir;
  const std::string path = test::MakeFile(dir, "small", SelvarLayout::Unformatted, 4, 3);
  LoadedFile f;
  LoadLog log;
  LoadConfig cfg;
  cfg.path = path;
  const LoadResult r = LoadResultFile(cfg, f, log);
  ASSERT_EQ(r.code, 0);
  // BuildCatalogue reads only the stored header fields, so StoreHeader must copy the loaded header
  // into f first.
  StoreHeader(r.header, f);
  const Catalogue c = BuildCatalogue(false, f);
  EXPECT_EQ(c.ParName.Strings(), (Names{"TEMP", "P.CH6(1)", "P.CH6(2)", "P.CH6(3)", "VOID.CH(1,1)", "VOID.CH(2,1)",
                              "VOID.CH(1,2)", "VOID.CH(2,2)", "FLOW"}));
  // FLOW (column 8) sorts first and TEMP (column 0) after P.CH6. Only P.CH6 has three values along
  // an index, so it is the only profile.
  EXPECT_EQ(c.SortOrder, (IntArray{8, 1, 2, 3, 0, 4, 5, 6, 7}));
  EXPECT_EQ(ProfilesOf(c), (std::vector<Profile>{{"P.CH6(I)", "P.CH6", {1, 2, 3}}}));
}

}  // namespace
}  // namespace trendix
