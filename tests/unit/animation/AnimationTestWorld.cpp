/*
 * Gives EventLog its reaction to a Stop event, and registers the component's methods and its
 * onStop field by name during static initialisation, before any test body runs.
 */
#include "unit/animation/AnimationTestWorld.h"

#include "engine/core/ComponentRegistry.h"

namespace testing_support {

void EventLog::Stop() {
    // Logged before anything is hidden, destroyed or swapped, so the entry exists whichever branch
    // runs. An onStop that matches none of the five words only logs.
    Log().push_back("Stop");
    auto* animator = GetComponent<engine::Animator>();
    if (onStop == "hide") gameObject().SetActive(false);
    if (onStop == "destroy") world().Destroy(&gameObject());
    if (onStop == "disable") animator->SetEnabled(false);
    if (onStop == "swap") animator->SetController("Test/Machine");
    if (onStop == "play") animator->Play("Ticks");
}

namespace {
const bool registered = engine::RegisterComponent<EventLog>("AnimEventLog")
                            .Field("onStop", &EventLog::onStop)
                            .Method("A", &EventLog::A)
                            .Method("B", &EventLog::B)
                            .Method("D", &EventLog::D)
                            .Method("Level", &EventLog::Level)
                            .Method("Stop", &EventLog::Stop);
}  // namespace

}  // namespace testing_support
