#pragma once

#include "element/zvelementtype.h"

#include <memory>
#include <string>

// Base class of every media element. (The element model fills this class in.)
class ZvElement : public std::enable_shared_from_this<ZvElement>
{
public:
    virtual ~ZvElement() = default;

    int type() const { return m_type; }
    std::wstring guid() const { return m_guid; }

protected:
    int m_type = ZV_ELEMENT_UNKNOWN;
    std::wstring m_guid;
};
