// Small helpers around libxml2 for the locale module: parsing a document from
// memory without network access or entity expansion, and reading attributes
// and text content as UTF-8 strings.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace locale_xml {

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// nullptr when the bytes are not a well-formed document. The encoding comes
// from the byte-order mark or the XML declaration. The game's files never
// have a document type, so a document with one is refused as a whole: its
// entity declarations could make a few kilobytes expand to hundreds of
// megabytes when the text is read, or name files to pull in.
inline DocPtr Parse(std::span<const std::uint8_t> bytes, const char* name) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  DocPtr doc(xmlReadMemory(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<int>(bytes.size()), name, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (doc && (doc->intSubset != nullptr || doc->extSubset != nullptr)) return nullptr;
  return doc;
}

inline bool Is(const xmlNode* n, const char* name) {
  return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST name) == 0;
}

// The attribute's value, "" when absent.
inline std::string Attr(xmlNode* n, const char* name) {
  xmlChar* v = xmlGetProp(n, BAD_CAST name);
  if (!v) return {};
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

inline std::string Content(xmlNode* n) {
  xmlChar* v = xmlNodeGetContent(n);
  if (!v) return {};
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

}  // namespace locale_xml
