/*
 * Turns a parsed map into the JSON tree of a level scene and registers the loader that serves such
 * scenes by path. ExpandLevelMap takes the solid boxes from BuildLevelGeometry, groups them under
 * named parents, then adds patrol points, enemies, lifts and hints. The loader finds the map file,
 * reads and parses it, expands the result and hands the JSON to TemplateLoader. Objects refer to
 * one another by name, so group and point names must agree across the functions here.
 */
#include "game/level/map/LevelMapTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateLoader.h"
#include "game/level/LevelNames.h"
#include "game/level/map/LevelMapGeometry.h"
#include "game/level/map/LevelZones.h"

namespace game {

namespace {

using nlohmann::json;

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// The position is the object's own and the collider's centre is relative to it. That centre is
// zero for floors, ramps, walls and cover; a noise zone has its object on the floor and its centre
// half the box height above.
json BoxObject(const MapBox& box) {
    json collider = {{"type", "BoxCollider"}, {"center", Vec(box.center)}, {"size", Vec(box.size)}, {"isTrigger", box.trigger}};
    json object = {{"name", box.name}, {"layer", box.layer}, {"position", Vec(box.position)}};
    // Ramps are the tilted boxes; an upright box gets no rotation entry.
    if (box.rotation != glm::vec3(0.0f)) object["rotation"] = Vec(box.rotation);
    object["components"] = json::array({std::move(collider)});
    return object;
}

// Children keep the order of `boxes`, one object for each, and ExpandLevelMap relies on that to
// match cover objects to their boxes by index.
json Group(const char* name, const std::vector<MapBox>& boxes) {
    json children = json::array();
    for (const MapBox& box : boxes) children.push_back(BoxObject(box));
    return {{"name", name}, {"children", std::move(children)}};
}

// The zone's colours, on the root, handed to the renderer while the mini level is shown.
json ZoneLookComponent(const LevelZone& zone) {
    // coverDrawn is true when the zone names no prop for tall cover, so the boxes themselves are
    // to be seen.
    const ZoneColours& c = zone.colours;
    return {{"type", "ZoneLook"},        {"zone", zone.number},      {"floor", Vec(c.floor)},
            {"slope", Vec(c.slope)},     {"wallSide", Vec(c.wallSide)}, {"wallTop", Vec(c.wallTop)},
            {"cover", Vec(c.cover)},     {"coverDrawn", zone.tallCover.empty()}};
}

// A zone's props stand for its cover boxes: one model on each cell of a run, on the box's
// bottom, turned across a run that goes along z so a barrier or a row of bags follows it. The
// box stays as it is: the props are looks, the box is what stops walkers, shots and eyes.
void AddCoverProps(const LevelMap& map, const LevelZone& zone, const MapBox& box, json& object) {
    // A cover run holds cells of one kind, so its first cell speaks for the whole box.
    const bool tall = map.At(box.cells.column0, box.cells.row0).kind == CellKind::Crate;
    const std::string_view prop = tall ? zone.tallCover : zone.lowCover;
    if (prop.empty()) return;
    // A single cell or a square block is not turned; only a box with more rows than columns is.
    const bool alongZ = box.cells.Rows() > box.cells.Columns();
    json props = json::array();
    int index = 0;
    for (int r = box.cells.row0; r <= box.cells.row1; ++r)
        for (int c = box.cells.column0; c <= box.cells.column1; ++c) {
            // Offsets are from the box's centre, since the props become its children: x and z lead
            // to the middle of the cell and y to the box's bottom. For a run of three cells along
            // x the props stand at x = -1, 0 and 1.
            const glm::vec3 at{map.CellMinX(c) + 0.5f - box.position.x, -box.size.y * 0.5f, map.CellMaxZ(r) - 0.5f - box.position.z};
            json p = {{"name", "Prop_" + std::to_string(++index)}, {"template", std::string(prop)}, {"position", Vec(at)}};
            if (alongZ) p["rotation"] = Vec({0.0f, 90.0f, 0.0f});
            props.push_back(std::move(p));
        }
    object["children"] = std::move(props);
}

// Names both the point objects and the enemies' references to them, so the two always match.
std::string PointName(char letter) { return std::string("Point_") + letter; }

// Unless the line says otherwise an enemy faces its first patrol point, or else the start lift.
float InitialYaw(const LevelMap& map, const MapEnemy& enemy) {
    if (enemy.yaw) return *enemy.yaw;
    const glm::vec3 from = map.EnemyPosition(enemy);
    if (!enemy.points.empty()) {
        // at() throws for a letter that is not in the map, so an enemy's points must be on the
        // grid.
        const glm::vec3 to = map.CellCentre(map.patrolPoints.at(enemy.points.front()));
        const glm::vec2 d(to.x - from.x, to.z - from.z);
        // A first point on the enemy's own spot gives no direction, so the start lift is used
        // instead.
        if (glm::dot(d, d) > 1e-6f) return glm::degrees(std::atan2(d.x, d.y));
    }
    // The start lift stands at the origin, so the way to it is the position negated. With x before
    // z in atan2, yaw 0 looks along +z and 90 along +x: an enemy at x = -10, z = -10 gets 45.
    return glm::degrees(std::atan2(-from.x, -from.z));
}

// Needs enemy.kind to be set, as it gives both the name and the template. Gun and patrol type are
// written as the enums' numbers, so renumbering those enums changes what is written here.
json EnemyObject(const LevelMap& map, const MapEnemy& enemy) {
    json fields = {{"type", "Enemy"},
                   {"gunType", static_cast<int>(enemy.gun)},
                   {"patrolType", static_cast<int>(enemy.patrol)}};
    json path = json::array();
    // The path is the group's name and then the point's, as in "PatrolPoints/Point_a"; the group
    // made in ExpandLevelMap must keep that name.
    for (char p : enemy.points) path.push_back({{"ref", "PatrolPoints/" + PointName(p)}});
    fields["patrol_path"] = std::move(path);
    // Settings without a value are left out instead of being written as zero.
    for (const FloatSetting& setting : FloatSettings)
        if (const auto& v = enemy.overrides.*setting.member) fields[std::string(setting.name)] = *v;
    if (enemy.overrides.use_pathfind) fields["use_pathfind"] = *enemy.overrides.use_pathfind;
    return {{"name", std::string(enemy.kind->name) + "_" + enemy.mark},
            {"template", std::string(enemy.kind->templatePath)},
            {"position", Vec(map.EnemyPosition(enemy))},
            {"rotation", Vec({0.0f, InitialYaw(map, enemy), 0.0f})},
            {"components", json::array({std::move(fields)})}};
}

}  // namespace

constexpr glm::vec3 kHintPlace{0.0f, 4.0f, 8.0f};
constexpr float kHintLineHeight = 0.55f;

json ExpandLevelMap(const LevelMap& map) {
    const LevelGeometry g = BuildLevelGeometry(map);
    const LevelZone& zone = ZoneOfMap(map.name);
    json children = json::array();
    children.push_back(Group("Floors", g.floors));
    children.push_back(Group("Ramps", g.ramps));
    children.push_back(Group("Walls", g.walls));
    children.push_back(Group("AirWalls", g.airWalls));
    json cover = Group("Cover", g.cover);
    // Child i was made from box i, so each box's props land on its own object.
    for (size_t i = 0; i < g.cover.size(); ++i) AddCoverProps(map, zone, g.cover[i], cover["children"][i]);
    children.push_back(std::move(cover));

    json zones = Group("NoiseZones", g.noiseZones);
    // BoxObject has already made the components array with the trigger collider; the zone's
    // behaviour is added beside it.
    for (json& zone : zones["children"])
        zone["components"].push_back(
            {{"type", "NoiseZone"}, {"alert_range", map.noiseAlertRange}, {"cooldown", map.noiseCooldown}});
    children.push_back(std::move(zones));

    json points = json::array();
    for (const auto& [letter, cell] : map.patrolPoints)
        points.push_back({{"name", PointName(letter)}, {"position", Vec(map.CellCentre(cell))}});
    children.push_back({{"name", "PatrolPoints"}, {"children", std::move(points)}});

    json enemies = json::array();
    for (const MapEnemy& enemy : map.enemies) enemies.push_back(EnemyObject(map, enemy));
    children.push_back({{"name", level_names::kEnemyParent}, {"children", std::move(enemies)}});

    // The start lift is always placed at the origin, which InitialYaw counts on; the end lift is
    // added only if the map has one.
    children.push_back({{"name", level_names::kStartLift}, {"template", "Lifts/StartLift"}, {"position", Vec(glm::vec3(0.0f))}});
    if (map.endLift)
        children.push_back({{"name", level_names::kEndLift}, {"template", "Lifts/EndLift"}, {"position", Vec(map.EndLiftCentre())}});

    // The guide's words hang over the way out of the start lift, turned to the camera's own
    // pitch so that they face the player squarely above the walls.
    for (const MapHint& hint : map.hints)
        children.push_back({{"name", hint.name},
                            {"active", hint.shown},
                            {"position", Vec(kHintPlace)},
                            {"rotation", Vec(glm::vec3(35, 0, 0))},
                            {"components", json::array({{{"type", "GuideHint"}, {"text", hint.text}},
                                                        {{"type", "TextMesh"},
                                                         {"text", hint.text},
                                                         {"size", kHintLineHeight},
                                                         {"color", {1.0, 1.0, 1.0, 1.0}},
                                                         {"outlineColor", {0.03, 0.04, 0.06, 0.9}}}})}});

    return {{"name", map.name}, {"components", json::array({ZoneLookComponent(zone)})}, {"children", std::move(children)}};
}

// Builds a short path for messages, from the content folder's own name on: "/game/content" and
// "m1" give "content/levels/m1.map". A root ending in a slash has no file name, so its parent path
// is taken first to reach the same folder name.
std::string LevelMapDisplayName(const std::filesystem::path& contentRoot, std::string_view mapName) {
    std::filesystem::path root = contentRoot.lexically_normal();
    if (!root.has_filename()) root = root.parent_path();
    return (root.filename() / "levels" / (std::string(mapName) + ".map")).generic_string();
}

void RegisterLevelMapLoader(engine::Resources& resources) {
    // Static, so the lambda can use it without capturing it.
    static constexpr std::string_view prefix = "LevelScene/";
    resources.RegisterTemplateLoader(
        std::string(prefix),
        [](std::string_view path, engine::Resources& res) -> engine::Expected<std::unique_ptr<engine::GameObject>> {
            // The path must begin with the prefix, which is cut off by length alone:
            // "LevelScene/m1" becomes "m1" and leads to "levels/m1.map".
            const std::string name(path.substr(prefix.size()));
            const std::string shown = LevelMapDisplayName(res.contentRoot(), name);
            auto file = res.ResolveFile("levels/" + name + ".map");
            if (!file) return engine::Error{"template \"" + std::string(path) + "\": " + file.error()};
            // The flag tells a file that cannot be read from one that is merely empty; an empty
            // one goes on to the parser.
            bool ok = false;
            const std::string text = engine::ReadFileOrEmpty(*file, &ok);
            if (!ok) return engine::Error{shown + ": cannot read " + file->string()};
            auto map = ParseLevelMap(text, shown);
            // Passed on as it is, because the parser puts the shown name and the line into its
            // messages.
            if (!map) return engine::Error{map.error()};
            return engine::TemplateLoader::FromJson(ExpandLevelMap(*map), shown, res);
        });
}

}  // namespace game
