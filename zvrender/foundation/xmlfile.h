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
// so a crash or a full disk never leaves a truncated file. The text is read back before
// the rename: a tree that would not read back (an element name XML does not allow)
// leaves the old file as it was. ownerOnly makes the file readable by its owner alone.
// False when nothing was written. Never throws.
bool writeXmlUtf8(const std::wstring &path, const boost::property_tree::wptree &tree, bool ownerOnly = false);

// The XML text of a tree as every writer of ours makes it (indentCount characters of
// indent per level, 0 for none). A character XML cannot hold (a control character other
// than tab and line ends, a non-character, a lone surrogate) is written as U+FFFD: one
// such character in a name must not make the whole document unreadable. Throws what
// the writer throws.
std::wstring xmlText(const boost::property_tree::wptree &tree, wchar_t indent, int indentCount);

// Whether XML 1.0 can hold the character.
bool isXmlCharacter(wchar_t c);

constexpr int kMaxXmlDepth = 64;

// The deepest element nesting of an XML text, found without building a tree (so that
// a hostile file cannot exhaust the parser's stack).
int xmlNestingDepth(std::string_view utf8);
