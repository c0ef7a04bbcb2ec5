// The state machine of an animator: bool and trigger transitions, exit times, transitions from
// any state, Play, speeds and clocks, controller swaps, and parameters set while hidden.
#include "engine/core/MethodArg.h"
#include "unit/animation/AnimationTestWorld.h"

namespace {

using testing_support::AnimationTest;

using StateMachine = AnimationTest;

// One animator is carried through the whole test, so each block starts from the state and
// parameters the block above it left. Move, for one, stays true from the reload check to the end.
// Moving a block changes what the later ones prove.
TEST_F(StateMachine, BoolsMoveBetweenStatesAndTriggersAreConsumedOnce) {
    engine::Animator& a = Rig("Test/Machine");
    ASSERT_TRUE(a.hasController());
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Idle") << "the default state";

    a.SetBool("Move", true);
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Walk");
    a.SetBool("Move", false);
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Idle");

    // Reload only leads out of Walk: set in Idle, the trigger waits for it.
    a.SetTrigger("Reload");
    for (int i = 0; i < 5; ++i) world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_TRUE(a.GetBool("Reload")) << "a trigger stays set until a transition consumes it";
    a.SetBool("Move", true);
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Reload")
        << "Idle to Walk, then the waiting trigger, in one update";
    EXPECT_FALSE(a.GetBool("Reload"));
    world.Frame(0.6f);  // Reload ends and leads back to Walk, and nothing takes it again
    EXPECT_EQ(a.currentState(), "Walk");
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Walk");

    // The first reset meets a trigger that is not set, the last takes back one that is. If the
    // trigger were still raised after them, the next frame would go to Reload.
    a.ResetTrigger("Reload");
    a.SetTrigger("Reload");
    a.ResetTrigger("Reload");
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Walk") << "a reset trigger fires nothing";

    // Names the controller lacks, and a parameter used as the other kind, change nothing.
    a.SetBool("Mov", true);
    a.SetTrigger("Move");
    // Move is still true, so Walk is the state to stay in. If SetBool could raise the Shoot
    // trigger, the next frame would leave for Shot, since Shoot leads there from any state.
    a.SetBool("Shoot", true);
    EXPECT_FALSE(a.HasParameter("Mov"));
    EXPECT_TRUE(a.HasParameter("Shoot"));
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Walk");
    EXPECT_FALSE(a.GetBool("Mov"));
}

// Time left over when a state ends goes to the next state and is not lost. Shoot is set before the
// first frame, whose whole 0.3 s then goes to Shot: 0.3 / 0.5 = 0.6, still short of the event at
// 0.4 s.
TEST_F(StateMachine, ExitTimeEndsAStateMidStepAndTheRestOfTheStepPlaysTheNext) {
    engine::Animator& a = Rig("Test/Machine");
    a.SetTrigger("Shoot");
    world.Frame(0.3f);
    EXPECT_EQ(a.currentState(), "Shot");
    EXPECT_NEAR(a.normalizedTime(), 0.6f, 1e-5f);
    EXPECT_TRUE(log().empty());

    // Shot is 0.5 s long and leaves at its end: 0.2 s of it remain, then 0.3 s of Idle.
    world.Frame(0.5f);
    EXPECT_EQ(a.currentState(), "Idle");
    // 0.5 s less the 0.2 s that finished Shot leaves 0.3 s, and a normalized time of 0.3 for it
    // means that Idle lasts one second.
    EXPECT_NEAR(a.normalizedTime(), 0.3f, 1e-5f);
    EXPECT_EQ(log(), (std::vector<std::string>{"B"}))
        << "the event at 0.4 s of Shot fired once, on the way";
}

// The transition from any state is passed over while its own target plays, and being passed over
// does not consume its trigger. Shot lasts 0.5 s, so each 0.1 s frame adds 0.2 to the normalized
// time.
TEST_F(StateMachine, AnyStateLeadsFromEveryStateButItsTarget) {
    engine::Animator& a = Rig("Test/Machine");
    a.SetBool("Move", true);
    world.Frame(0.02f);
    ASSERT_EQ(a.currentState(), "Walk");
    a.SetTrigger("Shoot");
    world.Frame(0.1f);
    EXPECT_EQ(a.currentState(), "Shot");
    EXPECT_NEAR(a.normalizedTime(), 0.2f, 1e-5f);

    // In Shot, a new Shoot does not restart it; the trigger waits and fires from the next state.
    a.SetTrigger("Shoot");
    world.Frame(0.1f);
    EXPECT_EQ(a.currentState(), "Shot");
    EXPECT_NEAR(a.normalizedTime(), 0.4f, 1e-5f);
    EXPECT_TRUE(a.GetBool("Shoot"));
    // Shot stands at 0.2 s of its 0.5 s, so this step lands on its end with no time left over. The
    // exit and the kept trigger must still both be handled in this one update.
    world.Frame(0.3f);  // Shot ends into Idle, and the kept trigger takes it back to Shot
    EXPECT_EQ(a.currentState(), "Shot");
    EXPECT_FALSE(a.GetBool("Shoot"));
}

TEST_F(StateMachine, PlayEntersAStateAtANormalizedTime) {
    engine::Animator& a = Rig("Test/Machine");
    world.Frame(0.02f);
    // 0.9 of Shot's 0.5 s is 0.45 s, and the frame below brings it to 0.47 s. Shot is therefore
    // still playing when the log is read, and only the skipped event could have filled it.
    a.Play("Shot", -1, 0.9f);  // past Shot's event at 0.4 s (0.8)
    world.Frame(0.02f);
    EXPECT_TRUE(log().empty()) << "events before the entry point do not fire";

    // Entry is at 0.25 s. The first frame reaches 0.35 s, short of the event at 0.4 s, and the
    // second reaches 0.45 s, past it, so the event must fire between the two log checks.
    a.Play("Shot", -1, 0.5f);
    EXPECT_EQ(a.currentState(), "Shot") << "at once, inside the call";
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);
    world.Frame(0.1f);
    EXPECT_NEAR(a.normalizedTime(), 0.7f, 1e-5f);
    EXPECT_TRUE(log().empty());
    world.Frame(0.1f);
    EXPECT_NEAR(a.normalizedTime(), 0.9f, 1e-5f);
    EXPECT_EQ(log(), (std::vector<std::string>{"B"}));

    a.Play("Shot");  // the state that plays starts over
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
    testing::internal::CaptureStderr();
    a.Play("Nowhere");
    // Idle exists but layer 3 does not: a known name is not enough, and Play must not fall back to
    // a layer that has the state.
    a.Play("Idle", 3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Animator.Play: no state \"Nowhere\""),
              std::string::npos);
    EXPECT_EQ(a.currentState(), "Shot") << "unknown states and layers change nothing";
    EXPECT_FALSE(a.IsInState("Idle"));
    EXPECT_EQ(a.currentState(7), "");
}

// Both animators run the same controller through the same frames, so they differ only by clock and
// animator speed. A step adds seconds x animator speed x state speed: in the first frame 0.1 x 1 x
// 2 = 0.2, Walk being one second long.
TEST_F(StateMachine, SpeedsScaleTimeAndUnscaledAnimatorsRunWhilePaused) {
    engine::Animator& game = Rig("Test/Machine");
    engine::Animator& ui = Rig("Test/Machine");
    ui.unscaledTime = true;
    game.SetBool("Move", true);  // Walk plays at twice the rate
    ui.SetBool("Move", true);
    world.Frame(0.1f);
    EXPECT_NEAR(game.normalizedTime(), 0.2f, 1e-5f);

    world.time().timeScale = 0;
    game.SetSpeed(3);
    ui.SetSpeed(0.5f);
    world.Frame(0.1f);
    EXPECT_NEAR(game.normalizedTime(), 0.2f, 1e-5f) << "game time stands still";
    EXPECT_NEAR(ui.normalizedTime(), 0.2f + 0.1f * 0.5f * 2, 1e-5f)
        << "real time x animator speed x state speed";

    // 0.5 s at a scale of 0.1 is 0.05 s of game time, and 0.05 x 3 x 2 = 0.3 takes the animator
    // from 0.2 to 0.5. The speed of 3 was set during the pause and still holds.
    world.time().timeScale = 0.1f;
    world.Frame(0.5f);
    EXPECT_NEAR(game.normalizedTime(), 0.2f + 0.05f * 3 * 2, 1e-5f);
    game.SetSpeed(-1);
    // Played backwards, this frame would take off 0.05 x 1 x 2 = 0.1 and end at 0.4.
    world.Frame(0.5f);
    EXPECT_NEAR(game.normalizedTime(), 0.5f, 1e-5f)
        << "a negative speed holds, it does not play backwards";
}

TEST_F(StateMachine, SwappingTheControllerResetsStateAndParameters) {
    engine::Animator& a = Rig("Test/Machine", {"Door", "Arm/Hand", "Lamp"});
    // Kept for its address, which is compared after the swap away and back to show that the same
    // parsed controller returns.
    const engine::AnimatorController* machine = a.loadedController();
    a.SetBool("Move", true);
    world.Frame(0.1f);
    ASSERT_EQ(a.currentState(), "Walk");

    a.SetController("Test/Machine");
    EXPECT_EQ(a.currentState(), "Walk") << "the controller in use: nothing changes";

    // State and parameter set change inside the call; no frame is needed before they are read.
    a.SetController("Test/Rig");
    EXPECT_EQ(a.controllerPath(), "Test/Rig");
    EXPECT_EQ(a.currentState(), "Open");
    EXPECT_FALSE(a.HasParameter("Move"));
    // A frame of no length poses the objects without moving time on, so the position read is the
    // one Open starts with.
    world.Frame(0.0f);
    EXPECT_EQ(world.Find("Rig")->transform().localPosition(), glm::vec3(0, 5, 0))
        << "the new tracks are bound";

    // Move was true when this controller was left. Had the value survived the swap, the frame
    // below would take Idle to Walk.
    a.SetController("Test/Machine");
    EXPECT_EQ(a.loadedController(), machine) << "parsed once, kept by the system";
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_FALSE(a.GetBool("Move"));
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Idle");

    a.SetController("");
    EXPECT_FALSE(a.hasController());
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "");
}

TEST_F(StateMachine, AHiddenAnimatorKeepsItsParametersAndStartsOverWhenShown) {
    engine::Animator& a = Rig("Test/Machine");
    engine::GameObject& rig = a.gameObject();
    a.SetTrigger("Shoot");
    world.Frame(0.2f);
    ASSERT_EQ(a.currentState(), "Shot");

    rig.SetActive(false);
    a.SetBool("Move", true);
    a.SetTrigger("Reload");
    // One second passes in all, more than the 0.3 s Shot had left, so a state that ran on while
    // hidden would have ended by now.
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    EXPECT_EQ(a.currentState(), "Shot") << "hidden: no time passes, no transition fires";
    EXPECT_NEAR(a.normalizedTime(), 0.4f, 1e-5f);
    EXPECT_TRUE(log().empty()) << "Shot's event at 0.4 s did not fire while hidden";

    // The restart happens inside SetActive and resets the state but not the parameters, so the
    // next frame goes from Idle through Walk to Reload. Shoot was consumed on entering Shot and
    // does not come back.
    rig.SetActive(true);
    EXPECT_EQ(a.currentState(), "Idle") << "shown again, the layer starts from its default state";
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Reload") << "Move and Reload, both set while hidden, took it on";

    // A state chosen while hidden is where it resumes.
    rig.SetActive(false);
    // Play overrides the restart, which would otherwise give Idle again. No frame runs after the
    // show, so the entry time is read back as it was given.
    a.Play("Walk", 0, 0.25f);
    rig.SetActive(true);
    EXPECT_EQ(a.currentState(), "Walk");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);
}

TEST_F(StateMachine, ButtonsAndEventsDriveTheAnimatorByName) {
    engine::Animator& a = Rig("Test/Machine");
    world.Frame(0.02f);
    // A trigger sent by name still waits for a frame to act, while Play below enters its state
    // within the call, so no frame stands between it and its check.
    EXPECT_EQ(a.gameObject().SendMessage("SetTrigger", engine::MethodArg::String("Shoot")), 1);
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(), "Shot");
    a.gameObject().SendMessage("Play", engine::MethodArg::String("Walk"));
    EXPECT_EQ(a.currentState(), "Walk");
}

}  // namespace

namespace {

// The layers share one set of parameters but each follows its own transitions: Shoot moves only
// layer 1 here, and Move only layer 0.
TEST_F(StateMachine, LayersRunSideBySideAndTheLaterOneWinsAPartBothAnimate) {
    engine::Animator& a = Rig("Test/Layers", {"Hips", "Arm"});
    engine::GameObject& hips = *a.gameObject().Find("Hips");
    engine::GameObject& arm = *a.gameObject().Find("Arm");
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(0), "Stand");
    EXPECT_EQ(a.currentState(1), "Rest");
    EXPECT_EQ(arm.transform().localPosition(), glm::vec3(1, 0, 0))
        << "Rest leaves the arm to the legs' clip";

    a.SetTrigger("Shoot");
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(0), "Stand");
    EXPECT_EQ(a.currentState(1), "Aim");
    EXPECT_EQ(arm.transform().localPosition(), glm::vec3(0, 0, 3))
        << "both animate the arm: the later layer wins";

    a.SetBool("Move", true);
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(0), "Walk");
    EXPECT_EQ(a.currentState(1), "Aim");
    EXPECT_EQ(hips.transform().localPosition(), glm::vec3(0, 2, 0));

    // Both layers have a Walk, and layer 0 is already in its own. Without the index the call would
    // go to layer 0 and leave layer 1 in Aim.
    a.Play("Walk", 1);
    EXPECT_EQ(a.currentState(1), "Walk") << "the layer asked for";
    a.Play("Stand");
    EXPECT_EQ(a.currentState(0), "Stand") << "layer -1: the first layer with the state";
    EXPECT_EQ(a.currentState(1), "Walk");
}

TEST_F(StateMachine, SwapsBetweenOneLayerAndTwoKeepEachLayersOwnStateAndParameters) {
    // The two-layer rig, then the one-layer machine on the same animator, and back.
    engine::Animator& a = Rig("Test/Layers", {"Hips", "Arm", "Door", "Arm/Hand", "Lamp"});
    a.SetTrigger("Shoot");
    world.Frame(0.02f);
    ASSERT_EQ(a.currentState(1), "Aim");

    a.SetController("Test/Machine");
    a.SetBool("Move", true);
    world.Frame(0.1f);
    EXPECT_EQ(a.currentState(), "Walk");
    EXPECT_EQ(a.currentState(1), "") << "one layer now";

    // Both controllers have a Move, and it was true in the one being left. A shared name does not
    // carry its value across the swap.
    a.SetController("Test/Layers");
    EXPECT_EQ(a.currentState(0), "Stand");
    EXPECT_EQ(a.currentState(1), "Rest") << "the second layer starts afresh, not where it was";
    EXPECT_FALSE(a.GetBool("Move"));
    a.SetBool("Move", true);
    a.SetTrigger("Shoot");
    // One frame moves both layers, and the arm's position shows that the tracks of this controller
    // are bound again after the other one's turn.
    world.Frame(0.02f);
    EXPECT_EQ(a.currentState(0), "Walk");
    EXPECT_EQ(a.currentState(1), "Aim");
    EXPECT_EQ(a.gameObject().Find("Arm")->transform().localPosition(), glm::vec3(0, 0, 3));
}

}  // namespace
