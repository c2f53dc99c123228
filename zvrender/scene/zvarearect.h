#pragma once

// The rotated rectangle of every placed thing: zones, output screens and displays.

#include "foundation/zvrectangle.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>

// Where one corner lines up with a neighbour while the editing canvas snaps a
// rectangle. A distance at or above kNoAlignment means no alignment.
struct ZvSnapRecord
{
    static constexpr double kNoAlignment = 1e9;
    static constexpr double kReset = 2e9;

    ZvPoint alignXPoint;
    ZvPoint alignYPoint;
    double alignXDistance = kReset;
    double alignYDistance = kReset;
};

// Position and size as the owners hand them on.
struct ZvRectValues
{
    int x = 0;
    int y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Integer position and size, an angle in whole degrees, the four corners of the turned
// shape, the nine handle boxes the canvases hit-test and draw, and the state with which
// the editing canvas makes it stick to its neighbours. Canvas units, y downwards; a
// positive angle turns clockwise on the screen. Callers bring the rest up to date after
// the rotations, resizes and translations (updatePoints(-1), updateSize, updateCenter).
class ZvAreaRect
{
public:
    // Handle numbers: 0..3 corners, 4 top, 5 right, 6 bottom, 7 left edge, 8 rotate, 9 body.
    static constexpr int kRotateHandle = 8;
    static constexpr int kBodyHandle = 9;
    static constexpr int kHandleBoxes = 9;
    // Gathered movement that tears a stuck rectangle loose, and the jump it then makes
    // (times the zoom).
    static constexpr double kTearThreshold = 6;
    static constexpr int kTearJump = 7;
    // What files, peers and editing may give a rectangle: far beyond any wall of
    // screens, and small enough that positions, sizes, corners and their differences,
    // times the largest zoom, stay inside an int.
    static constexpr int kPositionLimit = 1000000;
    static constexpr uint32_t kSizeLimit = 1000000;
    static constexpr double kPointLimit = 4000000;
    // The handle scale follows a canvas zoom (1 to 32).
    static constexpr int kScaleLimit = 1024;

    ZvAreaRect();
    ZvAreaRect(int x, int y, uint32_t width, uint32_t height, int scale);
    ZvAreaRect(const ZvAreaRect &) = default;
    ZvAreaRect &operator=(const ZvAreaRect &) = default;
    virtual ~ZvAreaRect();

    // -1 keeps the stored scale. Builds the corners from centre and size when they are
    // not valid, then sets x and y from corner 0 and rebuilds the handle boxes.
    virtual void updatePoints(int scale);
    // Absolute angle; quarter turns land on an exact whole-unit footprint.
    virtual void rotateTo(int degrees);
    // Turns point about the centre and puts it on the neighbouring whole-unit point
    // nearest to target.
    virtual void rotatePointAboutCenter(ZvPoint &point, const ZvPoint &target, int degrees);
    virtual void rotateBy(int delta);
    // Move the horizontal (vertical) side that belongs to a handle; 9 moves everything.
    virtual void resizeAlongY(double dy, int handle);
    virtual void resizeAlongX(double dx, int handle);
    // True when the rectangle tore loose from its alignment in that axis.
    virtual bool releaseSnap(int handle, int zoom, bool alongX);
    virtual void moveX(double dx);
    virtual void moveY(double dy);
    virtual void resetSnapBounds();
    virtual void updateCenter();
    virtual void updateSize();
    virtual double minX() const;
    virtual double minY() const;
    virtual double maxX() const;
    virtual double maxY() const;
    virtual void setMoveDirectionX(double dx);
    virtual void setMoveDirectionY(double dy);

    // Takes the other's geometry and movement state; snap distances reset, the snap
    // points and the drag anchor stay.
    void assign(const ZvAreaRect &other);
    // As construction, keeping the accumulators, direction flags and drag anchor.
    void setRect(int x, int y, uint32_t width, uint32_t height, int scale);
    ZvRectValues getRect() const;
    void setX(int v);
    void setY(int v);
    void setWidth(uint32_t w);
    void setHeight(uint32_t h);
    // Refused while stuck in that axis. The centre is left to the caller.
    bool translateX(double dx);
    bool translateY(double dy);
    bool isSnappedX() const { return movingRight || movingLeft; }
    bool isSnappedY() const { return movingDown || movingUp; }
    // Whether the gathered movement reached the threshold, in which axis and direction.
    bool getSnapState(bool &alongX, bool &positive) const;
    void setDragAnchor(double px, double py);
    ZvPoint getDragOffset() const;
    void setAngle(int degrees);
    ZvPoint center() const { return {centerX, centerY}; }

    // Attributes and four "point" children of the node the owner names. Reading never
    // throws: missing or malformed values take their defaults.
    void save(boost::property_tree::wptree &node) const;
    void load(const boost::property_tree::wptree &node);

    bool pointsValid = false;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int16_t angle = 0;
    int32_t scale = 1;
    double centerX = 0;
    double centerY = 0;
    double snapAccumX = 0;
    double snapAccumY = 0;
    ZVRectangle corners;
    ZVRectangle handleBoxes[kHandleBoxes];
    ZvSnapRecord snapRecords[4];
    bool movingRight = false;
    bool movingLeft = false;
    bool movingDown = false;
    bool movingUp = false;
    ZvPoint dragAnchor;

private:
    void rebuildHandleBoxes();
    // The handle's role for the current quarter turn; -1 for no handle.
    int handleRole(int handle) const;
    int quarterTurns() const;
};

// Nearest whole number, halves away from zero, held within the int range.
int roundToInt(double v);
// Towards zero, held within the int range.
int truncToInt(double v);
