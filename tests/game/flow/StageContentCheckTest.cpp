/*
 * Loads small stages built from text and compares the loader's error with the expected one, where
 * an empty string means the stage was accepted. Make fills the placeholders of one complete stage,
 * and Load puts the result through ContentLoader in a scene of its own. The first test takes out
 * required parts one at a time. The other two swap in a whole node, to check the spacing of
 * targets and a character's scale against its rig.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/ContentLoader.h"
#include "platform/scene/Scene.h"

namespace game {
namespace {

// A stage template with every part; each case takes one out (or changes the kind) by replacing text.
const std::string kStage = R"({ "name": "S",
  "components": [ { "type": "Stage", "kissToClear": KISS, "standToClear": STAND, "playerActor": "@Player:ActorNew"
                    NPC SUPERMAN } ],
  "children": [
    { "name": "Player", "components": [ { "type": "Rigidbody" }, { "type": "ActorNew" } FLYER ],
      "children": [ { "name": "Cape", "components": [ { "type": "Cloth" } ] } ] },
    { "name": "Preview", "active": PREVIEW_ACTIVE, "components": [ { "type": "ActorNew" } ] },
    { "name": "Npc", "components": [ { "type": "Rigidbody" }, { "type": "NpcActor" } ] },
    { "name": "Points", "components": [ { "type": "CheckPointsSet" } ] },
    { "name": "Rig", "components": [ { "type": "ChasingCameraUnit" } ],
      "children": [ { "name": "Anchor", "children": [ { "name": "Camera", "components": [ CAMERA ] } ] } ] },
    { "name": "Sky1" }, { "name": "Sky2" }, { "name": "Sky3" } ] })";

// Fills each placeholder with its default or with the value given in `changes`. Matching is
// case-sensitive, so NPC does not hit "NpcActor". A key that is not among the defaults is ignored
// without a word, so a misspelt one yields the plain stage.
std::string Make(std::initializer_list<std::pair<std::string, std::string>> changes) {
    std::pair<std::string, std::string> defaults[] = {{"KISS", "false"},
                                                      {"STAND", "false"},
                                                      {"NPC", ""},
                                                      {"SUPERMAN", ""},
                                                      {"FLYER", ""},
                                                      {"PREVIEW_ACTIVE", "true"},
                                                      {"CAMERA", R"({ "type": "Camera" })"}};
    std::string text = kStage;
    for (auto [key, value] : defaults) {
        for (const auto& change : changes)
            if (change.first == key) value = change.second;
        // Replaces the first occurrence only, and in the order of `defaults`, so a value must not
        // contain a placeholder that is filled after it.
        text.replace(text.find(key), key.size(), value);
    }
    return text;
}

// The scene lasts for this call only, so nothing carries over between cases; just the message gets
// out. The file name passed here is the one that the expected errors start with.
std::string Load(const std::string& text) {
    platform::Scene scratch("Check", false);
    auto loaded = platform::ContentLoader::LoadTree("stages/S.json", text, scratch);
    return loaded ? "" : loaded.ErrorMessage();
}

TEST(StageContentCheck, NamesTheFileAndTheMissingPart) {
    std::string threeSkies = R"(["@Sky1", "@Sky2", "@Sky3"])";
    // Both arguments are raw JSON, which is why the default cape carries its own quotes and a case
    // can pass a bare null. The result starts with a comma because it follows ActorNew in the
    // component array.
    auto flyer = [&](const std::string& backgrounds, const std::string& cape = "\"@Player/Cape:Cloth\"") {
        std::string f =
            R"(, { "type": "Superman", "backgrounds": )" + backgrounds + R"(, "cape": )" + cape + " }";
        return f;
    };
    // The messages are compared whole, so rewording one means changing it here too. The preview
    // case keeps its second ActorNew but makes the node inactive, which shows that an inactive one
    // does not count. A flying stage needs both FLYER, the component, and SUPERMAN, the stage's
    // reference to it.
    struct Case {
        std::string text, error;
    } cases[] = {
        {Make({}), ""},
        {Make({{"KISS", "true"}}), ""},
        {Make({{"STAND", "true"}, {"NPC", R"(, "npcActor": "@Npc:NpcActor")"}}), ""},
        {Make({{"STAND", "true"}}),
         "stages/S.json: S: Stage: the stage has no npcActor, which a stand stage needs"},
        // Kiss wins over stand: no NPC needed.
        {Make({{"KISS", "true"}, {"STAND", "true"}}), ""},
        {Make({{"PREVIEW_ACTIVE", "false"}}),
         "stages/S.json: S: Stage: the stage has no preview character (a second ActorNew besides "
         "playerActor)"},
        {Make({{"CAMERA", ""}}),
         "stages/S.json: S: Stage: the stage has no camera on its rig (the rig's first child needs a first "
         "child "
         "with a Camera)"},
        {Make({{"FLYER", flyer(threeSkies)}, {"SUPERMAN", R"(, "superman": "@Player:Superman")"}}), ""},
        {Make({{"FLYER", flyer(R"(["@Sky1", "@Sky2"])")},
               {"SUPERMAN", R"(, "superman": "@Player:Superman")"}}),
         "stages/S.json: S: Stage: the stage has no three backgrounds on its flying controller "
         "(Superman.backgrounds)"},
        {Make({{"FLYER", flyer(threeSkies, "null")}, {"SUPERMAN", R"(, "superman": "@Player:Superman")"}}),
         "stages/S.json: S: Stage: the stage has no cape on its flying controller (Superman.cape)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Load(c.text), c.error) << c.text;

    std::string noSet = Make({});
    // 28 is the length of the text searched for, as are 31 and 35 below; they must change together
    // with it. The node stays with an empty component array, so the JSON remains valid.
    noSet.replace(noSet.find(R"({ "type": "CheckPointsSet" })"), 28, "");
    EXPECT_EQ(
        Load(noSet),
        "stages/S.json: S: Stage: the stage has no CheckPointsSet (every stage needs one, kiss stages too)");
    std::string noRig = Make({});
    noRig.replace(noRig.find(R"({ "type": "ChasingCameraUnit" })"), 31, "");
    EXPECT_EQ(Load(noRig), "stages/S.json: S: Stage: the stage has no camera rig (ChasingCameraUnit)");
    std::string noPlayer = Make({});
    // The leading comma goes too, or the Stage object would no longer parse.
    noPlayer.replace(noPlayer.find(R"(, "playerActor": "@Player:ActorNew")"), 35, "");
    EXPECT_EQ(Load(noPlayer),
              "stages/S.json: S: Stage: the stage has no playerActor (the character the player poses)");
}

// The tall model on the short character's rig (stage 8's fault): grips, reach and colliders made for
// another size. The tall character part scales the rig with its model.
// Stars reach 1.3 radii from their centres: two targets 0.3 apart with radii 0.13 overlap (0.338), 0.35
// apart they do not; a point with no position in its set stands where its node is.
TEST(StageContentCheck, OverlappingTargetsAreRefused) {
    // `secondNode` is spliced in before "components", so it is either empty or a field ending in a
    // comma. Positions belong to the points in child order: with a single one, FrontHand takes it
    // and BackHand stays where its node is. At (0.2, 1.1) that is 0.224 from (0, 1), inside 0.338,
    // so they overlap; at (0.5, 1) they do not.
    auto points = [](const std::string& positions, const std::string& secondNode) {
        return R"({ "name": "Points", "components": [ { "type": "CheckPointsSet", "positions": )" +
               positions +
               R"( } ], "children": [
                 { "name": "FrontHand", "components": [ { "type": "CheckPoint", "radius": 0.13 } ] },
                 { "name": "BackHand", )" +
               secondNode + R"("components": [ { "type": "CheckPoint", "radius": 0.13 } ] } ] })";
    };
    // Has to match the node in kStage character for character, as the replace below throws when it
    // is not found.
    const std::string plain = R"({ "name": "Points", "components": [ { "type": "CheckPointsSet" } ] })";
    struct Case {
        std::string points, error;
    } cases[] = {
        {points("[[0, 1, 0], [0.35, 1, 0]]", ""), ""},
        {points("[[0, 1, 0], [0.3, 1, 0]]", ""), "the targets FrontHand and BackHand overlap"},
        {points("[[0, 1, 0]]", R"("position": [0.2, 1.1, 0], )"),
         "the targets FrontHand and BackHand overlap"},
        {points("[[0, 1, 0]]", R"("position": [0.5, 1, 0], )"), ""},
    };
    for (const Case& c : cases) {
        std::string text = Make({});
        text.replace(text.find(plain), plain.size(), c.points);
        // An accepted stage must give no error at all, while a refused one is searched for the
        // part that names the two targets.
        std::string error = Load(text);
        if (c.error.empty())
            EXPECT_EQ(error, "") << c.points;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.points << "\n" << error;
    }
}

TEST(StageContentCheck, AModelScaledApartFromItsRigIsRefused) {
    std::string stage = Make({});
    // Repeats the Player node of kStage, with its line break and indentation, so that the whole
    // node can be exchanged.
    std::string player =
        R"({ "name": "Player", "components": [ { "type": "Rigidbody" }, { "type": "ActorNew" } FLYER ],
      "children": [ { "name": "Cape", "components": [ { "type": "Cloth" } ] } ] })";
    // Make has already replaced FLYER with nothing in `stage`, so it has to go here as well for
    // the texts to match.
    player.replace(player.find("FLYER"), 5, "");
    ASSERT_NE(stage.find(player), std::string::npos);
    // Each replacement keeps the name Player, since the stage still refers to "@Player:ActorNew".
    // The first swaps just the model, giving 1.25 against a rig of 1; the other two keep model and
    // rig at the same scale and load.
    struct Case {
        std::string character, error;
    } cases[] = {
        {R"({ "template": "characters/Actor", "name": "Player", "set": { "Model": { "template": "models/Tall" } } })",
         "stages/S.json: S: Stage: character Player: its model is scaled 1.25 but its rig 1; a scaled model "
         "needs its rig, grips and reach scaled with it (stages/parts/TallActor does this for models/Tall)"},
        {R"({ "template": "stages/parts/TallActor", "name": "Player" })", ""},
        {R"({ "template": "characters/Actor", "name": "Player" })", ""},
    };
    for (const Case& c : cases) {
        std::string text = stage;
        text.replace(text.find(player), player.size(), c.character);
        EXPECT_EQ(Load(text), c.error) << c.character;
    }
}

}  // namespace
}  // namespace game
