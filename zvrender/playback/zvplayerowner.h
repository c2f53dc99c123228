#pragma once

// What a player needs of the element it plays for: how its medium is opened and drawn,
// the length of one pass, and where the picture size goes once the medium tells it. The
// element kinds that play media implement it; the players look no further up.
class ZvPlayerOwner
{
public:
    virtual ~ZvPlayerOwner() = default;

    // One pass of the medium in ms (0: unknown, or a medium without end).
    virtual int mediaLength() const = 0;
    // Read as a local file only (media files); streams and devices open as they are.
    virtual bool opensLocalFileOnly() const = 0;
    // A capture device: opened in the chosen capture format.
    virtual bool usesCaptureFormat() const = 0;
    // Drawn in the medium's own picture size, which may change while it plays; otherwise
    // in the capture format's size.
    virtual bool drawsInMediaSize() const = 0;
    // Always drawn by the player into one texture, whatever the drawing setting.
    virtual bool drawnByPlayer() const = 0;
    // The medium has loaded with pictures of this size (any thread).
    virtual void mediaSizeKnown(int width, int height) = 0;
};
