#pragma once
// Where the scene's bodies live. A slot holds a body's library object, its motion state and our
// record of it side by side, and slots come in blocks of 64, one made when a body is made and
// every slot is taken (a mini level's build makes its bodies, its pooled bullets' too, so play
// makes none). The library walks its bodies several times a step (solver bodies, gravity,
// integration, boxes, motion states), and the scene walks its records before and after: with
// the bodies of a crowd in a few blocks, made one after another in the order the level made
// them, those walks stream through memory instead of jumping between the game's allocations.
// A slot never moves (the library keeps pointers to its bodies); the slot of a destroyed body
// is the next one given out. Included by this folder's .cpp files only, as the library is.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/BodyEntry.h"
#include "engine/physics/SceneParts.h"

namespace engine {

class BodySlab {
public:
    static constexpr uint32_t kBlockSlots = 64;

    BodySlab();
    ~BodySlab();
    BodySlab(const BodySlab&) = delete;
    BodySlab& operator=(const BodySlab&) = delete;

    // A record in a free slot (a new block when none is free), with its library body of mass 1
    // on an empty compound shape and its motion state.
    BodyEntry& Make();
    // Ends the record, its library body (out of the library's world by now) and its shape.
    void Destroy(BodyEntry& e);

    // The library body beside a record, found from where the record lies without reading it.
    static btRigidBody& LibraryBody(BodyEntry& e);

    // The record in a slot, or null when the slot is free.
    BodyEntry* At(uint32_t slot) const;
    uint32_t slotCount() const { return made_; }  // slots given out so far, free ones included
    size_t blockCount() const { return blocks_.size(); }
    size_t liveCount() const { return made_ - free_.size(); }

private:
    struct alignas(16) Slot {
        alignas(btRigidBody) unsigned char body[sizeof(btRigidBody)];
        alignas(BodyMotionState) unsigned char motion[sizeof(BodyMotionState)];
        alignas(BodyEntry) unsigned char entry[sizeof(BodyEntry)];
        bool used;
    };
    struct Block {
        Slot slots[kBlockSlots];
    };
    Slot& SlotAt(uint32_t slot) const { return blocks_[slot / kBlockSlots]->slots[slot % kBlockSlots]; }

    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<uint32_t> free_;
    uint32_t made_ = 0;
};

inline btRigidBody& BodySlab::LibraryBody(BodyEntry& e) {
    return *reinterpret_cast<btRigidBody*>(reinterpret_cast<unsigned char*>(&e) - offsetof(Slot, entry));
}

}  // namespace engine
