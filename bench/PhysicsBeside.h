#pragma once
// What the physics benchmarks set beside the engine's step: a stopwatch around the physics
// module's step inside a frame, and the library on its own stepping a copy of the same bodies,
// so the engine's cost over the bare library's is measured on the same scene, frame by frame.
// Only the benchmarks include the library's headers outside the engine's physics adapter.
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/PairFilter.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Times the physics module's step inside the frame: one system just before it and one just
// after it in the step's order, nothing else between them.
class PhysicsStepStopwatch {
public:
    explicit PhysicsStepStopwatch(engine::World& world) : world_(world), start_(*this), stop_(*this) {
        world_.AddSystem(&start_);
        world_.AddSystem(&stop_);
    }
    ~PhysicsStepStopwatch() {
        world_.RemoveSystem(&start_);
        world_.RemoveSystem(&stop_);
    }
    // The physics time of the frames since the last call.
    double TakeSeconds() {
        const double s = std::chrono::duration<double>(total_).count();
        total_ = Clock::duration::zero();
        return s;
    }

private:
    struct Start : engine::WorldSystem {
        explicit Start(PhysicsStepStopwatch& w) : watch(w) {}
        int order() const override { return kPhysicsOrder - 1; }
        void Step(engine::World&, float) override { watch.started_ = Clock::now(); }
        PhysicsStepStopwatch& watch;
    };
    struct Stop : engine::WorldSystem {
        explicit Stop(PhysicsStepStopwatch& w) : watch(w) {}
        int order() const override { return kPhysicsOrder + 1; }
        void Step(engine::World&, float) override { watch.total_ += Clock::now() - watch.started_; }
        PhysicsStepStopwatch& watch;
    };
    engine::World& world_;
    Start start_;
    Stop stop_;
    Clock::time_point started_;
    Clock::duration total_{};
};


// The library on its own, holding a copy of every object of the engine's library world: the
// same shapes (shared), placements, velocities, masses, flags, layer filters, gravity and
// continuous-collision settings. Copied again before each of its steps (untimed), so it steps
// exactly the bodies the engine stepped that frame: the soldier, the enemies, the level and the
// bullets in flight, which come and go with the pools.
class BareLibraryCopy {
public:
    BareLibraryCopy()
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        world_.getPairCache()->setOverlapFilterCallback(&pairRule_);
    }
    ~BareLibraryCopy() {
        for (auto& [source, copy] : copies_)
            if (copy.inWorld) Remove(copy);
    }

    void CopyFrom(btDiscreteDynamicsWorld& engine) {
        world_.setGravity(engine.getGravity());
        ++generation_;
        const btCollisionObjectArray& objects = engine.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) Copy(*objects[i]);
        for (auto& [source, copy] : copies_)
            if (copy.inWorld && copy.seen != generation_) Remove(copy);
    }
    void Step(float seconds) { world_.stepSimulation(seconds, 0); }
    int objectCount() const { return world_.getNumCollisionObjects(); }
    int continuousCount() const {
        int n = 0;
        for (int i = 0; i < world_.getNumCollisionObjects(); ++i)
            n += world_.getCollisionObjectArray()[i]->getCcdMotionThreshold() > 0;
        return n;
    }

private:
    struct Copied {
        std::unique_ptr<btCollisionObject> object;  // a btRigidBody for the engine's bodies
        std::unique_ptr<btDefaultMotionState> motion;
        int group = 0, mask = 0;
        bool inWorld = false;
        uint64_t seen = 0;
    };

    void Copy(const btCollisionObject& source) {
        const btRigidBody* body = btRigidBody::upcast(&source);
        Copied& copy = copies_[&source];
        if (!copy.object) {
            if (body) {
                copy.motion = std::make_unique<btDefaultMotionState>(source.getWorldTransform());
                btRigidBody::btRigidBodyConstructionInfo info(0, copy.motion.get(),
                                                              const_cast<btCollisionShape*>(source.getCollisionShape()));
                copy.object = std::make_unique<btRigidBody>(info);
            } else {
                copy.object = std::make_unique<btCollisionObject>();
            }
        }
        copy.seen = generation_;
        btCollisionObject& o = *copy.object;
        const btBroadphaseProxy* proxy = source.getBroadphaseHandle();
        const int group = proxy ? proxy->m_collisionFilterGroup : 0, mask = proxy ? proxy->m_collisionFilterMask : 0;
        auto* rb = btRigidBody::upcast(&o);
        const bool refile = !copy.inWorld || o.getCollisionShape() != source.getCollisionShape() ||
                            o.getCollisionFlags() != source.getCollisionFlags() || group != copy.group ||
                            mask != copy.mask || (rb && rb->getInvMass() != body->getInvMass());
        if (refile && copy.inWorld) Remove(copy);
        if (refile) {
            o.setCollisionShape(const_cast<btCollisionShape*>(source.getCollisionShape()));
            o.setCollisionFlags(source.getCollisionFlags());
            if (rb) {
                const btScalar inverse = body->getInvMass();
                rb->setMassProps(inverse > 0 ? 1 / inverse : 0, body->getLocalInertia());
                rb->setFlags(body->getFlags());
                rb->setDamping(body->getLinearDamping(), body->getAngularDamping());
                rb->setLinearFactor(body->getLinearFactor());
                rb->setAngularFactor(body->getAngularFactor());
            }
            o.setFriction(source.getFriction());
            o.setRestitution(source.getRestitution());
            o.setCcdMotionThreshold(source.getCcdMotionThreshold());
            o.setCcdSweptSphereRadius(source.getCcdSweptSphereRadius());
        }
        o.setWorldTransform(source.getWorldTransform());
        o.setInterpolationWorldTransform(source.getInterpolationWorldTransform());
        if (rb) {
            copy.motion->setWorldTransform(source.getWorldTransform());
            rb->setLinearVelocity(body->getLinearVelocity());
            rb->setAngularVelocity(body->getAngularVelocity());
            rb->setInterpolationLinearVelocity(body->getInterpolationLinearVelocity());
            rb->setInterpolationAngularVelocity(body->getInterpolationAngularVelocity());
        }
        if (refile) {
            copy.group = group;
            copy.mask = mask;
            if (rb) world_.addRigidBody(rb, group, mask);
            else world_.addCollisionObject(&o, group, mask);
            if (rb) rb->setGravity(body->getGravity());
            copy.inWorld = true;
        }
        o.forceActivationState(source.getActivationState());
    }

    void Remove(Copied& copy) {
        if (auto* rb = btRigidBody::upcast(copy.object.get())) world_.removeRigidBody(rb);
        else world_.removeCollisionObject(copy.object.get());
        copy.inWorld = false;
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    engine::PairFilter pairRule_;  // the engine's own pair rule
    std::unordered_map<const btCollisionObject*, Copied> copies_;
    uint64_t generation_ = 0;
};

}  // namespace bench
