#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "src/foundation/bases/base_object.hpp"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game::LevelDisplays {

// One stage theme of the level map's card: its name, its pictures and the chase level's picture.
struct LevelDisplayData {
  std::string levelName;
  std::vector<std::string> screens;  // picture (sprite) names
  std::string chaseScreen;

  [[nodiscard]] const std::string& Name() const { return levelName; }
  // The chase picture on every fifth level, else a random picture, drawn anew on every read;
  // empty (with a warning) when the theme has no pictures.
  [[nodiscard]] std::string Screen() const;
};

// The stage card of the level map: the current stage's name and picture.
class LevelDisplay : public BaseObject {
 public:
  std::vector<const LevelDisplayData*> datas;  // data assets, one per stage theme
  engine::Ref<engine::Text> levelName;
  engine::Ref<engine::Image> screen;

  void Awake() override;
  // Switches the card on and fills it for the current level's stage.
  void Show();
  [[nodiscard]] engine::RectTransform* Rect() const { return rect_.Get(); }

 private:
  engine::Ref<engine::RectTransform> rect_;
};

}  // namespace game::LevelDisplays
