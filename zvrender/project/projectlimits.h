#pragma once

#include "scene/zvscence.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <string>

// The counts that size a project's memory, bounded far above any real show (the
// README lists them). A file or a peer copy beyond one is refused before anything is
// built from it: a thousand displays would be a thousand output windows.
class ProjectLimits
{
public:
    static constexpr int kDisplays = 64;         // and so output windows
    static constexpr int kScreens = 1024;
    static constexpr int kPrograms = 10000;      // scenes of all scene groups
    static constexpr int kZonesPerProgram = ZvScence::kMaxZones;
    static constexpr int kLibraryItems = 100000; // elements of the library and the play lists, at every depth

    // Empty when the tree of the "project" element keeps to every limit; otherwise
    // what is over, as "1000 displays, more than 64".
    static std::string excess(const boost::property_tree::wptree &project);
};
