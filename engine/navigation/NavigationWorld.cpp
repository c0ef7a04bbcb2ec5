#include "engine/navigation/NavigationWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"

namespace engine {

NavigationWorld::NavigationWorld(World& world) : world_(world) {
    agents_.reserve(64);
    world_.AddSystem(this);
    world_.SetNavigation(this);
    // Agents shown before this module existed had nobody to join.
    std::vector<NavMeshAgent*> found;
    for (size_t i = 0; i < world_.rootCount(); ++i)
        world_.root(i)->GetComponentsInChildren<NavMeshAgent>(found);
    for (NavMeshAgent* agent : found)
        if (agent->isActiveAndEnabled()) AddAgent(*agent);
}

NavigationWorld::~NavigationWorld() {
    world_.RemoveSystem(this);
    if (world_.navigation() == this) world_.SetNavigation(nullptr);
}

void NavigationWorld::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
}

void NavigationWorld::Step(World&, float stepSeconds) {
    // Moving an agent only writes its transform: nothing joins or leaves during the loop.
    for (NavMeshAgent* agent : agents_) agent->Advance(mesh_.get(), stepSeconds);
}

void NavigationWorld::AddAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
}

void NavigationWorld::RemoveAgent(NavMeshAgent& agent) {
    std::erase(agents_, &agent);
}

}  // namespace engine
