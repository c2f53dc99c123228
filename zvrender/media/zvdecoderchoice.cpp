/*
 * Turns one entry of a decoder list into a kind and the matching FFmpeg name; names are compared
 * exactly, case included, and one that matches nothing keeps the kind Unknown.
 */
#include "media/zvdecoderchoice.h"

ZvDecoderChoice ZvDecoderChoice::fromEntry(const std::string &entry)
{
    ZvDecoderChoice choice;
    choice.name = entry;
    for (const char *suffix : {":adapter=", ":hwdevice="}) {
        const size_t at = choice.name.rfind(suffix);
        if (at != std::string::npos) {
            // Erases through to the end of the string, so "CUDA:hwdevice=1" is matched as "CUDA".
            choice.name.erase(at);
            break;
        }
    }
    const std::string &n = choice.name;
    if (n == "D3D11") {
        choice.kind = Hardware;
        choice.hwDevice = "vaapi";
    } else if (n == "CUDA") {
        choice.kind = Hardware;
        choice.hwDevice = "cuda";
    } else if (n == "hap") {
        choice.kind = Named;
        choice.decoderName = "hap";
    } else if (n == "dav1d") {
        choice.kind = Named;
        choice.decoderName = "libdav1d";
    } else if (n == "FFmpeg" || n == "MFT:d3d = 11" || n == "DXVA") {
        choice.kind = Software;
    }
    return choice;
}
