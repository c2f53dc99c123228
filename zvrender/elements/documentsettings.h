#pragma once

#include "foundation/relaxedatomic.h"
#include <boost/property_tree/ptree_fwd.hpp>

#include <atomic>
#include <mutex>
#include <string>

// What the Word, PDF and PowerPoint elements keep of a paged document: the converter's
// page size and count, the page-cache digest, and the settings of the office editor.
// Written by the GUI thread and the page workers, read by render loops.
class DocumentSettings
{
public:
    DocumentSettings() = default;
    DocumentSettings(const DocumentSettings &) = delete;
    DocumentSettings &operator=(const DocumentSettings &) = delete;

    void copyFrom(const DocumentSettings &other);
    // Missing or malformed attributes take the defaults; a malformed md5 is dropped.
    void read(const boost::property_tree::wptree &node);
    void write(boost::property_tree::wptree &node) const;

    std::wstring md5() const;
    void setMd5(const std::wstring &digest);

    RelaxedAtomic<int> width{0};
    RelaxedAtomic<int> height{0};
    RelaxedAtomic<int> frames{0};
    RelaxedAtomic<bool> autoPlay{true};
    RelaxedAtomic<bool> loop{true};
    RelaxedAtomic<int> frameInterval{3};
    RelaxedAtomic<bool> colorReverse{false};
    RelaxedAtomic<bool> animation{false};
    RelaxedAtomic<int> outputWidth{2560};
    RelaxedAtomic<int> outputHeight{1440};
    RelaxedAtomic<bool> outputPageNum{false};
    RelaxedAtomic<int> pageNumSize{100};
    RelaxedAtomic<bool> outputSizeCustom{false};

private:
    mutable std::mutex m_md5Mutex;
    std::wstring m_md5;
};
