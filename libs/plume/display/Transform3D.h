#pragma once

#include "plume/base/Rect.h"
#include "plume/base/Transform.h"

namespace plume {

class Character;
class RenderHandler;
class ASDisplayObjectContainer;
class Root;
struct Point;

// A point in 3D, and a ray through two of them.
struct Point3 {
    float x = 0, y = 0, z = 0;
};
struct PickRay {
    Point3 from;
    Point3 to;
};

// An axis-aligned box in 3D; empty while min is above max.
struct Box3 {
    float minX, minY, minZ, maxX, maxY, maxZ;
    Box3();
    void add(const Transform& transform, float x, float y);
    bool empty() const { return minX > maxX; }
};

// The object's matrix as a 4 x 4 transform; with a transform block, moved to its z and turned by its
// y rotation, then its x rotation (degrees).
void getLocalTransform(Character* object, Transform* out);
// The local transforms of the object and its live ancestors, the top first; those without the 3D flag
// give their plain matrix.
void getWorldTransform(Character* object, Transform* out);
// Where a ray meets the z = 0 plane of a transform, in that transform's own x and y; false when it
// runs parallel to the plane.
bool intersectPlane(const Transform& transform, const PickRay& ray, Point* local);
// The ray from the eye at the root's focal length in front of the stage centre through a point of the
// root, and the translation that centres the stage.
PickRay rootPickRay(Root* root, float x, float y, Transform* centring);

// The rectangle an effect pass of the container covers on the stage: its content's 3D box from the
// parent's world transform, the corners seen in the root's perspective.
Rect projectedBound(Character* container);

// rootToLocal through 3D ancestors: the ray from the eye through the root point meets the clip's plane.
// False, with the point unchanged, when neither the clip nor an ancestor is 3D.
bool rootToLocal3D(Character* clip, Point* point);

// While a 3D container picks among its children: its 3D transform on the root's pick stacks and the
// pick ray's point on its plane. Nothing for a 2D container or outside a root's pick.
class Pick3D {
public:
    explicit Pick3D(Character* container);
    ~Pick3D();
    Pick3D(const Pick3D&) = delete;
    Pick3D& operator=(const Pick3D&) = delete;

    bool active() const { return root_ != nullptr; }
    // Whether the ray meets the plane, and where in the container's own coordinates.
    bool hit() const { return hit_; }
    const Point3& local() const { return local_; }

private:
    Root* root_ = nullptr;
    bool hit_ = false;
    Point3 local_;
};

// While a 3D container draws its children: its 3D transform on the render handler's stack, the
// children sorted by camera distance first when it asks for that.
class Container3D {
public:
    explicit Container3D(ASDisplayObjectContainer* container);
    ~Container3D();
    Container3D(const Container3D&) = delete;
    Container3D& operator=(const Container3D&) = delete;

private:
    RenderHandler* handler_ = nullptr;
};

} // namespace plume
