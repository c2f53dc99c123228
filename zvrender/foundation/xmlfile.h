#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <string>
#include <string_view>

// Every XML file of the render library goes through these two: wide property trees,
// UTF-8 on disk, tab indentation, LF line ends. Attributes live under "<xmlattr>".

// False when the file cannot be opened, is malformed or nests elements deeper than
// kMaxXmlDepth; the tree is then left unchanged. Never throws.
bool readXmlUtf8(const std::wstring &path, boost::property_tree::wptree &tree);

// Writes through a temporary file in the same folder that is renamed over the target,
// so a crash or a full disk never leaves a truncated file. ownerOnly makes the file
// readable by its owner alone. False when nothing was written. Never throws.
bool writeXmlUtf8(const std::wstring &path, const boost::property_tree::wptree &tree, bool ownerOnly = false);

constexpr int kMaxXmlDepth = 64;

// The deepest element nesting of an XML text, found without building a tree (so that
// a hostile file cannot exhaust the parser's stack).
int xmlNestingDepth(std::string_view utf8);
