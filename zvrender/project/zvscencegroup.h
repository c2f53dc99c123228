#pragma once

#include <list>
#include <memory>
#include <string>

class ZvScence;

// A named group of programs (scenes of canvas type 2), in tile order. Names may repeat.
struct ZvScenceGroup
{
    std::wstring name;
    std::list<std::shared_ptr<ZvScence>> scenes;
};
