/*
 * Maps each numbered failure code to the fixed English message that CodedError carries as its
 * what() text, so a code raised deep in a reader reaches the user as readable text.
 */
#include "core/results/ErrorCodes.h"

namespace trendix {

std::string ErrorText(int code) {
  // Codes with no case, such as 104 or 107, fall to the default; CodedError(code, detail) then
  // builds " (detail)" with nothing before the parenthesis.
  switch (code) {
    case 1: return "File <selvar> path error";
    case 2: return "File <selvar> access error";
    case 3: return "File <selvar> read error";
    case 4: return "File <.dat> path error";
    case 5: return "File <.dat> access error";
    case 6: return "File <.dat> read error";
    case 7: return "File <.dat> read error. Check nil strings";
    case 8: return "File <.dat> read error. No data in file";
    case 99: return "Selvar file does not exist";
    case 100: return "Error open selvar file";
    case 101: return "Error reading from selvar file";
    case 102: return "End of file in selvar";
    case 103: return "File <selvar> is too big. Switch on \"seek\" or \"auto\" ReadMode";
    case 105: return "No intersection of parameter lists";
    case 106: return "Too much input parameters";
    case 108: return "Error: Start time points in <selvar> files are not equal";
    case 110: return "Write error. File <selvar>.bin";
    case 111: return "Number of Parameters out of range. List of parameters is not native";
    case 112: return "No such Parameter Name or Parameter List is not native";
    case 113: return "File contains only one record. Add new record or open another file";
    // This is the only message spanning several lines; its parts are joined with CR LF, so
    // whatever shows it prints three lines.
    case 114:
      return "Unable to compare files in \"seek\" mode:\r\n"
             "one of <selvar> files has OldFortran format.\r\n"
             "Switch on \"total\" ReadMode";
    case 116: return "Empty selvar Filename";
    case 1000: return "File <selvar> has no valid Selvar layout";
    default: return "";
  }
}

}  // namespace trendix
