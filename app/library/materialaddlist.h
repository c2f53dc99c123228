#pragma once

// The ten ways of adding a material, in the order every "Add" menu lists them; an
// entry's number is its index here.
struct MaterialAddEntry
{
    const char *text;
    const char *icon;
    bool separatorAfter;
};

inline constexpr MaterialAddEntry kMaterialAddList[] = {
    {"Add local material", ":/resource/Menu/add_local_material_24.png", false},
    {"Add local folder", ":/resource/Menu/add_local_folder_24.png", false},
    {"Add subtitlest", ":/resource/Menu/add_subtitle_24.png", false},
    {"Add office", ":/resource/Menu/add_office_24.png", true},
    {"Add site", ":/resource/Menu/add_site_24.png", false},
    {"Add streaming media", ":/resource/Menu/add_streaming_media_24.png", false},
    {"Add NDI network screen", ":/resource/Menu/add_NDI_24.png", true},
    {"New folder", ":/resource/Menu/new_folder_24.png", false},
    {"Add video capture", ":/resource/zvicon/video_capture.png", false},
    {"Add audio capture", ":/resource/zvicon/audio_capture.png", false},
};

inline constexpr int kMaterialAddCount = int(sizeof kMaterialAddList / sizeof kMaterialAddList[0]);
