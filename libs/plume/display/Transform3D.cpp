/*
 * Works out where display objects stand in 3D and uses that to draw, to pick and to measure them.
 * A local transform comes from an object's matrix and transform block, and world transforms are
 * built by multiplying locals from the top ancestor down. Pick3D and Container3D are scope guards:
 * the constructor pushes the container's transform on a shared stack and the destructor pops it,
 * so nested guards must end in reverse order and must enclose the work on the children.
 */
#include "plume/display/Transform3D.h"

#include "plume/base/CxForm.h"
#include "plume/base/Finite.h"
#include "plume/base/Matrix.h"
#include "plume/base/Point.h"
#include "plume/base/Quaternion.h"
#include "plume/base/Rect.h"
#include "plume/display/ASDisplayObjectContainer.h"
#include "plume/display/DisplayList.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ClassIds.h"

#include <cfloat>
#include <cmath>

namespace plume {

namespace {

constexpr int kColumnZ = 2;
constexpr int kTransform3DAlphaChannel = 3;
constexpr int kColumnW = 3;

// Row 3 is not read and nothing is divided by w, so perspective has to be added by the caller, as
// projectedBound does.
Point3 apply(const Transform& t, float x, float y, float z) {
    Point3 p;
    p.x = t.m[0][0] * x + t.m[0][1] * y + t.m[0][2] * z + t.m[0][3];
    p.y = t.m[1][0] * x + t.m[1][1] * y + t.m[1][2] * z + t.m[1][3];
    p.z = t.m[2][0] * x + t.m[2][1] * y + t.m[2][2] * z + t.m[2][3];
    return p;
}

float dot(const Point3& a, const Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point3 column(const Transform& t, int c) {
    return Point3{t.m[0][c], t.m[1][c], t.m[2][c]};
}

// The transform a 3D container draws and picks with: the one its nearest 3D ancestor pushed (or the
// parent's world matrix when none did) times its own local transform.
Transform parentWorld(Character* object) {
    Character* parent = object->getParent();
    return parent ? Transform(parent->getWorldMatrix()) : Transform();
}

} // namespace

// Starts inverted, so the first point added sets both ends of each axis and a box that got no
// point reads as empty.
Box3::Box3() : minX(FLT_MAX), minY(FLT_MAX), minZ(FLT_MAX), maxX(-FLT_MAX), maxY(-FLT_MAX), maxZ(-FLT_MAX) {}

void Box3::add(const Transform& transform, float x, float y) {
    const Point3 p = apply(transform, x, y, 0);
    minX = std::fmin(minX, p.x), maxX = std::fmax(maxX, p.x);
    minY = std::fmin(minY, p.y), maxY = std::fmax(maxY, p.y);
    minZ = std::fmin(minZ, p.z), maxZ = std::fmax(maxZ, p.z);
}

void Character::extendBoundingBox(const Transform& parentTransform, Box3* box) {
    const CxForm& cxform = getCxForm();
    // With alpha multiplier and offset both 0 the object can't be seen, so it must not enlarge the
    // box.
    if (cxform.m[kTransform3DAlphaChannel][0] == 0 && cxform.m[kTransform3DAlphaChannel][1] == 0) return;
    Rect bound;
    getBound(&bound);
    if (bound.xMax - bound.xMin < 0 || bound.yMax - bound.yMin < 0) return;
    box->add(parentTransform, bound.xMin, bound.yMin);
    box->add(parentTransform, bound.xMax, bound.yMin);
    box->add(parentTransform, bound.xMin, bound.yMax);
    box->add(parentTransform, bound.xMax, bound.yMax);
}

Rect projectedBound(Character* container) {
    Box3 box;
    Transform parent;
    if (Character* up = container->getParent()) getWorldTransform(up, &parent);
    container->extendBoundingBox(parent, &box);
    Rect out;
    out.xMin = out.yMin = FLT_MAX;
    out.xMax = out.yMax = -FLT_MAX;
    // Still inverted here, so a caller can tell nothing to cover from a rectangle of zero size.
    if (box.empty()) return out;
    Player* player = container->getPlayer();
    Root* root = player ? player->getRoot() : nullptr;
    const float d = root ? root->getFocalLength() : 0;
    const float cx = root ? float(root->getMovieWidth()) / 2 : 0;
    const float cy = root ? float(root->getMovieHeight()) / 2 : 0;
    // All eight corners are needed because the scale depends on z. With d 500, z 500 and cx 275, k
    // is 0.5 and x 475 lands at 275 + 200 * 0.5 = 375. When d + z is 0, k stays 1 to avoid
    // dividing by zero.
    for (const float z : {box.minZ, box.maxZ})
        for (const float x : {box.minX, box.maxX})
            for (const float y : {box.minY, box.maxY}) {
                // Flat content (z 0) or no root to see it from: the point as it stands.
                const float k = d + z != 0 && root ? d / (d + z) : 1;
                const float px = finite(cx + (x - cx) * k), py = finite(cy + (y - cy) * k);
                out.xMin = std::fmin(out.xMin, px), out.xMax = std::fmax(out.xMax, px);
                out.yMin = std::fmin(out.yMin, py), out.yMax = std::fmax(out.yMax, py);
            }
    return out;
}

void getLocalTransform(Character* object, Transform* out) {
    *out = Transform(object->getMatrix());
    const Character::TransformBlock* block = object->getTransformBlock();
    if (!block) return;
    out->m[2][3] = block->z;
    // Rotations don't commute: turning about x before y would give a different placement.
    if (block->yRotation != 0) out->rotate(Quaternion::fromAxisAngle(block->yRotation, 0, 1, 0));
    if (block->xRotation != 0) out->rotate(Quaternion::fromAxisAngle(block->xRotation, 1, 0, 0));
}

void getWorldTransform(Character* object, Transform* out) {
    Transform local;
    const Character::TransformBlock* block = object->getTransformBlock();
    if (block && block->has3DTransform)
        getLocalTransform(object, &local);
    else
        local = Transform(object->getMatrix());
    if (Character* parent = object->getParent()) {
        // The parent's result is written to out first and the local transform multiplied in after
        // it, so a point goes through the innermost transform first.
        getWorldTransform(parent, out);
        out->concatenate(local);
    } else {
        *out = local;
    }
}

bool intersectPlane(const Transform& transform, const PickRay& ray, Point* local) {
    Point3 normal = column(transform, kColumnZ);
    const float length = std::sqrt(dot(normal, normal));
    // Written as a negation so that a NaN length is refused along with 0.
    if (!(length > 0)) return false;
    normal = Point3{normal.x / length, normal.y / length, normal.z / length};
    const Point3 origin = column(transform, kColumnW);
    const Point3 direction{ray.to.x - ray.from.x, ray.to.y - ray.from.y, ray.to.z - ray.from.z};
    const float along = dot(normal, direction);
    if (along == 0) return false;
    const Point3 toOrigin{origin.x - ray.from.x, origin.y - ray.from.y, origin.z - ray.from.z};
    // t counts in steps of the whole from-to distance. With an identity transform, from (0, 0,
    // -500) and to (100, 50, 0), both the numerator and along are 500, so t is 1 and the hit is
    // (100, 50). Planes beyond the stage give t above 1, so it isn't clamped.
    const float t = dot(normal, toOrigin) / along;
    Transform inverse = transform;
    inverse.invert();
    const Point3 hit = apply(inverse, ray.from.x + t * direction.x, ray.from.y + t * direction.y,
                             ray.from.z + t * direction.z);
    *local = Point(finite(hit.x), finite(hit.y));
    // local has been written by now even when t is not finite, so callers that must keep their old
    // point pass a temporary.
    return std::isfinite(t);
}

PickRay rootPickRay(Root* root, float x, float y, Transform* centring) {
    // Whole-number halves, shared by the ray and the centring so the two agree: a width of 551
    // gives 275 in both. On a 550 x 400 stage the point (300, 200) becomes (25, 0).
    const int halfWidth = root->getMovieWidth() / 2;
    const int halfHeight = root->getMovieHeight() / 2;
    PickRay ray;
    ray.from = Point3{0, 0, -root->getFocalLength()};
    ray.to = Point3{x - float(halfWidth), y - float(halfHeight), 0};
    *centring = Transform();
    centring->translate(-float(halfWidth), -float(halfHeight), 0);
    return ray;
}

bool rootToLocal3D(Character* clip, Point* point) {
    bool threeD = false;
    for (Character* c = clip; c && !threeD; c = c->getParent()) {
        const Character::TransformBlock* block = c->getTransformBlock();
        threeD = block && block->has3DTransform;
    }
    Player* player = clip->getPlayer();
    Root* root = player ? player->getRoot() : nullptr;
    if (!threeD || !root) return false;
    Transform placed;
    const PickRay ray = rootPickRay(root, point->x, point->y, &placed);
    Transform world;
    getWorldTransform(clip, &world);
    // Centring goes in front of the world transform because the ray is measured from the stage
    // centre, not its corner.
    placed.concatenate(world);
    Point local;
    if (intersectPlane(placed, ray, &local)) *point = local;
    return true;
}

Pick3D::Pick3D(Character* container) {
    const Character::TransformBlock* block = container->getTransformBlock();
    Player* player = container->getPlayer();
    Root* root = player ? player->getRoot() : nullptr;
    // Returning before root_ is set makes the guard inactive, and the destructor then pops
    // nothing.
    if (!block || !block->has3DTransform || !root || !root->isPicking()) return;
    root_ = root;
    array<Transform>& transforms = root->pickTransforms();
    array<Character*>& objects = root->pickObjects();
    Transform t;
    if (transforms.empty()) {
        t = parentWorld(container);
    } else {
        t = transforms.back();
        if (!objects.back()) t.concatenate(parentWorld(container));
    }
    Transform local;
    getLocalTransform(container, &local);
    t.concatenate(local);
    // The two stacks are parallel: push and pop both together, or back() would pair a transform
    // with the wrong object.
    transforms.push_back(t);
    objects.push_back(container);
    Point point;
    hit_ = intersectPlane(t, root->getPickRay(), &point);
    local_ = Point3{point.x, point.y, 0};
}

Pick3D::~Pick3D() {
    if (!root_) return;
    root_->pickTransforms().resize(root_->pickTransforms().size() - 1);
    root_->pickObjects().resize(root_->pickObjects().size() - 1);
}

Container3D::Container3D(ASDisplayObjectContainer* container) {
    const Character::TransformBlock* block = container->getTransformBlock();
    RenderHandler* handler = getRenderHandler();
    if (!handler || !block || !block->has3DTransform) return;
    handler_ = handler;
    Transform t;
    if (handler->transformDepth() == 0) {
        t = parentWorld(container);
    } else {
        t = handler->topTransform();
        Character* owner = handler->topTransformOwner();
        // Entries pushed by this class have their owner's world matrix cancelled out, as done
        // before the push below, so multiplying by it gives back the owner's full transform.
        t.concatenate(owner ? Transform(owner->getWorldMatrix()) : parentWorld(container));
    }
    Transform local;
    getLocalTransform(container, &local);
    t.concatenate(local);
    DisplayList& list = container->getDisplayList();
    if (block->cameraDistanceSort && list.entries.size() >= 2) {
        for (const DisplayObjectInfo& entry : list.entries) {
            Character* child = entry.get();
            Character::TransformBlock& childBlock = child->block();
            if (!child->is(CLASS_SPRITE_INSTANCE)) continue;
            Rect bound;
            child->getBound(&bound);
            Matrix inverse;
            // getBound answers in the parent's space. Taking the matrix back out stops childLocal
            // from applying it a second time.
            inverse.setInverse(child->getMatrix());
            inverse.transformRect(&bound);
            Transform childLocal;
            getLocalTransform(child, &childLocal);
            Transform placed = t;
            placed.concatenate(childLocal);
            // The mean z of two opposite corners is the z of the rectangle's centre: corners at 10
            // and 30 give 20.
            childBlock.cameraDistance =
                (apply(placed, bound.xMin, bound.yMin, 0).z + apply(placed, bound.xMax, bound.yMax, 0).z) / 2;
        }
        sortDisplayListByCameraDistance(list);
    }
    // Cancels the container's 2D world matrix, so the pushed transform takes points already in
    // world coordinates to their 3D place.
    Transform unworld(container->getWorldMatrix());
    unworld.invert();
    t.concatenate(unworld);
    handler->pushTransform(t, container);
}

Container3D::~Container3D() {
    if (handler_) handler_->popTransform();
}

} // namespace plume
