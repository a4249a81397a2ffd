/*
 * Walks the string once, left to right, keeping a stack of open element names. Text and entities
 * are skipped, and comments and declarations are jumped over. End tags must match the top of the
 * stack, while start tags are parsed for their name and attributes and pushed unless they are
 * self-closing. The first problem found ends the walk with a message, and reaching the end with
 * elements still open is also an error.
 */
#pragma once
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace trendix::test {

// One element of a parsed document: its name, attributes, depth.
struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attrs;
  // The number of elements still open around this one, so the root is 0.
  int depth = 0;
};

// A strict little well-formedness check for the reports this program
// writes (XML, and HTML written as XHTML): tags balance, attributes are
// quoted and unique, '&' starts an entity. Fills the elements in document
// order; returns "" when well formed, else what is wrong.
inline std::string ParseXml(const std::string& s, std::vector<XmlElement>* out = nullptr) {
  std::vector<std::string> stack;
  size_t i = 0;
  auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.'; };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '&') {
      const size_t semi = s.find(';', i);
      // Only the shape is checked: there must be a ';' at most 8 characters after the '&'. For
      // example, in "&amp;" the ';' is 4 on. The entity name itself is not validated.
      if (semi == std::string::npos || semi - i > 8) return "bare & at " + std::to_string(i);
      i = semi + 1;
      continue;
    }
    if (c != '<') {
      ++i;
      continue;
    }
    if (s.compare(i, 4, "<!--") == 0) {
      const size_t e = s.find("-->", i);
      if (e == std::string::npos) return "open comment";
      i = e + 3;
      continue;
    }
    // Processing instructions and doctype declarations are skipped up to the first '>'.
    if (s.compare(i, 2, "<?") == 0 || s.compare(i, 2, "<!") == 0) {
      const size_t e = s.find('>', i);
      if (e == std::string::npos) return "open declaration";
      i = e + 1;
      continue;
    }
    if (s.compare(i, 2, "</") == 0) {
      size_t j = i + 2;
      while (j < s.size() && isName(s[j])) ++j;
      const std::string name = s.substr(i + 2, j - i - 2);
      if (j >= s.size() || s[j] != '>') return "bad end tag " + name;
      // The end tag must close the most recently opened element, so overlapping tags such as
      // <a><b></a> fail here.
      if (stack.empty() || stack.back() != name) return "end tag " + name + " does not close " + (stack.empty() ? "anything" : stack.back());
      stack.pop_back();
      i = j + 1;
      continue;
    }
    size_t j = i + 1;
    while (j < s.size() && isName(s[j])) ++j;
    XmlElement el;
    el.name = s.substr(i + 1, j - i - 1);
    if (el.name.empty()) return "bare < at " + std::to_string(i);
    el.depth = static_cast<int>(stack.size());
    for (;;) {
      while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
      if (j >= s.size()) return "open tag " + el.name;
      if (s[j] == '>' || s.compare(j, 2, "/>") == 0) break;
      size_t k = j;
      while (k < s.size() && isName(s[k])) ++k;
      const std::string attr = s.substr(j, k - j);
      // Only name="value" is accepted, with no spaces around '=' and double quotes only.
      if (attr.empty() || k + 1 >= s.size() || s[k] != '=' || s[k + 1] != '"') return "bad attribute in " + el.name;
      const size_t close = s.find('"', k + 2);
      if (close == std::string::npos) return "open attribute in " + el.name;
      const std::string value = s.substr(k + 2, close - k - 2);
      if (value.find('<') != std::string::npos) return "< in attribute " + attr;
      if (!el.attrs.emplace(attr, value).second) return "attribute " + attr + " twice in " + el.name;
      j = close + 1;
    }
    // Self-closing elements are recorded but never pushed, so they need no end tag.
    const bool selfClosing = s[j] == '/';
    if (!selfClosing) stack.push_back(el.name);
    if (out) out->push_back(el);
    i = j + (selfClosing ? 2 : 1);
  }
  if (!stack.empty()) return "unclosed " + stack.back();
  return "";
}

}  // namespace trendix::test
