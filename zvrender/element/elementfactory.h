#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <memory>
#include <string>

class ZvElement;
class ZvFolderElement;

// The ways elements come into being. Every result is empty when nothing was made.

// The address a new web element starts with.
extern std::wstring defaultWebPageAddress;

// From an "element" node of a project (type from its "type" attribute). Folders read
// their children themselves; element nodes nested deeper than the XML depth limit are
// refused.
std::shared_ptr<ZvElement> createElementFromXml(const boost::property_tree::wptree &node);
// From a media file the user adds: type from the engine hook, sizes from the image
// reader or the FFmpeg libraries. An unset hook throws std::bad_function_call.
std::shared_ptr<ZvElement> GetImageInfomation(const std::wstring &path);
// A new generated element: caption, clock, capture devices, web page, stream, NDI.
std::shared_ptr<ZvElement> createElementByType(int type);
// A copy with a new guid; folders and play lists are not copied.
std::shared_ptr<ZvElement> cloneElement(const std::shared_ptr<ZvElement> &element);
// The first free default name of a caption, clock or stream in the engine language.
std::wstring defaultElementName(int type);
std::shared_ptr<ZvFolderElement> makeFolderElement(const std::wstring &name);
