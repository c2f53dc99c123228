#pragma once

#include "gpu/zvsharedtexture.h"

#include <qopengl.h>

#include <cstdint>
#include <memory>

class ZvD3DBuffer;
class ZvD3DData;
class ZvD3DTexture;
class ZvKeyedMutex;

// The opaque pictures of consecutive zones, drawn as one multi-draw in which each draw
// samples a texture unit of its own, picked by the draw's number. A software rasteriser
// stores its whole fragment state anew (tens of kilobytes) at each draw whose texture
// differs from the one before, and every zone's picture differs: at 64 picture zones that
// copy alone was a fifth of the drawing thread's time. A multi-draw stores it once.
//
// Only a drawing loop that knows what each zone draws opens the batch: between two
// gathered pictures nothing else may be drawn unless flush() comes first, so that it lies
// over the pictures gathered before it. A gathered picture's keyed mutex is held from
// add() until its draw (at most kMaxPictures zones later); the drawing thread takes no
// other lock meanwhile, and a writer waiting for that mutex lets its own go as it waits.
//
// Used by the one thread that draws with the render data.
class ZvPictureBatch
{
public:
    static constexpr int kMaxPictures = 16;

    explicit ZvPictureBatch(ZvD3DData &data);
    ~ZvPictureBatch();
    ZvPictureBatch(const ZvPictureBatch &) = delete;
    ZvPictureBatch &operator=(const ZvPictureBatch &) = delete;

    // From now on add() gathers, where the driver can number the draws of a multi-draw for
    // the shaders (OpenGL 4.6 or its shader draw parameters) and the two shaders link.
    void open();
    // Draws what was gathered; add() refuses from now on.
    void close();
    bool isOpen() const { return m_open; }

    // Gathers the picture of texture in the textured quad of quad's first four vertices,
    // to be drawn opaque with neutral colour values on the current context. False, with
    // nothing taken, when closed or when the texture is not one plane of a shared texture:
    // the caller then flushes and draws the picture itself.
    bool add(ZvD3DTexture &texture, const ZvD3DBuffer &quad);
    // Draws what was gathered and lets their keyed mutexes go.
    void flush();

    // Pictures drawn gathered since the batch was made.
    uint64_t gatheredPictures() const { return m_gathered; }

private:
    struct Picture
    {
        ZvSharedHandle handle;
        std::shared_ptr<ZvKeyedMutex> lock;
        bool levels = false;
    };

    static constexpr uint32_t kVertexFloats = 6; // x, y, z, w, u, v
    static constexpr uint32_t kQuadFloats = 4 * kVertexFloats;

    bool available();
    // Lets go of the gathered pictures' mutexes without drawing them.
    void releaseAll();

    ZvD3DData &m_data;
    bool m_open = false;
    int m_available = -1; // unknown until the first open on a device
    std::unique_ptr<ZvD3DBuffer> m_vertices;
    float m_quads[kMaxPictures * kQuadFloats] = {};
    Picture m_pictures[kMaxPictures];
    int m_count = 0;
    uint64_t m_gathered = 0;
};
