#pragma once

#include <string>

// What one entry of a player's decoder list means here. The names are those of the
// system settings' decoder choice; the Windows decoder interfaces they name map to what
// the FFmpeg libraries offer on this platform:
//   "D3D11" -> VAAPI, "CUDA" -> CUDA (NVDEC), "hap" -> the HAP decoder, "dav1d" -> libdav1d,
//   "FFmpeg", "MFT:d3d = 11", "DXVA" -> the FFmpeg software decoder.
// A suffix ":adapter=N" or ":hwdevice=N" is ignored (one adapter).
struct ZvDecoderChoice
{
    enum Kind { Software, Hardware, Named, Unknown };

    static ZvDecoderChoice fromEntry(const std::string &entry);

    std::string name;         // the entry without its suffix
    Kind kind = Unknown;
    std::string hwDevice;     // Hardware: the FFmpeg device type name ("vaapi", "cuda")
    std::string decoderName;  // Named: the FFmpeg decoder
};
