#pragma once
// A test component that writes every callback it receives into one shared log, as
// "name:callback", so tests can check the order the engine promises.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace testing_support {

class Recorder : public engine::Component {
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    std::string label = "r";
    int value = 0;
    engine::ObjectRef target;
    engine::ComponentRef<Recorder> peer;
    std::vector<engine::ObjectRef> targets;

    void Ping() { Log().push_back(label + ":Ping"); }
    void Add(int amount) { value += amount; }

protected:
    void OnCreate() override { Log().push_back(label + ":create"); }
    void OnShow() override { Log().push_back(label + ":show"); }
    void OnFirstFrame() override { Log().push_back(label + ":first"); }
    void OnStep() override { Log().push_back(label + ":step"); }
    void OnFrame() override { Log().push_back(label + ":frame"); }
    void OnLateFrame() override { Log().push_back(label + ":late"); }
    void OnHide() override { Log().push_back(label + ":hide"); }
    void OnDestroyed() override { Log().push_back(label + ":destroy"); }
};

}  // namespace testing_support
