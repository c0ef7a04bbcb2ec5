#pragma once
// The main scene's template as content sets it, loaded (strictly, with its nested templates and
// references) but never made into a running scene: no manager starts, no level is built, no
// frame runs. For tests that read what the template hands the managers and screens; far lighter
// than MainSceneFixture, which runs the whole scene.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/core/GameSession.h"

namespace testing_support {

class MainTemplateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<game::GameSession>(game::GameSession::ContentSettings());
        auto loaded = session->world().resources().LoadTemplate("Main");
        ASSERT_TRUE(loaded) << loaded.error();
        main = *loaded;
    }

    // The template's first component of type T (hidden objects included), or nullptr.
    template <class T>
    const T* Component() const {
        return main ? main->GetComponentInChildren<T>(true) : nullptr;
    }

    std::unique_ptr<game::GameSession> session;
    const engine::GameObject* main = nullptr;
};

}  // namespace testing_support
