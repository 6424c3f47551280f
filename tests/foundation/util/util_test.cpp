/*
 * Exercises the static Util helpers, the layer move and the bounds workers against the engine host
 * that the fixture supplies. Most tests build a small GameObject tree, call one helper and compare
 * exact results, so the expected numbers double as a record of each helper's rules. The locale and
 * time zone tests change settings of the whole process and set them again before they end, because
 * later tests run in the same process. Waiter and Served are small components that give coroutines
 * and bounds workers something to run on.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/display.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture2d.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/util/bounds_worker.hpp"
#include "src/foundation/util/layer_utils.hpp"
#include "src/foundation/util/util.hpp"

namespace game {
// Declared in namespace game, outside the unnamed namespace, so that Util can refer to it by a
// name that is the same in every translation unit. The wrap test reaches Util::Wrap only through
// this forwarder.
struct UtilPrivateAccess {
  static std::string Wrap(std::string_view text, int width) { return Util::Wrap(text, width); }
};
}  // namespace game

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using game::Util;

class UtilTest : public foundation_testing::FoundationFixture {};

// Zero counts as positive for the one-argument Sign, while the two-argument form gives 0 for an
// input of 0 when its second argument is 0.
TEST_F(UtilTest, SignsRectanglesAndFlags) {
  EXPECT_EQ(Util::Sign(0.0f), 1.0f);
  EXPECT_EQ(Util::Sign(-2.0f), -1.0f);
  EXPECT_EQ(Util::Sign(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(Util::Sign(3.0f, 0.0f), 1.0f);
  EXPECT_EQ(Util::BoolToInt(true), 1);
  EXPECT_FALSE(Util::IntToBool(0));
  const engine::Rect rect{0.0f, 0.0f, 2.0f, 1.0f};
  EXPECT_TRUE(Util::Contains(rect, {2.0f, 1.0f}));  // edges included
  EXPECT_FALSE(Util::Contains(rect, {2.5f, 0.5f}));
  // The width of -2 spans x from 0 down to -2, so x = 100 lies outside it whichever way it is
  // read.
  const engine::Rect inverted{0.0f, 0.0f, -2.0f, 1.0f};
  EXPECT_TRUE(Util::Contains(inverted, {100.0f, 0.5f}));  // any x
  EXPECT_FALSE(Util::Contains(inverted, {100.0f, 1.5f}));  // y still tested
  // Both screen checks follow the size set on the host's input module, so the size has to be set
  // before each group of checks.
  Host().GetInput().SetScreenSize(1280, 720);
  EXPECT_TRUE(Util::IsScreenHD());
  Host().GetInput().SetScreenSize(960, 640);
  EXPECT_FALSE(Util::IsScreenHD());
  EXPECT_TRUE(Util::IsScreenSmall());
}

TEST_F(UtilTest, ColourTextRoundTripsWhateverTheLocale) {
  // The call returns the name of the locale just set, or null when it is not installed. On null
  // nothing has changed, and the test runs on in the locale already in force.
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma-decimal locale when installed
  const Color colour{0.25f, 0.1f, 1.0f, 0.3f};
  const std::string text = Util::ColorToString(colour);
  // Three channels are joined by the byte 0x1e and alpha is left out, so the 0.3 is lost and
  // reading the text back gives alpha 1. The literal is split after each separator because a hex
  // escape swallows every hex digit that follows it.
  EXPECT_EQ(text, "0.25\x1e" "0.1\x1e" "1");
  EXPECT_EQ(Util::ColorFromString(text), (Color{0.25f, 0.1f, 1.0f, 1.0f}));
  // Too few fields, a field that is no number and an empty text each give white as a whole; the
  // fields that could be read are not kept.
  EXPECT_EQ(Util::ColorFromString("0.5\x1e" "0.5"), Color::White());
  EXPECT_EQ(Util::ColorFromString("0.5\x1ex\x1e" "0.5"), Color::White());
  EXPECT_EQ(Util::ColorFromString(""), Color::White());
  // "C" is the locale a C++ program starts in, so later tests format numbers with a decimal point
  // again.
  if (previous) std::setlocale(LC_NUMERIC, "C");
}

TEST_F(UtilTest, TextAndIdentifiers) {
  EXPECT_EQ(Util::StripBOM("\xEF\xBB\xBF{}"), "{}");
  EXPECT_EQ(Util::StripBOM("{}"), "{}");
  const std::int64_t now = Util::TimeStamp();
  EXPECT_GT(now, 1700000000);
  // The id lies less than 1000000 above the time stamp. The upper limit uses a second stamp taken
  // after the id was made, so a clock tick in between cannot fail the test.
  const std::int64_t id = Util::CreateUniqueId();
  EXPECT_GE(id, now);
  EXPECT_LT(id, Util::TimeStamp() + 1000000);
}

// The time stamp counts from 1970-01-01 00:00 read as local time, so it carries the change of the
// local offset since then: an hour more under daylight saving time.
TEST_F(UtilTest, TheTimeStampCarriesTheLocalOffsetChangeSince1970) {
  // The value is copied because setenv may invalidate the pointer that getenv returned. Afterwards
  // the pointer serves only to tell an unset variable from a set one.
  const char* saved = std::getenv("TZ");
  const std::string previous = saved ? saved : "";
  constexpr std::int64_t kJanuary = 1768435200;  // 2026-01-15 00:00 UTC
  constexpr std::int64_t kJuly = 1782864000;     // 2026-07-01 00:00 UTC
  struct Row {
    const char* zone;
    std::int64_t at;
    std::int64_t expected;
  };
  // The zones are POSIX rule strings, so no zone database is needed. Central Europe is 7200 s
  // ahead of UTC in July and was 3600 s ahead in January 1970, hence 3600 more. For the EST5EDT
  // row it is -14400 less -18000, again 3600.
  const Row rows[] = {
      {"UTC0", kJuly, kJuly},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kJanuary, kJanuary},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kJuly, kJuly + 3600},
      {"EST5EDT,M3.2.0,M11.1.0", kJuly, kJuly + 3600},
  };
  // The variable must be set and tzset called before the conversion, or the row would be worked
  // out in the zone of the row before.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.zone);
    ::setenv("TZ", row.zone, 1);
    ::tzset();
    EXPECT_EQ(Util::TimeStampAt(row.at), row.expected);
  }
  // An unset TZ and an empty one mean different things to the C library, so a variable that was
  // not there is removed rather than set to an empty text.
  if (saved) {
    ::setenv("TZ", previous.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

TEST_F(UtilTest, MoveToLayerReachesEveryDescendant) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", &root->GetTransform());
  GameObject* grandchild = GameObject::Create("grandchild", &child->GetTransform());
  // Inactive objects still belong to the hierarchy; a walk that passed them over would leave this
  // one on its old layer.
  grandchild->SetActive(false);
  Util::MoveToLayer(root->GetTransform(), 12);
  EXPECT_EQ(root->Layer(), 12);
  EXPECT_EQ(child->Layer(), 12);
  EXPECT_EQ(grandchild->Layer(), 12);
}

TEST_F(UtilTest, PreparedQuadAndMeshHelpers) {
  // The quad is scaled to width 1 and keeps its proportions: 2.5 / 10 gives height 0.25, so the
  // corners lie at 0.5 and 0.125 either side of the centre.
  const std::shared_ptr<engine::Mesh> mesh = Util::PrepareMesh(10.0f, 2.5f);
  EXPECT_EQ(mesh->name, "plane10x2.5");
  ASSERT_EQ(mesh->vertices.size(), 4u);
  EXPECT_EQ(mesh->vertices[0], (Vector3{-0.5f, -0.125f, 0.0f}));
  EXPECT_EQ(mesh->vertices[3], (Vector3{0.5f, 0.125f, 0.0f}));
  EXPECT_EQ(mesh->uv[2], (engine::Vector2{0.0f, 1.0f}));
  EXPECT_EQ(mesh->uv2, mesh->uv);
  // The shared edge runs from 2 to 1 in the first triangle and from 1 to 2 in the second, so both
  // wind the same way. Swapping two indices of one triangle would turn it to face backwards.
  EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 2, 1, 2, 3, 1}));
  EXPECT_EQ(mesh->normals[1], (Vector3{0.0f, 0.0f, -1.0f}));  // facing a camera that looks along +z
  EXPECT_EQ(mesh->OptimizeCount(), 1);

  Util::SetMeshColors(*mesh, Color::Red());
  EXPECT_EQ(mesh->colors, std::vector<Color>(4, Color::Red()));
  // The copy takes name, vertices, colours and bounds, but not the second uv set, even though the
  // source has one.
  const std::shared_ptr<engine::Mesh> copy = Util::CreateMeshCopy(*mesh);
  EXPECT_EQ(copy->name, mesh->name);
  EXPECT_EQ(copy->vertices, mesh->vertices);
  EXPECT_EQ(copy->colors, mesh->colors);
  EXPECT_TRUE(copy->uv2.empty());
  EXPECT_EQ(copy->GetBounds(), mesh->GetBounds());
}

TEST_F(UtilTest, ResizeTextureBlendsBilinearly) {
  engine::Texture2D source(2, 1);
  source.SetPixel(0, 0, Color::Black());
  source.SetPixel(1, 0, {1.0f, 0.5f, 0.0f, 0.2f});
  const std::shared_ptr<engine::Texture2D> resized = Util::ResizeTexture(source, 4, 1);
  ASSERT_EQ(resized->Width(), 4);
  const float expected[] = {0.0f, 0.5f, 1.0f, 1.0f};  // source x = 0, 0.5, 1, 1.5 (clamped to the edge)
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(resized->GetPixel(i, 0).r, expected[i]) << i;
    // The second source pixel has alpha 0.2, so a 1 in every result pixel shows that alpha is made
    // opaque and not blended.
    EXPECT_EQ(resized->GetPixel(i, 0).a, 1.0f);
  }
  EXPECT_EQ(resized->ApplyCount(), 1);
}

TEST_F(UtilTest, CamerasByTagAndTheirWorldWidth) {
  Host().GetInput().SetScreenSize(1920, 1080);
  GameObject* main = GameObject::Create("main");
  main->SetTag("MainCamera");
  main->AddComponent<engine::Camera>();
  GameObject* gui = GameObject::Create("gui");
  gui->SetTag("GUICamera");
  auto* guiCamera = gui->AddComponent<engine::Camera>();
  guiCamera->orthographic = true;
  guiCamera->orthographicSize = 5.0f;
  gui->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});

  EXPECT_EQ(Util::GetCameraWithTag("GUICamera"), guiCamera);
  EXPECT_EQ(Util::GetCameraWithTag("GUI"), nullptr);  // exact tags only
  // orthographicSize is half the visible height: 2 x 5 = 10 units high, and times 1920 / 1080
  // about 17.78 wide.
  EXPECT_NEAR(Util::ScreenWorldWidth(guiCamera), 2.0f * 5.0f * 1920.0f / 1080.0f, 1e-4f);
  // -1 stands for "no width": it is the answer for a camera not switched to orthographic and for a
  // null one.
  EXPECT_EQ(Util::ScreenWorldWidth(main->GetComponent<engine::Camera>()), -1.0f);
  EXPECT_EQ(Util::ScreenWorldWidth(nullptr), -1.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Camera is null"));

  // The top right pixel maps to half the width, about 8.89, and half the height, 5. The camera
  // stands at z = -10, so -9 is one unit in front of it, and the pointer's own z of 10 has no
  // effect.
  const Vector3 corner = Util::TranslatePointerPosition(*guiCamera, {1920.0f, 1080.0f, 10.0f});
  EXPECT_NEAR(corner.x, 5.0f * 1920.0f / 1080.0f, 1e-4f);
  EXPECT_NEAR(corner.y, 5.0f, 1e-4f);
  EXPECT_EQ(corner.z, -9.0f);

  // Disabling the component is enough to hide it from the search, though its object keeps the tag
  // and stays active.
  guiCamera->SetEnabled(false);
  EXPECT_EQ(Util::GetCameraWithTag("GUICamera"), nullptr);
}

TEST_F(UtilTest, AutorotationSwitch) {
  // Switching off comes first, so the flag found true further down must have been set by the
  // second call.
  Util::SwitchAutorotationState(false);
  auto& display = Host().GetModule<engine::Display>();
  EXPECT_EQ(display.orientation, engine::ScreenOrientation::LandscapeLeft);
  EXPECT_FALSE(display.autorotateToPortrait);
  EXPECT_FALSE(display.autorotateToLandscapeRight);
  Util::SwitchAutorotationState(true);
  EXPECT_EQ(display.orientation, engine::ScreenOrientation::AutoRotation);
  EXPECT_TRUE(display.autorotateToPortraitUpsideDown);
}

// Both coroutines raise the same counter once their wait is over, so the numbers expected in the
// test add up from one routine to the next.
struct Waiter : engine::Component {
  int done = 0;
  engine::Routine AfterFrames(int frames) {
    co_await Util::WaitForFrames(frames);
    ++done;
  }
  engine::Routine AfterRealSeconds(float seconds) {
    co_await Util::WaitForSecondsRealTime(seconds);
    ++done;
  }
};

TEST_F(UtilTest, WaitsForFramesAndRealTime) {
  auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
  waiter->StartRoutine(waiter->AfterFrames(0));
  EXPECT_EQ(waiter->done, 1);  // at once
  waiter->StartRoutine(waiter->AfterFrames(2));
  Step();
  EXPECT_EQ(waiter->done, 1);
  Step();
  EXPECT_EQ(waiter->done, 2);

  // Scaled time stands still from here, so only real time can end the wait. Three steps make 0.375
  // s, short of 0.5, and two more make 0.625 s. The test leaves open which of the last two steps
  // ends it.
  engine::Time::SetTimeScale(0.0f);
  waiter->StartRoutine(waiter->AfterRealSeconds(0.5f));
  Step(3, 0.125f);
  EXPECT_EQ(waiter->done, 2);
  Step(2, 0.125f);
  EXPECT_EQ(waiter->done, 3);
}

// Has no behaviour of its own; the workers take a component and start their search from its
// object.
struct Served : engine::Component {};

TEST_F(UtilTest, RendererBoundsWorkers) {
  GameObject* item = GameObject::Create("item");
  item->SetLayer(12);
  item->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  item->AddComponent<engine::MeshRenderer>();  // a unit box round the object
  GameObject* part = GameObject::Create("part", &item->GetTransform());
  part->SetLayer(12);
  part->GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});
  part->AddComponent<engine::MeshRenderer>();
  GameObject* glow = GameObject::Create("glow", &item->GetTransform());
  glow->SetLayer(20);
  glow->GetTransform().SetLocalPosition({0.0f, 5.0f, 0.0f});
  glow->AddComponent<engine::MeshRenderer>();
  auto* served = item->AddComponent<Served>();

  // This worker reads the object's own renderer only, so the part two units along z does not shift
  // the centre.
  game::BoundsWorker own(*served);
  EXPECT_EQ(own.Bounds().center, (Vector3{10.0f, 0.0f, 0.0f}));

  game::MultiRendererBoundsWorker all(*served, game::LayerUtils::MakeMask({12}));
  const engine::Bounds box = all.Bounds();
  EXPECT_EQ(box.Min(), (Vector3{9.5f, -0.5f, -0.5f}));
  EXPECT_EQ(box.Max(), (Vector3{10.5f, 0.5f, 2.5f}));  // the glow's layer is not allowed
  // The offset is position minus box centre: the box runs from -0.5 to 2.5 in z, so its centre is
  // at 1 and the offset is -1.
  EXPECT_EQ(all.TransformOffset(), (Vector3{0.0f, 0.0f, -1.0f}));

  // No renderer is on layer 3. The offset is then zero outright, not the object's position less
  // the centre of an empty box, which would give 10 in x.
  game::MultiRendererBoundsWorker none(*served, game::LayerUtils::MakeMask({3}));
  EXPECT_EQ(none.Bounds(), engine::Bounds());
  EXPECT_EQ(none.TransformOffset(), Vector3::Zero());

  GameObject* bare = GameObject::Create("bare");
  // A mask of -1 has every bit set, so no layer is refused and the empty result comes from the
  // lack of renderers. The count of 2 below also shows that the worker before it, whose renderers
  // were merely on other layers, logged no warning.
  game::MultiRendererBoundsWorker empty(*bare->AddComponent<Served>(), -1);
  EXPECT_EQ(empty.Bounds(), engine::Bounds());
  EXPECT_EQ(empty.Bounds(), engine::Bounds());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);  // once per read
  EXPECT_TRUE(log.Contains("Objects has no renderers in children bare"));
}

TEST_F(UtilTest, MeshBoundsWorkerJoinsTheMeshesInTheirOwnCoordinates) {
  // Two opposite corners are enough, since the bounds are the smallest axis-aligned box round the
  // vertices.
  auto box = [](Vector3 min, Vector3 max) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {min, max};
    mesh->RecalculateBounds();
    return mesh;
  };
  GameObject* item = GameObject::Create("item");
  item->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});  // positions play no part
  GameObject* part = GameObject::Create("part", &item->GetTransform());
  part->AddComponent<engine::MeshFilter>()->mesh = box({-1, 0, 0}, {3, 1, 1});
  auto* served = item->AddComponent<Served>();

  // Without an own mesh the first one found sets the box.
  game::MultiMeshBoundsWorker childOnly(*served);
  EXPECT_EQ(childOnly.Bounds().Min(), Vector3(-1, 0, 0));
  EXPECT_EQ(childOnly.Bounds().Max(), Vector3(3, 1, 1));

  item->AddComponent<engine::MeshFilter>()->mesh = box({0, -2, 0}, {1, 0, 5});
  GameObject* glow = GameObject::Create("glow", &part->GetTransform());
  glow->AddComponent<engine::MeshFilter>()->mesh = box({0, 0, -4}, {0, 0, 0});
  // The glow sits two levels down, so the search must go deeper than direct children. Lowest and
  // highest values are taken per axis: z runs from the glow's -4 to the item's 5.
  game::MultiMeshBoundsWorker all(*served);
  EXPECT_EQ(all.Bounds().Min(), Vector3(-1, -2, -4));
  EXPECT_EQ(all.Bounds().Max(), Vector3(3, 1, 5));

  // An own mesh with the zero box stops there.
  GameObject* flat = GameObject::Create("flat");
  flat->AddComponent<engine::MeshFilter>()->mesh = std::make_shared<engine::Mesh>();
  // Were the search to go on past the zero box, this child would stretch the result to 2 on each
  // axis.
  GameObject::Create("under", &flat->GetTransform())->AddComponent<engine::MeshFilter>()->mesh = box({1, 1, 1}, {2, 2, 2});
  game::MultiMeshBoundsWorker zero(*flat->AddComponent<Served>());
  EXPECT_EQ(zero.Bounds(), engine::Bounds());
  GameObject* bare = GameObject::Create("bare");
  game::MultiMeshBoundsWorker none(*bare->AddComponent<Served>());
  EXPECT_EQ(none.Bounds(), engine::Bounds());
  EXPECT_EQ(none.TransformOffset(), Vector3::Zero());
}

TEST_F(UtilTest, WrapCutsAtTheLastSpaceOfEachWindow) {
  // A wrapped text ends every line with a newline, the last one too, while a text returned
  // unchanged gets none. With width 5, "aa bb cc dd" is cut after "aa" and after "bb"; the
  // remaining "cc dd" is exactly 5 long and stays whole.
  struct Case {
    const char* text;
    int width;
    const char* wrapped;
  } cases[] = {
      {"short", 5, "short"},  // no longer than the width: unchanged
      {"the quick brown fox", 10, "the quick\nbrown fox\n"},
      {"aa bb cc dd", 5, "aa\nbb\ncc dd\n"},  // a space just past the window is not in it
      {"abcdefghij klm", 4, "abcd\nefgh\nij\nklm\n"},  // no space in the window: cut at the width
      {" abcdef", 3, " ab\ncde\nf\n"},            // its only space first: cut at the width too
      {"any text", 0, "any text"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::UtilPrivateAccess::Wrap(c.text, c.width), c.wrapped) << c.text;
}

}  // namespace
