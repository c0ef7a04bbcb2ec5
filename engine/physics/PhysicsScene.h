#pragma once
// The physics adapter: the library's world and the records of every collider and body shown
// in it. Components register when shown and leave when hidden; what they need is built lazily
// (before a step, a query or a body's own call), so the order in which an object's components
// are shown does not matter. Changes made in code mark what they touch: the scene watches the
// transforms of the objects that carry or hold its colliders and bodies (moves, parents,
// layers, tags), and the components' setters mark their records. Each step: sync only what was
// marked, simulate once, write dynamic bodies back, then diff the touching pairs and deliver
// their events. The library's callbacks never reach game code.
//
// Its parts live in their own files: the collider records (ColliderEntries.cpp), the bodies
// (BodyEntries.cpp), the marks and their sync (PhysicsSync.cpp), the queries
// (PhysicsQueries.cpp) and the step with its contacts (PhysicsScene.cpp).
//
// Only the adapter's .cpp files see the library; this header forward-declares what it keeps.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/ColliderEntry.h"
#include "engine/physics/BodyEntry.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btVector3;
struct btDbvt;
struct btBroadphaseRayCallback;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btSphereShape;
class btCollisionShape;
struct btBroadphaseProxy;
struct btOverlapFilterCallback;
struct btDbvtNode;
template <typename T>
class btAlignedObjectArray;

namespace engine {

class World;
class GameObject;
class Collider;
class RigidBody;
class QueryBroadphase;
class BodySlab;

class PhysicsScene : public TransformWatcher, private ContactSides {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // From the components' show, hide and destruction callbacks.
    void ColliderShown(Collider& c);
    void ColliderHidden(Collider& c);
    void ColliderChanged(Collider& c);  // its trigger flag, centre or size was set
    void ColliderDestroyed(Collider& c);
    BodyEntry& BodyShown(RigidBody& b);
    void BodyHidden(RigidBody& b);
    void BodyDestroyed(RigidBody& b);
    // The component's settings changed: mass, gravity, drag, frozen rotation, continuous,
    // kinematic.
    void BodySettingsChanged(BodyEntry& b);

    // A watched object moved, turned, was scaled or reparented, or its layer or tag was set: it
    // waits in the list of changed objects until the next step looks at what it carries and
    // holds. A body's own write-back is not a change made in code and is not told.
    void TransformChanged(Transform& t) override;

    // Builds everything shown or changed since the last call. Cheap when nothing is waiting.
    void Flush();
    void Step(float stepSeconds);

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);

    bool Raycast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit, uint32_t layerMask,
                 const GameObject* ignore);
    void OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out);

    size_t bodyCount() const { return shownBodies_.size(); }
    size_t colliderCount() const { return shownColliders_.size(); }
    // The slab the bodies live in (BodySlab.h): its slots given out so far and its blocks.
    size_t bodySlotCount() const;
    size_t bodyBlockCount() const;
    size_t touchingPairCount() { return tracker_.pairCount(); }
    uint64_t queryShapeTestCount() const { return queryShapeTests_; }
    // The library objects the broadphase handed to the ray queries (their boxes crossed by the
    // ray), whether their shapes were tested or not.
    uint64_t queryVisitCount() const { return queryVisits_; }
    // Whether rays that can see few bodies walk the scene's lists instead of the library's tree
    // of moving objects (on by default; a test turns it off to compare the two walks).
    void SetListedRays(bool on) { listedRays_ = on; }
    // The library's world, for the benchmark that steps a bare copy of the same bodies beside it.
    btDiscreteDynamicsWorld& library() const { return *dynamics_; }

    // Whether the collider of `side` is still shown in the same showing as when its pair began.
    bool Listening(const ContactSide& side) const;

    // The collider a library object stands for (`childIndex` picks a body's part), or null.
    ColliderEntry* ColliderOf(const btCollisionObject* object, int childIndex) const;
    // Whether a query that skips `ignore` and its descendants may skip all of `object`.
    bool Ignored(const btCollisionObject* object, const GameObject* ignore) const;
    // Whether a query with this mask may see some part of `object`: its layers are looked at
    // before its shape is tested (the layers read now, as the exact check reads them).
    bool MaySee(const btCollisionObject* object, uint32_t layerMask) const;
    void CountShapeTest() const { ++queryShapeTests_; }
    // Whether a query with this mask sees the collider.
    static bool Visible(const ColliderEntry& c, uint32_t layerMask, const GameObject* ignore);
    // The broadphase's walk of a listed ray (PhysicsQueries.cpp): the static colliders' tree and
    // the bodies filed under the mask's layers, each object whose box the ray crosses handed to
    // `ray` in the order the library's walk of its own trees would hand it.
    void WalkListedRay(QueryBroadphase& broadphase, const btVector3& from, btBroadphaseRayCallback& ray,
                       const btVector3& aabbMin, const btVector3& aabbMax);

private:
    struct ColliderSlot {
        std::unique_ptr<ColliderEntry> entry;
        uint32_t registration = 0;  // bumped at every show and hide; never reset
    };

    ColliderEntry& EntryFor(Collider& c);
    // Marks (PhysicsSync.cpp). Watch: `o` carries a record, and changes to it and to its
    // ancestors reach the scene from now on.
    void Watch(GameObject& o);
    void WatchAncestors(GameObject& o);
    void MarkMoved(Transform& t);   // listed for the next step
    void MarkBody(BodyEntry& b);    // synced before the next step
    void MarkDirty(ColliderEntry& c);
    void MarkSubtreeDirty(GameObject& root);
    BodyEntry* FindBody(Collider& c);

    void Evaluate(ColliderEntry& c);
    void Detach(ColliderEntry& c, bool ownSideHearsEnds);
    void Attach(ColliderEntry& c, ColliderEntry::Mode mode, BodyEntry* body);
    void BuildShape(ColliderEntry& c);
    void PlaceOwnObject(ColliderEntry& c);
    void AddOwnObject(ColliderEntry& c);
    void RemoveOwnObject(ColliderEntry& c);
    // The static colliders' tree and the bodies' parts filed by layer, for the listed rays
    // (PhysicsQueries.cpp).
    void KeepStaticLeaf(ColliderEntry& c);
    void DropStaticLeaf(ColliderEntry& c);
    void CopyStaticBox(ColliderEntry& c);
    void SettleStaticLeaves();
    void FilePart(ColliderEntry& c);
    void UnfilePart(ColliderEntry& c);
    void RefilePartsOn(GameObject& o);
    // Keeps on a body's library object the layers of its parts as filed (its second user index),
    // so a query's mask is tested on the object the broadphase hands over, and its lone part (its
    // third, SceneParts.h), so a contact names the part without reading the record.
    static void NoteParts(BodyEntry& b);
    bool RayWalksLists(uint32_t layerMask) const;
    void ComputeLocalFrame(ColliderEntry& c, const BodyEntry& body);
    glm::mat4 RelativePlacement(const ColliderEntry& c, const BodyEntry& body) const;

    void RebuildBody(BodyEntry& b);
    void RemoveBody(BodyEntry& b);
    void AddBody(BodyEntry& b);
    void ApplyBodySettings(BodyEntry& b);
    void ApplyGravity(BodyEntry& b);
    void NoteWalks(const BodyEntry& b);  // its entry in shownBodyWalks_, after a change

    // The step's sync (PhysicsSync.cpp): the listed objects before the build, the marked
    // bodies and drag after it, the write-back after the library's step.
    void SyncMarked();
    void CheckBelow(GameObject& o);
    const BodyEntry* CheckEntriesOn(GameObject& o);  // the object's first body, when shown
    void CheckCollider(ColliderEntry& e);
    void CheckBody(BodyEntry& b);
    void SyncMarkedBodies();
    void SyncBeforeStep(float stepSeconds);
    void SyncAfterStep();
    // The watched children of a body's object (PhysicsSync.cpp): all of them found when the body
    // is shown, one more noted as it becomes watched or is moved under the body.
    void ListWatchedChildren(BodyEntry& b);
    void NoteWatchedChild(GameObject& child);
    void GatherTouching();
    // The part of a library object a contact point names, as SceneParts.h's PartTag, or kNoLonePart.
    int PartOf(const btCollisionObject* object, int childIndex) const;
    ContactSide SideOf(uint32_t collider) const override;  // a shown collider's, as its pair begins

    World& world_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<QueryBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<ColliderSlot> colliderSlots_;
    std::vector<uint32_t> freeColliderSlots_;
    std::unique_ptr<BodySlab> bodies_;  // every body's record and library objects, by slot
    std::vector<ColliderEntry*> shownColliders_;
    std::vector<BodyEntry*> shownBodies_;
    // Beside each shown body, what the walks around the step do with it (kStepped: in the world
    // and moved by the simulation; kCarriesTriggers: triggers ride on it), so a walk passes over
    // the others without reaching their records.
    std::vector<uint8_t> shownBodyWalks_;
    std::vector<ColliderEntry*> dirty_;
    Handle watchHandle_;  // what watched transforms call, through HandleTable<TransformWatcher>
    std::vector<Handle> moved_;          // objects changed since the last step (generation-checked)
    std::vector<BodyEntry*> markedBodies_;  // bodies to sync before the step
    std::vector<Collider*> colliderScratch_;
    bool pending_ = false;

    ContactTracker tracker_;

    // Reused by the sphere query.
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;
    std::vector<btBroadphaseProxy*> queryProxies_;
    std::unique_ptr<btAlignedObjectArray<const btDbvtNode*>> queryStack_;
    mutable uint64_t queryShapeTests_ = 0;  // counted where a query hands an object to the exact test
    uint64_t queryVisits_ = 0;               // objects the broadphase handed to the ray queries

    // The listed rays' lists: every static solid collider in the library's world in a tree of
    // its own (its leaves hold the library objects' broadphase boxes or more), and the solid
    // parts of bodies by their objects' layers; the layer each object's parts were filed under,
    // by the object's handle index.
    std::unique_ptr<btDbvt> staticTree_;
    std::array<std::vector<ColliderEntry*>, 32> partsByLayer_;
    std::vector<int8_t> filedLayerOf_;
    std::vector<ColliderEntry*> settlingStatics_;  // added or moved since the last step
    std::vector<btBroadphaseProxy*> listedProxies_;
    uint32_t rayStamp_ = 0;
    bool listedRays_ = true;
};

}  // namespace engine
