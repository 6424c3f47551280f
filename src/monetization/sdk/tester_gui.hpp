#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/display.hpp"

namespace sdk {

// A hidden on-screen panel for testing the SDK on a device, made by the SDK when remote
// configuration switches it on. It opens (and closes) when a finger drags through the screen's
// corners in the order of `Sequence`, or on the key A; its buttons show ads, send a test
// analytics event, fetch remote config, set crash-reporting values, raise a test crash and open
// the mediation debugger. Once opened it logs every SDK event as "TestSCSDK :: <event>".
class TesterGUI final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "TesterGUI";
  // The unlock sequence: the framework configuration's "SCSDK/testerUnlockSequence", or this
  // build's default of five corner tokens when the configuration has none.
  static constexpr const char* kSequenceSetting = "SCSDK/testerUnlockSequence";
  static constexpr const char* kDefaultSequence = "TL;TR;BR;BL;TL;";
  [[nodiscard]] static std::string ConfiguredSequence();
  static constexpr float kButtonHeightRatio = 0.075f;
  static constexpr const char* kEmptySequenceError = "Sequence is empty! You must enter a sequence!";
  static constexpr const char* kInvalidSequenceError = "Sequence is invalid. Not possible to unlock screen with this sequence.";

  enum class ScreenCorner { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3, None = 4 };

  [[nodiscard]] static TesterGUI* Instance() { return instance_.Get(); }
  static void ResetForTests() { instance_.Reset(); }

  // The unlock tokens of a sequence text, normalised ("UL", "DL", "DR", "UR" read as "TL",
  // "BL", "BR", "TR"; a missing final ";" added; any case); empty with `error` set when the
  // text is not a run of corner tokens.
  static std::vector<std::string> ParseSequence(std::string_view sequence, std::string& error);
  // The corner region of a point in pixels (origin at the bottom left) on a w x h screen.
  static ScreenCorner CornerOf(engine::Vector2 point, float width, float height, float cornerSize);
  static const char* Token(ScreenCorner corner);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ShowTesterGUI();
  void HideTesterGUI();
  // Recomputes the corner regions two frames from now.
  void RecalculateScreen();
  void RecalculateScreenSize() { RecalculateScreen(); }
  // Hands a test exception to the main thread's uncaught-exception handler, so that crash
  // reporting records a test crash.
  void CrashTest();

  bool EnableGUI = true;
  std::string Sequence = kDefaultSequence;  // read from the configuration on creation
  float CornerSize = 0.2f;
  engine::Vector2 vTopLeft;
  engine::Vector2 vBottomLeft;
  engine::Vector2 vTopRight;
  engine::Vector2 vBottomRight;
  ScreenCorner lastCorner = ScreenCorner::None;
  bool Hidden = true;

  [[nodiscard]] const std::vector<std::string>& SequenceArray() const { return sequenceArray_; }
  [[nodiscard]] const std::vector<std::string>& InputSequence() const { return inputSequence_; }
  [[nodiscard]] bool Drawing() const { return drawing_; }

 private:
  void ComputeCorners();
  void Track(engine::Vector2 position);
  void CheckSequence();
  void Toggle();
  void SetUpEventLogging();
  void Draw();
  engine::Routine RecalculateAfterTwoFrames();

  static engine::Ref<TesterGUI> instance_;
  engine::ScreenOrientation orientation_ = engine::ScreenOrientation::Portrait;
  std::vector<std::string> sequenceArray_;
  std::vector<std::string> inputSequence_;
  bool initialized_ = false;
  bool drawing_ = false;
  bool duplicate_ = false;
};

}  // namespace sdk
