#pragma once
// Turns the set of touching collider pairs of each step into begin, end and trigger-entry
// events. A pair is two colliders (touching two walls and leaving one ends one contact). Events
// come out in the order the pairs began; ends of pairs whose collider was taken out come first,
// at the next step. Knows nothing of the physics library: the scene reports what touches.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Contact.h"
#include "engine/core/Ref.h"

namespace engine {

// One side of a pair, as it was when the pair began.
struct ContactSide {
    uint32_t collider = 0;      // the scene's slot of the collider
    uint32_t registration = 0;  // which showing of that collider
    ObjectRef colliderObject;   // the object carrying the collider
    ObjectRef bodyObject;       // the object of the body it belongs to; none when static
    // Their layers as the pair began: what an end reports even when the objects are gone.
    int colliderLayer = -1;
    int bodyLayer = -1;
};

struct ContactEvent {
    enum class Kind { Begin, End, TriggerEnter };
    Kind kind = Kind::Begin;
    ContactSide receiver;
    // other: the other side's body object, or its collider's object when static; for a
    // trigger entry the object carrying the other collider. normal: from the other collider
    // towards the receiver.
    Contact contact;
};

// Where the tracker finds a collider's side as one of its pairs begins.
class ContactSides {
public:
    virtual ContactSide SideOf(uint32_t collider) const = 0;

protected:
    ~ContactSides() = default;
};

class ContactTracker {
public:
    ContactTracker();

    // A pair of colliders touching in this step; `normalOnB` points from b towards a. Reports
    // of a pair already reported in this step are ignored.
    void Touching(uint32_t a, uint32_t b, const glm::vec3& point, const glm::vec3& normalOnB, bool trigger);
    // Compares this step's pairs with the last step's and fills events(); the sides of the pairs
    // that begin are asked of `sides` (a pair that goes on keeps the sides it began with).
    void Finish(const ContactSides& sides);
    const std::vector<ContactEvent>& events() const { return events_; }

    // A collider left (hidden, destroyed) or changed how it takes part: its pairs end now and
    // the other sides hear of it at the next Finish; with `ownSideToo` so does its own side.
    // The colliders that leave between two steps (a volley's bullets going back to their pool)
    // are noted and their pairs taken out in one pass over the pairs, as if one by one.
    void Forget(uint32_t collider, bool ownSideToo);
    void Clear();

    size_t pairCount() {
        TakeOutForgotten();
        return pairs_.size();
    }

private:
    // A touching pair as each step compares it: small, and kept in the order the pairs began, so
    // the pass over every pair in each step reads little. What only its events need, the two
    // sides, lies apart in `sides_` (at `sides`, a place that never moves while the pair lasts).
    struct Pair {
        uint64_t key = 0;
        uint32_t a = 0, b = 0;  // the colliders of side a and side b
        uint32_t sides = 0;
        bool trigger = false;
        glm::vec3 point{0};
        glm::vec3 normalOnB{0};
    };
    struct Sides {
        ContactSide a, b;
    };
    // A pair as reported in this step.
    struct Report {
        uint64_t key = 0;
        uint32_t a = 0, b = 0;
        glm::vec3 point{0};
        glm::vec3 normalOnB{0};
        bool trigger = false;
    };
    struct Leaving {
        uint32_t collider = 0;
        bool ownSideToo = false;
    };
    static uint64_t Key(uint32_t a, uint32_t b);
    static void Emit(std::vector<ContactEvent>& out, ContactEvent::Kind kind, const Sides& s, const glm::vec3& point,
                     const glm::vec3& normalOnB, bool toA, bool toB);
    // Ends the pairs of the colliders noted by Forget, in the order they were noted.
    void TakeOutForgotten();
    uint32_t KeepSides(const ContactSide& a, const ContactSide& b);

    std::vector<Pair> pairs_;        // touching at the last step, in order of beginning
    std::vector<Sides> sides_;       // the pairs' sides, by Pair::sides
    std::vector<uint32_t> freeSides_;  // places in sides_ of pairs that ended
    std::vector<Report> reported_;   // reported in this step, in order found
    std::vector<uint32_t> byKey_;    // indices of reported_ sorted by key
    std::vector<uint8_t> taken_;     // reported_[i] is an old pair or a repeat
    std::vector<ContactEvent> pendingEnds_;
    std::vector<ContactEvent> events_;
    // Noted by Forget and not yet taken out of pairs_; a collider's first note is the one that
    // counts (the later ones would have found none of its pairs left).
    std::vector<Leaving> leaving_;
    std::vector<uint32_t> firstNote_;   // by collider slot: its first note's index + 1, 0 when none
    std::vector<uint64_t> endsByNote_;  // (note << 32 | pair index) of the pairs that end
};

}  // namespace engine
