#pragma once

#include <QString>

// The number of slides a presentation file holds, read from the file itself: Impress
// gives a presentation without slides one blank slide when it opens it, so its export
// cannot tell "none" from "one empty". Reads Office Open XML (.pptx and kin, the slide
// list of ppt/presentation.xml) and OpenDocument (.odp zipped or flat, the pages of the
// presentation body); anything else, or a file that does not read as either, is unknown.
class PresentationSlideCount
{
public:
    static constexpr int kUnknown = -1;
    // The slide count, or kUnknown.
    static int read(const QString &path);
};
