#pragma once

#include <boost/property_tree/ptree.hpp>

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

    std::atomic<int> width{0};
    std::atomic<int> height{0};
    std::atomic<int> frames{0};
    std::atomic<bool> autoPlay{true};
    std::atomic<bool> loop{true};
    std::atomic<int> frameInterval{3};
    std::atomic<bool> colorReverse{false};
    std::atomic<bool> animation{false};
    std::atomic<int> outputWidth{2560};
    std::atomic<int> outputHeight{1440};
    std::atomic<bool> outputPageNum{false};
    std::atomic<int> pageNumSize{100};
    std::atomic<bool> outputSizeCustom{false};

private:
    mutable std::mutex m_md5Mutex;
    std::wstring m_md5;
};
