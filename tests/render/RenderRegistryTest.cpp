/*
 * Checks that the registry's lists of renderers and effects follow enabling, activation and
 * destruction at once, without waiting for a frame. The fixture puts one renderer and one effect
 * on a child object, so hiding the parent tests what a component takes over from above. Each
 * lookup asks the registry afresh and compares addresses, so a test sees the list as it stands at
 * that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderRegistry.h"
#include "support/TestEngine.h"

namespace {

struct DrawList : ::testing::Test {
    [[nodiscard]] bool Listed(const engine::MeshRenderer& renderer) {
        const auto drawn = engine::RenderRegistry::Of(t.engine).Renderers();
        return std::find(drawn.begin(), drawn.end(), &renderer) != drawn.end();
    }
    [[nodiscard]] bool Listed(const engine::ParticleEffect& effect) {
        const auto listed = engine::RenderRegistry::Of(t.engine).Effects();
        return std::find(listed.begin(), listed.end(), &effect) != listed.end();
    }

    TestEngine t;
    engine::SceneObject& parent = t.engine.CreateObject("Track");
    engine::SceneObject& object = t.engine.CreateObject("Floor", &parent);
    engine::MeshRenderer& renderer = object.AddComponent<engine::MeshRenderer>();
    engine::ParticleEffect& effect = object.AddComponent<engine::ParticleEffect>();
};

TEST_F(DrawList, HoldsWhatIsSwitchedOnUnderActiveParentsAndNothingElse) {
    EXPECT_TRUE(Listed(renderer));
    EXPECT_TRUE(Listed(effect));
    renderer.SetEnabled(false);
    EXPECT_FALSE(Listed(renderer));
    EXPECT_TRUE(Listed(effect));
    renderer.SetEnabled(true);
    parent.SetActive(false);
    EXPECT_FALSE(Listed(renderer)) << "hidden with its parent";
    EXPECT_FALSE(Listed(effect));
    parent.SetActive(true);
    EXPECT_TRUE(Listed(renderer));
    // By now the renderer has come back twice, once by its own switch and once by its parent's, so
    // a registration that did not check for duplicates would show here as a larger size.
    EXPECT_EQ(engine::RenderRegistry::Of(t.engine).Renderers().size(), 1u)
        << "listed once however often shown";
}

TEST_F(DrawList, ADestroyedRendererLeavesAtOnce) {
    t.engine.Destroy(object);
    EXPECT_FALSE(Listed(renderer)) << "gone before the end-of-frame flush";
    t.runner.StepFrame();
    // Asks for empty lists instead of calling Listed, since the fixture's references may no longer
    // be valid once the frame has flushed the destroyed object.
    EXPECT_TRUE(engine::RenderRegistry::Of(t.engine).Renderers().empty());
    EXPECT_TRUE(engine::RenderRegistry::Of(t.engine).Effects().empty());
}

TEST_F(DrawList, AnInactiveObjectsRendererIsNeverListed) {
    engine::SceneObject& hidden = t.engine.CreateObject("Finish");
    hidden.SetActive(false);
    // Added when the object is already inactive, so no switching off ever happens to take it out:
    // adding it must itself look at the object's state.
    auto& finish = hidden.AddComponent<engine::MeshRenderer>();
    EXPECT_FALSE(Listed(finish));
    hidden.SetActive(true);
    EXPECT_TRUE(Listed(finish));
}

// A race's end hides most of the balls at once: the rest stay listed in the order they were
// switched on, and one shown again comes last.
TEST_F(DrawList, WhatStaysListedKeepsTheOrderOfSwitchingOn) {
    std::vector<engine::MeshRenderer*> balls;
    for (int i = 0; i < 9; ++i)
        balls.push_back(&t.engine.CreateObject("Ball").AddComponent<engine::MeshRenderer>());
    // Leaves 3, 6 and 8. Filling a gap with the last entry would break the order: taking out ball
    // 0 that way would put ball 8 ahead of ball 3. Ball 1 then returns at the end, not in its old
    // place.
    for (int i : {0, 1, 2, 4, 5, 7}) balls[i]->SetEnabled(false);
    balls[1]->SetEnabled(true);
    EXPECT_EQ(
        engine::RenderRegistry::Of(t.engine).Renderers(),
        (std::vector<engine::MeshRenderer*>{&renderer, balls[3], balls[6], balls[8], balls[1]}));
}

}  // namespace
