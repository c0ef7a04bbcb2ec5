#pragma once
// The navigation module of a World: it holds the navmesh of the mini level being played and,
// once per physics step (game time), moves every shown NavMeshAgent along its path. Agents stop
// while the game is paused and slow down with it, since no step runs or fewer steps run.
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCache.h"

namespace engine {

class NavMeshAgent;
class World;

class NavigationWorld : public WorldSystem {
public:
    int order() const override { return kNavigationOrder; }
    // Registers itself with the world (as a system and as its navigation); the destructor
    // undoes both, so it must go before its World does. Agents already shown in the world
    // join at once.
    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // Replaces the mini level's mesh (nullptr clears it). Agents with a path re-plan on the new
    // mesh at their next step, or drop the path when there is no way or no mesh. The mesh may
    // also be kept in keptMeshes() for the next time the same level is built.
    void SetNavMesh(std::shared_ptr<NavMesh> mesh);
    const NavMesh* navMesh() const { return mesh_.get(); }
    // The meshes of the levels built so far in this world, for building them again at once.
    NavMeshCache& keptMeshes() { return kept_; }

    void Step(World&, float stepSeconds) override;

    // Agents join while they are shown (active and enabled) and leave when hidden.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    size_t agentCount() const { return agents_.size(); }

private:
    World& world_;
    std::shared_ptr<NavMesh> mesh_;
    NavMeshCache kept_;
    std::vector<NavMeshAgent*> agents_;  // in the order they were shown
};

}  // namespace engine
