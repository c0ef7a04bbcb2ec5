#pragma once
// The fail screen: how far the level went, a revival for a video, or the way back to the start.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class FailUIManager : public engine::Component {
public:
    static constexpr const char* kShowState = "ShowAnim";  // the screen's opening animation

    bool noCreateOrSuccess = false;  // carried by the screen's content; nothing reads it
    engine::ComponentRef<engine::Image> levelImg;
    engine::ComponentRef<engine::RectTransform> levelGroup;
    engine::ComponentRef<engine::RectTransform> levelPoints;  // child i: the point of mini level i
    engine::ComponentRef<engine::Text> levelNumText;
    engine::ComponentRef<engine::Animator> levelProLight;
    std::vector<engine::ObjectRef> levelProLine;  // line i joins points i and i + 1
    engine::ObjectRef Video;                      // the revival button

    // The revival button.
    void Continue();
    // The return button: back to the start screen through the transition.
    void Return();
    void CreateLevel();
    void ResumeLevelMsg();
    // "第 Z 区（P/4）": the zone of a level count and the level's place in it.
    static std::string LevelNumText(int levelNum);

protected:
    void OnShow() override;

private:
    engine::Sequence CreateLevelMsg();
};

}  // namespace game
