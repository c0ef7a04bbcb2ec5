#include "game/level/LiftStandIn.h"

#include <typeinfo>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/Tint.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPart.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<LiftRidePoint>("LiftRidePoint");
}

void LiftRidePoint::OnDestroyed() { lift_stand_in::PointGone(gameObject()); }

namespace lift_stand_in {

namespace {

engine::GameObject* CharacterModel() {
    engine::GameObject* player = GameManager::GetInstance().Player.get();
    return player ? player->Find(MoveController::kModel) : nullptr;
}

// The parts whose look a stand-in can take over: what a copy of the model is made of. A part
// of any other kind (something added to the model at run time) makes a new stand-in.
bool Copyable(const engine::Component& c) {
    return typeid(c) == typeid(engine::Material) || typeid(c) == typeid(engine::MeshPart) ||
           typeid(c) == typeid(engine::Animator) || typeid(c) == typeid(engine::Tint);
}

// The same objects by name, layer and tag, with the same kinds of components, all the way down.
bool SameShape(const engine::GameObject& model, const engine::GameObject& standIn) {
    if (model.childCount() != standIn.childCount() || model.componentCount() != standIn.componentCount() ||
        model.name() != standIn.name() || model.tag() != standIn.tag() || model.layer() != standIn.layer())
        return false;
    for (size_t i = 0; i < model.componentCount(); ++i) {
        const engine::Component& a = *model.component(i);
        if (typeid(a) != typeid(*standIn.component(i)) || !Copyable(a)) return false;
    }
    for (size_t i = 0; i < model.childCount(); ++i)
        if (!SameShape(*model.child(i), *standIn.child(i))) return false;
    return true;
}

// What a copy takes from the model's components: their registered fields. A material's
// floats come from its template fields, which play never changes, so its colour is all.
void CopyComponent(const engine::Component& from, engine::Component& to) {
    if (const auto* m = dynamic_cast<const engine::Material*>(&from)) {
        static_cast<engine::Material&>(to).color = m->color;
    } else if (const auto* shape = dynamic_cast<const engine::MeshPart*>(&from)) {
        static_cast<engine::MeshPart&>(to).shape = shape->shape;
    } else if (const auto* tint = dynamic_cast<const engine::Tint*>(&from)) {
        static_cast<engine::Tint&>(to).color = tint->color;
    } else if (const auto* anim = dynamic_cast<const engine::Animator*>(&from)) {
        auto& standIn = static_cast<engine::Animator&>(to);
        standIn.speed = anim->speed;
        standIn.unscaledTime = anim->unscaledTime;
        // A new copy's animator: its controller taken afresh, joining the frame now.
        standIn.LetGo();
        standIn.SetController(anim->controller);
    }
}

// Below the root: each part shown or hidden and placed as on the model. The root's
// activation and placement are the caller's.
void CopyLook(const engine::GameObject& model, engine::GameObject& standIn, bool root) {
    if (!root) {
        standIn.SetActive(model.activeSelf());
        engine::Transform& t = standIn.transform();
        t.SetLocalPosition(model.transform().localPosition());
        t.SetLocalRotation(model.transform().localRotation());
        t.SetLocalScale(model.transform().localScale());
    }
    for (size_t i = 0; i < model.componentCount(); ++i) CopyComponent(*model.component(i), *standIn.component(i));
    for (size_t i = 0; i < model.childCount(); ++i) CopyLook(*model.child(i), *standIn.child(i), false);
}

engine::Animator* AnimatorOf(engine::GameObject& standIn) { return standIn.GetComponent<engine::Animator>(); }

// The kept stand-in of a slot, and the standing point whose destruction ends its ride.
engine::ObjectRef& StandInFor(MapManager& map, size_t slot) { return map.liftStandIns.standIns[slot]; }
engine::ObjectRef& PointOf(MapManager& map, size_t slot) { return map.liftStandIns.points[slot]; }

// The slot for a new ride: one of its kind riding nothing (there is always one).
size_t FreeSlot(MapManager& map, Ride ride) {
    size_t chosen = Kept::kCount;
    for (size_t slot = 0; slot < Kept::kCount; ++slot) {
        if (Kept::kRides[slot] != ride) continue;
        if (chosen == Kept::kCount) chosen = slot;
        if (!PointOf(map, slot).get()) return slot;
    }
    return chosen;
}

// Every part of `object` shown (`shown` true) or back as it was (`was`, in walk order).
void ShowAllParts(engine::GameObject& object, std::vector<char>& was, bool shown, size_t& at) {
    for (size_t i = 0; i < object.childCount(); ++i) {
        engine::GameObject& part = *object.child(i);
        if (shown) was.push_back(part.activeSelf());
        part.SetActive(shown ? true : was[at++] != 0);
        ShowAllParts(part, was, shown, at);
    }
}

// A new stand-in: a copy of the model under the level manager, shown once with every part (so
// that each part is created, whichever gun, head or body a later ride shows) and hidden, out of
// the frame until it rides.
engine::GameObject* MakeStandIn(const engine::GameObject& model, MapManager& map, size_t slot) {
    engine::World& world = *map.gameObject().world();
    engine::GameObject* copy = world.Instantiate(model, &map.gameObject());
    std::vector<char> was;
    size_t at = 0;
    copy->SetActive(false);
    ShowAllParts(*copy, was, true, at);
    copy->SetActive(true);
    copy->SetActive(false);
    ShowAllParts(*copy, was, false, at);
    if (engine::Animator* anim = AnimatorOf(*copy)) {
        // The rides follow the gun in hand.
        if (GameManager::instance) anim->Prepare(GameManager::instance->gunAnimtors);
        anim->LetGo();
    }
    StandInFor(map, slot) = copy;
    PointOf(map, slot) = nullptr;
    return copy;
}

}  // namespace

void Prepare(engine::GameObject& level) {
    const engine::GameObject* model = CharacterModel();
    if (!model) return;
    MapManager& map = MapManager::GetInstance();
    for (size_t slot = 0; slot < Kept::kCount; ++slot)
        if (!StandInFor(map, slot).get()) MakeStandIn(*model, map, slot);
    // Each standing point of the level makes room for the stand-in it will hold.
    engine::GameObject* resting = StandInFor(map, 0).get();
    std::vector<LiftRidePoint*> points;
    level.GetComponentsInChildren(points, true);
    for (LiftRidePoint* point : points) {
        resting->SetParent(&point->gameObject(), false);
        resting->SetParent(&map.gameObject(), false);
    }
}

engine::GameObject* Board(engine::GameObject& point, Ride ride) {
    const engine::GameObject* model = CharacterModel();
    if (!model) return nullptr;
    MapManager& map = MapManager::GetInstance();
    const size_t slot = FreeSlot(map, ride);
    engine::GameObject* standIn = StandInFor(map, slot).get();
    if (standIn && !SameShape(*model, *standIn)) {
        map.gameObject().world()->Destroy(standIn);
        standIn = nullptr;
    }
    if (!standIn) standIn = MakeStandIn(*model, map, slot);
    standIn->SetActive(false);
    standIn->SetParent(&point, false);
    CopyLook(*model, *standIn, true);
    PointOf(map, slot) = &point;
    return standIn;
}

void StepOff() {
    MapManager* map = MapManager::instance;
    if (!map) return;
    for (size_t slot = 0; slot < Kept::kCount; ++slot) {
        engine::GameObject* standIn = StandInFor(*map, slot).get();
        if (!standIn) continue;
        standIn->SetActive(false);
        standIn->SetParent(&map->gameObject(), false);
    }
}

void PointGone(const engine::GameObject& point) {
    MapManager* map = MapManager::instance;
    if (!map) return;
    for (size_t slot = 0; slot < Kept::kCount; ++slot) {
        if (PointOf(*map, slot).get() != &point) continue;
        PointOf(*map, slot) = nullptr;
        engine::GameObject* standIn = StandInFor(*map, slot).get();
        if (engine::Animator* anim = standIn ? AnimatorOf(*standIn) : nullptr) anim->LetGo();
    }
}

}  // namespace lift_stand_in
}  // namespace game
