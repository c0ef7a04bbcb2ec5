// A self-registered list of components never hands out a component that is gone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/World.h"

namespace {

struct Member : engine::Component {};

std::vector<Member*> Listed(const engine::LiveList<Member>& list) {
    std::vector<Member*> out;
    for (Member* m : list) out.push_back(m);
    return out;
}

TEST(LiveList, SkipsAComponentDestroyedWithoutLeavingAndRemovesInOrder) {
    engine::World world{engine::WorldSettings{}};
    engine::LiveList<Member> list;
    Member& a = world.CreateObject("A").AddComponent<Member>();
    engine::GameObject& bObject = world.CreateObject("B");
    Member& b = bObject.AddComponent<Member>();
    Member& c = world.CreateObject("C").AddComponent<Member>();
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    EXPECT_EQ(Listed(list), (std::vector<Member*>{&a, &b, &c}));

    world.Destroy(&bObject);  // freed at once outside a frame; it never left the list
    EXPECT_EQ(Listed(list), (std::vector<Member*>{&a, &c}));
    EXPECT_EQ(list.size(), 2u);

    list.Remove(&a);
    EXPECT_EQ(Listed(list), std::vector<Member*>{&c});
    list.Remove(&c);
    EXPECT_TRUE(list.empty());
}

}  // namespace
