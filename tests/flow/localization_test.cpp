// The level-select menu's memory: the index stored per menu scene, the panel moved so the stored picture stands
// where the first one stood, its button submitted one frame-end after the start, and the open button storing
// the first fully opaque picture, saved to disk at once.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "flow/localization.h"
#include "game_components.h"
#include "platform/storage.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// Notes a picture's alpha in every GUI pass: after the start and before the end of the frame.
class AlphaProbe : public Component {
 public:
  Ref<Image> image;
  std::vector<float> seen;
  void visitFields(FieldVisitor& f) override { field(f, "image", image); }
  void onGui() override { seen.push_back(image ? image->color.a : -1.0f); }
};

constexpr float kPictureX[] = {100, 500, 900};  // where the scene puts the pictures on the panel

class MenuMemory : public EngineTest {
 protected:
  void SetUp() override {
    std::string pictures;
    for (int i = 0; i < 3; ++i) {
      std::string x = std::to_string(static_cast<int>(kPictureX[i]));
      pictures += std::string(i ? "," : "") + R"({"id": "p)" + std::to_string(i) + R"(", "name": "Picture )" +
                  std::to_string(i) + R"(", "components": [{"type": "Image", "offsetMin": [)" + x +
                  R"(, 20], "offsetMax": [)" + std::to_string(static_cast<int>(kPictureX[i]) + 300) +
                  R"(, 220], "color": [1, 1, 1, 0.5]}, {"type": "Button"}]})";
    }
    writeAsset("scenes/menu.json", R"({"nodes": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "panel", "name": "Panel", "components": [{"type": "Image", "offsetMin": [0, 100], "offsetMax": [1400, 340],
                                                          "color": [0, 0, 0, 0]}],
         "children": [)" + pictures + R"(]},
        {"id": "open", "name": "Open", "components": [{"type": "Button", "offsetMin": [0, 600], "offsetMax": [200, 660]}]}]},
      {"name": "Menu Flow", "components": [
        {"type": "Localization", "panel": "panel", "images": ["p0", "p1", "p2"], "button": "open"},
        {"type": "PictureChoice", "pictures": ["p0", "p1", "p2"]},
        {"type": "AlphaProbe", "image": "p0"}]}]})");
    writeAsset("build.json", R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"},
                                            {"name": "Menu B", "file": "scenes/menu.json"}]})");
  }

  // A fresh game on the same data folder, as the next start of the game would be.
  void restart(std::optional<SettingValue> stored) {
    if (engine_) engine_.reset();
    std::filesystem::remove(data_.path() / "settings.json");
    registerGameComponents(engine().registry());
    engine().registry().add<AlphaProbe>("AlphaProbe");
    if (stored) {
      std::visit([this](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::int32_t>) engine().settings().setInt("levelIndex_Menu", v);
        else if constexpr (std::is_same_v<V, float>) engine().settings().setFloat("levelIndex_Menu", v);
        else engine().settings().setString("levelIndex_Menu", v);
      }, *stored);
    }
  }
  void openMenu(const char* name = "Menu") {
    engine().scenes().load(name);
    runFrames(1);
  }
  Image& picture(int i) { return *world().findByName(("Picture " + std::to_string(i)).c_str())->getComponent<Image>(); }
  UiElement& panel() { return *world().findByName("Panel")->getComponent<Image>(); }
  void pressOpen() { world().findByName("Open")->getComponent<Button>()->click(); }
  int selected() {
    int found = -1;
    for (int i = 2; i >= 0; --i)
      if (picture(i).color.a == 1.0f) found = i;
    return found;
  }
  // What the settings file on disk holds under the key, or -100 when it holds nothing there.
  int storedOnDisk(const std::string& key = "levelIndex_Menu") {
    std::filesystem::path file = data_.path() / "settings.json";
    if (!std::filesystem::exists(file)) return -100;
    nlohmann::json values = nlohmann::json::parse(readBytes(file))["values"];
    return values.contains(key) ? values[key]["int"].get<int>() : -100;
  }
};

TEST_F(MenuMemory, TheStoredPictureIsBroughtToTheFirstOnesPlaceAndPickedAgainAtTheEndOfTheFirstFrame) {
  struct {
    const char* what;
    std::optional<SettingValue> stored;
    int picked;  // -1: the panel stays and nothing is picked
  } cases[] = {
      {"first run: nothing stored", std::nullopt, -1},
      {"stored 0", std::int32_t{0}, 0},
      {"stored 2", std::int32_t{2}, 2},
      {"stored past the pictures", std::int32_t{3}, -1},
      {"stored negative", std::int32_t{-2}, -1},
      {"stored as a text", std::string("2"), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart(c.stored);
    openMenu();
    float shift = c.picked >= 0 ? kPictureX[c.picked] - kPictureX[0] : 0.0f;
    EXPECT_FLOAT_EQ(panel().offsetMin.x, -shift);
    EXPECT_FLOAT_EQ(panel().offsetMax.x, 1400.0f - shift);
    if (c.picked >= 0) {
      EXPECT_FLOAT_EQ(picture(c.picked).rect().x, kPictureX[0]);
    }
    EXPECT_EQ(selected(), c.picked);
    // The submit comes at the end of the start's frame: the GUI pass of that frame still saw nothing picked.
    auto& probe = *world().findByName("Menu Flow")->getComponent<AlphaProbe>();
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0], 0.5f);
    // The open button works either way.
    picture(1).node().getComponent<Button>()->click();
    pressOpen();
    EXPECT_EQ(storedOnDisk(), 1);
  }
}

TEST_F(MenuMemory, OpenStoresTheFirstFullyOpaquePictureOrKeepsTheOldEntry) {
  struct {
    const char* what;
    float alphas[3];
    int stored;
  } cases[] = {
      {"one opaque", {0.5f, 0.5f, 1.0f}, 2},
      {"two opaque: the lower index", {0.5f, 1.0f, 1.0f}, 1},
      {"0.999 is not opaque", {0.999f, 0.5f, 1.0f}, 2},
      {"none opaque: the old entry stays", {0.999f, 0.5f, 0.0f}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart(std::int32_t{0});
    engine().settings().save();
    openMenu();
    for (int i = 0; i < 3; ++i) picture(i).color.a = c.alphas[i];
    pressOpen();
    EXPECT_EQ(storedOnDisk(), c.stored);
  }
}

TEST_F(MenuMemory, EachMenuSceneKeepsItsOwnEntry) {
  restart(std::nullopt);
  openMenu("Menu");
  picture(2).node().getComponent<Button>()->click();
  pressOpen();
  openMenu("Menu B");
  EXPECT_EQ(selected(), -1);  // nothing stored for this menu yet
  picture(1).node().getComponent<Button>()->click();
  pressOpen();
  EXPECT_EQ(storedOnDisk("levelIndex_Menu"), 2);
  EXPECT_EQ(storedOnDisk("levelIndex_Menu B"), 1);
  openMenu("Menu");
  EXPECT_EQ(selected(), 2);
}

}  // namespace
}  // namespace airtime
