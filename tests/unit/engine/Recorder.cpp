/*
 * Registers Recorder by name while static variables are initialised, so templates can set its five
 * fields and SendMessage can call Ping and Add without any test having to register it first.
 */
#include "unit/engine/Recorder.h"

#include "engine/core/ComponentRegistry.h"

namespace testing_support {
static const bool registered = engine::RegisterComponent<Recorder>("Recorder")
                                   .Field("label", &Recorder::label)
                                   .Field("value", &Recorder::value)
                                   .Field("target", &Recorder::target)
                                   .Field("peer", &Recorder::peer)
                                   .Field("targets", &Recorder::targets)
                                   .Method("Ping", &Recorder::Ping)
                                   .Method("Add", &Recorder::Add);
}
