// libFuzzer target: any bytes read as a settings or project file end in a
// store or an IniError naming the line, never a crash or a hang. A store
// that reads writes itself out and reads back the same sections and values,
// and a second write gives the same bytes. Settings and project reads of
// any store end in values or a ProjectError.
#include <cstdint>
#include <string>

#include "FuzzDefaults.h"
#include "core/output/IniStore.h"
#include "core/output/ProjectDocument.h"
#include "core/output/SettingsDocument.h"

using namespace trendix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniStore s;
  try {
    s = IniStore::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.tdx");
  } catch (const IniError& e) {
    if (e.line() < 1) __builtin_trap();
    return 0;
  }
  const std::string once = s.Serialize();
  const IniStore back = IniStore::Parse(once, "fuzz.tdx");
  if (back.Sections() != s.Sections()) __builtin_trap();
  for (const std::string& sec : s.Sections())
    for (const std::string& key : s.Keys(sec))
      if (back.Get(sec, key) != s.Get(sec, key)) __builtin_trap();
  if (back.Serialize() != once) __builtin_trap();
  // Typed reads of every value never throw.
  for (const std::string& sec : s.Sections())
    for (const std::string& key : s.Keys(sec)) {
      (void)s.ReadInteger(sec, key, 0);
      (void)s.ReadReal(sec, key, 0);
      (void)s.ReadColor(sec, key, 0);
    }
  // Read as settings and as a project: every value is clamped or refused.
  // Settings written over the file in place read back as written.
  const AppSettings settings = ReadSettings(s);
  IniStore updated = s;
  WriteSettings(settings, updated);
  const IniStore reread = IniStore::Parse(updated.Serialize(), "fuzz.ini");
  if (reread.ReadInteger("MainForm", "FormTop", -7) != settings.FormTop) __builtin_trap();
  if (reread.ReadInteger("ValForm", "Opaque", -7) != settings.options.ValueListOpacity) __builtin_trap();
  IniStore again = reread;
  WriteSettings(ReadSettings(reread), again);
  if (again.Serialize() != updated.Serialize()) __builtin_trap();
  try {
    const ProjectFile p = ReadProject(s, "fuzz.tdx", {});
    IniStore out;
    WriteProject(p, out);
  } catch (const ProjectError&) {
  }
  return 0;
}
