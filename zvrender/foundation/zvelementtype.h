#pragma once

// Element type codes. They are stored in project files and travel in command "type"
// fields: keep the numbers.
enum ZV_ELEMENT_TYPE : int {
    ZV_ELEMENT_FOLDER = 0,
    ZV_ELEMENT_COLLECTION = 1,
    ZV_ELEMENT_IMAGE = 2,
    ZV_ELEMENT_ANIMATED_IMAGE = 3,
    ZV_ELEMENT_AUDIO = 4,
    ZV_ELEMENT_VIDEO = 5,
    ZV_ELEMENT_CAPTION = 6,
    ZV_ELEMENT_CLOCK = 11,
    ZV_ELEMENT_WORD = 18,
    ZV_ELEMENT_EXCEL = 19,
    ZV_ELEMENT_PPT = 20,
    ZV_ELEMENT_PDF = 21,
    ZV_ELEMENT_VIDEO_CAPTURE = 22,
    ZV_ELEMENT_AUDIO_CAPTURE = 23,
    ZV_ELEMENT_WEB = 24,
    ZV_ELEMENT_STREAM = 25,
    ZV_ELEMENT_NDI = 26,
    ZV_ELEMENT_UNKNOWN = 27,
};
