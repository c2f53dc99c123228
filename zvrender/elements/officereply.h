#pragma once

#include <string>

// The office converter's answer on its standard output: "count,width,height", three
// whole decimal numbers and nothing else. Anything else is no answer.
struct OfficeReply
{
    // The largest page count and page side that the elements accept: they size loops
    // over page files and the zone a page is placed in.
    static constexpr int kMaxPages = 20000;
    static constexpr int kMaxSide = 1 << 20;

    int count = 0;
    int width = 0;
    int height = 0;

    // Splits at commas (a run of commas is one separator); exactly three fields, each an
    // optional sign and digits only. A line break or a space anywhere fails it.
    static bool parse(const std::string &text, OfficeReply &reply);
    // Whether the numbers are ones a document can have: none negative, the count at
    // most kMaxPages, the sides at most kMaxSide.
    bool plausible() const;
};
