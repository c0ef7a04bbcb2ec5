/*
 * Compares the pairs reported in a step with the list kept from before and writes the difference
 * as contact events. Touching gathers reports and Forget notes colliders that leave; neither
 * changes the kept pairs. Finish takes out the noted pairs, then ends the unreported ones, then
 * adds the new ones, so ends come before beginnings in events_, which it refills each time.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace engine {

ContactTracker::ContactTracker() {
    pairs_.reserve(512);
    sides_.reserve(512);
    freeSides_.reserve(512);
    reported_.reserve(512);
    byKey_.reserve(512);
    taken_.reserve(512);
    pendingEnds_.reserve(128);
    events_.reserve(1024);
    leaving_.reserve(256);
    firstNote_.reserve(1024);
    endsByNote_.reserve(256);
}

// The smaller collider goes in the high half, so (7, 3) and (3, 7) both give 3 << 32 | 7. Only
// local copies are swapped: a report keeps its own order of sides.
uint64_t ContactTracker::Key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

void ContactTracker::Touching(uint32_t a, uint32_t b, const glm::vec3& point, const glm::vec3& normalOnB,
                              bool trigger) {
    Report p;
    p.key = Key(a, b);
    p.a = a;
    p.b = b;
    p.point = point;
    p.normalOnB = normalOnB;
    p.trigger = trigger;
    reported_.push_back(p);
}

uint32_t ContactTracker::KeepSides(const ContactSide& a, const ContactSide& b) {
    if (!freeSides_.empty()) {
        const uint32_t at = freeSides_.back();
        freeSides_.pop_back();
        sides_[at] = Sides{a, b};
        return at;
    }
    sides_.push_back(Sides{a, b});
    // Room to free every place, made as the places are.
    if (freeSides_.capacity() < sides_.capacity()) freeSides_.reserve(sides_.capacity());
    return static_cast<uint32_t>(sides_.size() - 1);
}

void ContactTracker::Emit(std::vector<ContactEvent>& out, ContactEvent::Kind kind, const Sides& s,
                          const glm::vec3& point, const glm::vec3& normalOnB, bool toA, bool toB) {
    auto byBody = [&](const ContactSide& side) {
        return kind != ContactEvent::Kind::TriggerEnter && side.bodyObject.handle();
    };
    auto other = [&](const ContactSide& side) { return byBody(side) ? side.bodyObject : side.colliderObject; };
    auto otherLayer = [&](const ContactSide& side) { return byBody(side) ? side.bodyLayer : side.colliderLayer; };
    if (toA) {
        ContactEvent e;
        e.kind = kind;
        e.receiver = s.a;
        e.contact = Contact{other(s.b), point, normalOnB, otherLayer(s.b)};
        out.push_back(e);
    }
    if (toB) {
        ContactEvent e;
        e.kind = kind;
        e.receiver = s.b;
        // The stored normal points towards a, so b gets it reversed: (0, 1, 0) for a is (0, -1, 0)
        // for b.
        e.contact = Contact{other(s.a), point, -normalOnB, otherLayer(s.a)};
        out.push_back(e);
    }
}

void ContactTracker::Finish(const ContactSides& sides) {
    // Must come before the matching: a forgotten pair that is reported again is then no longer in
    // pairs_, so it gets an end and a new begin instead of going on with its old sides.
    TakeOutForgotten();
    events_.clear();
    events_.insert(events_.end(), pendingEnds_.begin(), pendingEnds_.end());
    pendingEnds_.clear();

    // This step's reports sorted by key (first report of a pair first), for lookups.
    byKey_.clear();
    for (uint32_t i = 0; i < reported_.size(); ++i) byKey_.push_back(i);
    std::sort(byKey_.begin(), byKey_.end(), [&](uint32_t x, uint32_t y) {
        return reported_[x].key != reported_[y].key ? reported_[x].key < reported_[y].key : x < y;
    });
    // Ties were sorted by index, so lower_bound below lands on a pair's first report and the
    // repeats are marked here: keys 9, 4, 9 sort to indices 1, 0, 2, and index 2 is taken.
    taken_.assign(reported_.size(), 0);
    for (size_t i = 1; i < byKey_.size(); ++i)
        if (reported_[byKey_[i]].key == reported_[byKey_[i - 1]].key) taken_[byKey_[i]] = 1;

    // Pairs that touched before: still touching, or ended.
    size_t kept = 0;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        auto it = std::lower_bound(byKey_.begin(), byKey_.end(), p.key,
                                   [&](uint32_t idx, uint64_t key) { return reported_[idx].key < key; });
        if (it != byKey_.end() && reported_[*it].key == p.key) {
            const Report& now = reported_[*it];
            taken_[*it] = 1;
            p.point = now.point;
            // This step may name the two sides the other way round from when the pair began; the
            // normal is turned to fit the stored a and b.
            p.normalOnB = now.a == p.a ? now.normalOnB : -now.normalOnB;
            if (kept != i) pairs_[kept] = p;
            ++kept;
        } else {
            // Uses the last point and normal reported, as this step has none. A trigger pair
            // leaves without an event.
            if (!p.trigger) Emit(events_, ContactEvent::Kind::End, sides_[p.sides], p.point, p.normalOnB, true, true);
            freeSides_.push_back(p.sides);
        }
    }
    pairs_.resize(kept);

    // New pairs, in the order they were found.
    for (size_t i = 0; i < reported_.size(); ++i) {
        if (taken_[i]) continue;
        const Report& r = reported_[i];
        Pair p;
        p.key = r.key;
        p.a = r.a;
        p.b = r.b;
        p.sides = KeepSides(sides.SideOf(r.a), sides.SideOf(r.b));
        p.trigger = r.trigger;
        p.point = r.point;
        p.normalOnB = r.normalOnB;
        pairs_.push_back(p);
        Emit(events_, r.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::Begin, sides_[p.sides],
             r.point, r.normalOnB, true, true);
    }
    reported_.clear();
}

void ContactTracker::Forget(uint32_t collider, bool ownSideToo) {
    if (collider >= firstNote_.size()) firstNote_.resize(collider + 1, 0);
    if (firstNote_[collider] != 0) return;  // its pairs already end with its first note
    leaving_.push_back({collider, ownSideToo});
    firstNote_[collider] = static_cast<uint32_t>(leaving_.size());
}

void ContactTracker::TakeOutForgotten() {
    if (leaving_.empty()) return;
    auto noteOf = [&](uint32_t collider) { return collider < firstNote_.size() ? firstNote_[collider] : 0u; };
    // A pair ends with the earlier note of its two sides, as it would have had the notes been
    // taken out one by one: the ends come note by note, and within a note in the order the
    // pairs began.
    endsByNote_.clear();
    for (size_t i = 0; i < pairs_.size(); ++i) {
        const uint32_t na = noteOf(pairs_[i].a), nb = noteOf(pairs_[i].b);
        if (na == 0 && nb == 0) continue;
        const uint32_t note = na == 0 ? nb : nb == 0 ? na : std::min(na, nb);
        // Sorts by note, then by pair index. If collider 7 is noted first and 3 second, their pair
        // at index 4 gets note 1 and becomes 1 << 32 | 4; the loop below reads back pair 4 and
        // leaving_[0], collider 7.
        endsByNote_.push_back((uint64_t(note) << 32) | i);
    }
    std::sort(endsByNote_.begin(), endsByNote_.end());
    for (uint64_t e : endsByNote_) {
        const Pair& p = pairs_[static_cast<uint32_t>(e)];
        const Leaving& l = leaving_[(e >> 32) - 1];
        const bool isA = p.a == l.collider, isB = p.b == l.collider;
        if (!p.trigger)
            Emit(pendingEnds_, ContactEvent::Kind::End, sides_[p.sides], p.point, p.normalOnB, !isA || l.ownSideToo,
                 !isB || l.ownSideToo);
    }
    // The pairs that stay keep their order.
    if (!endsByNote_.empty()) {
        // Done only after the ends are emitted: endsByNote_ holds indices into the list as it was
        // before the pairs moved up.
        size_t kept = 0;
        for (size_t i = 0; i < pairs_.size(); ++i) {
            if (noteOf(pairs_[i].a) != 0 || noteOf(pairs_[i].b) != 0) {
                freeSides_.push_back(pairs_[i].sides);
                continue;
            }
            if (kept != i) pairs_[kept] = pairs_[i];
            ++kept;
        }
        pairs_.resize(kept);
    }
    // Must precede the clear, as leaving_ tells which slots are marked. A slot left marked would
    // lose its later pairs and have its next Forget ignored.
    for (const Leaving& l : leaving_) firstNote_[l.collider] = 0;
    leaving_.clear();
}

// Drops the pairs without any end events. sides_ and freeSides_ are emptied together, or KeepSides
// would write to a place that is gone.
void ContactTracker::Clear() {
    for (const Leaving& l : leaving_) firstNote_[l.collider] = 0;
    leaving_.clear();
    pairs_.clear();
    sides_.clear();
    freeSides_.clear();
    reported_.clear();
    pendingEnds_.clear();
    events_.clear();
}

}  // namespace engine
