/*
 * Plays scripted finger gestures against one observer and checks which events come out, in which
 * order, and for whom. Input helpers such as Press and Move are followed by Step, and the events
 * show up in the text that an EventLog gathers from the watched targets and from the observer's
 * own NC events. Where the text is not enough, the tests look at the observer's touch records, its
 * last hit or the engine log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "touchui/touchui_fixture.hpp"

namespace {

using touchui_testing::EventLog;

// Using-declarations in a public section let the script lambdas call these helpers through a plain
// DragObserverTest reference.
class DragObserverTest : public touchui_testing::TouchUiFixture {
 public:
  // For the scripts below.
  using TouchUiFixture::Cancel;
  using TouchUiFixture::Move;
  using TouchUiFixture::Press;
  using TouchUiFixture::Release;
  using SceneFixture::Host;
  using SceneFixture::Step;
};

// A: target at (0, 0); B: target at (2, 0); (-3, 2) is empty space.
struct FingerScript {
  const char* name;
  // Plays the whole gesture, including its frame steps. It may destroy either target, so the
  // references are not to be used after it returns.
  std::function<void(DragObserverTest&, game::ObserverCollider& a, game::ObserverCollider& b)> frames;
  // The complete expected text, so a missing, extra or reordered event fails the row.
  const char* log;
};

TEST_F(DragObserverTest, FingerScriptsAgainstTheEventLog) {
  using T = DragObserverTest;
  using C = game::ObserverCollider;
  const FingerScript scripts[] = {
      {"tap", [](T& t, C&, C&) { t.Press(0, 0, 0); t.Step(); t.Release(0); t.Step(); }, "A.TouchDown A.TouchUp"},
      {"move", [](T& t, C&, C&) {
         // Three moves give one BeginMove and two Moving events, and EndMove comes before TouchUp.
         t.Press(0, 0, 0); t.Step();
         t.Move(0, 0.1f, 0); t.Step();
         t.Move(0, 0.2f, 0); t.Step();
         t.Move(0, 3, 0); t.Step();  // leaves the target: still its touch
         t.Release(0); t.Step();
       }, "A.TouchDown A.BeginMove A.Moving A.Moving A.EndMove A.TouchUp"},
      {"cancel", [](T& t, C&, C&) { t.Press(0, 0, 0); t.Step(); t.Cancel(0); t.Step(); }, "A.TouchDown A.TouchUp"},
      {"from empty space onto a target", [](T& t, C&, C&) {
         // The press decides who gets the touch: the finger later reaches A at (0, 0), yet A logs
         // nothing.
         t.Press(0, -3, 2); t.Step();
         t.Move(0, 0, 0); t.Step();
         t.Release(0); t.Step();
       }, "NC.TouchDown NC.BeginMove NC.EndMove NC.TouchUp"},
      {"second finger on a held target", [](T& t, C&, C&) {
         // A already holds finger 0 and does not take a second one, so finger 1 is reported as NC
         // from press to release.
         t.Press(0, 0, 0); t.Step();
         t.Press(1, 0, 0); t.Step();
         t.Release(1); t.Step();
         t.Release(0); t.Step();
       }, "A.TouchDown NC.TouchDown NC.TouchUp A.TouchUp"},
      {"second finger on a multi-touch target", [](T& t, C& a, C&) {
         a.IsMultitouch = true;
         t.Press(0, 0, 0); t.Press(1, 0, 0); t.Step();
         t.Release(0); t.Release(1); t.Step();
       }, "A.TouchDown A.TouchDown A.TouchUp A.TouchUp"},
      {"a leaked id ends its record first", [](T& t, C&, C&) {
         // A finger id has one record at a time: the second press closes A's record before B's
         // begins, and the single release ends only B's.
         t.Press(0, 0, 0); t.Step();
         t.Press(0, 2, 0); t.Step();  // the platform lost finger 0's end
         t.Release(0); t.Step();
       }, "A.TouchDown A.TouchUp B.TouchDown B.TouchUp"},
      {"a destroyed target hands the rest of the touch to NC", [](T& t, C& a, C&) {
         t.Press(0, 0, 0); t.Step();
         // A logs no TouchUp once destroyed, so NC listeners can see a BeginMove without an
         // earlier TouchDown.
         engine::Destroy(&a.GetGameObject()); t.Step();
         t.Move(0, 0.5f, 0); t.Step();
         t.Release(0); t.Step();
       }, "A.TouchDown NC.BeginMove NC.EndMove NC.TouchUp"},
      {"pause ends every record", [](T& t, C&, C&) {
         t.Press(0, 0, 0); t.Press(1, 2, 0); t.Step();
         t.Host().SetPaused(true);
         t.Release(0); t.Release(1); t.Step();  // the ends find no record
       }, "A.TouchDown B.TouchDown A.TouchUp B.TouchUp"},
  };
  for (const FingerScript& script : scripts) {
    SCOPED_TRACE(script.name);
    game::ObserverCollider* a = Target("A", 0, 0);
    game::ObserverCollider* b = Target("B", 2, 0);
    const engine::Ref<game::ObserverCollider> aRef(a), bRef(b);  // a script may destroy A
    EventLog events;
    events.Watch(*a, "A");
    events.Watch(*b, "B");
    events.WatchNC(*observer);
    script.frames(*this, *a, *b);
    EXPECT_EQ(events.text, script.log);
    EXPECT_EQ(observer->GetFirstTouch(), -1);  // no slot leaks
    // The observer outlives this round's EventLog and serves the next script too, so the NC
    // handlers have to be removed by hand. The handlers on A and B go away with their objects.
    observer->NCTouchDown.Clear();
    observer->NCBeginMove.Clear();
    observer->NCMoving.Clear();
    observer->NCEndMove.Clear();
    observer->NCTouchUp.Clear();
    // The reference to a target that its script destroyed tests false, which keeps it from being
    // destroyed twice.
    for (const engine::Ref<game::ObserverCollider>& target : {aRef, bRef})
      if (target) engine::Destroy(&target->GetGameObject());
    Step();
  }
}

TEST_F(DragObserverTest, SmallerHitZWinsAndDisabledTargetsArePassedOver) {
  game::ObserverCollider* front = Target("front", 0, 0, 0);
  game::ObserverCollider* back = Target("back", 0, 0, 3);
  EventLog events;
  events.Watch(*front, "front");
  events.Watch(*back, "back");
  const auto tap = [&] {
    Press(0, 0, 0);
    Step();
    Release(0);
    Step();
  };
  tap();
  front->SetEnabled(false);
  tap();
  // The component is enabled again first, so the third tap tests the inactive object alone.
  front->SetEnabled(true);
  front->GetGameObject().SetActive(false);
  tap();
  EXPECT_EQ(events.text, "front.TouchDown front.TouchUp back.TouchDown back.TouchUp back.TouchDown back.TouchUp");
}

TEST_F(DragObserverTest, AMissKeepsTheLastHit) {
  Target("A", 0, 0);
  Press(0, 0, 0);
  Step();
  ASSERT_TRUE(observer->PhysicsHit());
  const engine::Collider* hit = observer->LastHit().collider;
  // Finger 0 is still down and keeps slot 0, so this touch is recorded in slot 1.
  Press(1, -3, 2);  // empty space
  Step();
  EXPECT_TRUE(observer->PhysicsHit());
  EXPECT_EQ(observer->LastHit().collider, hit);
  EXPECT_EQ(observer->Touches[1].Hit.collider, hit);  // the record begun after the miss copies it
}

TEST_F(DragObserverTest, ANinthFingerIsIgnoredAndTheLowestFreeSlotIsReused) {
  game::ObserverCollider* a = Target("A", 0, 0);
  a->IsMultitouch = true;
  EventLog events;
  events.Watch(*a, "A");
  // Nine presses arrive in one frame for eight slots: fingers 0 to 7 fill slots 0 to 7 and finger
  // 8 gets no record.
  for (int finger = 0; finger < 9; ++finger) Press(finger, 0, 0);
  Step();
  EXPECT_EQ(observer->FindAvailableTouch(), -1);
  EXPECT_EQ(observer->FindObserverTouch(8), -1);
  // Finger 8 has no record to end, so only finger 3's release raises an event and frees a slot,
  // number 3.
  Release(8);
  Release(3);
  Step();
  Press(20, 0, 0);
  Step();
  EXPECT_EQ(observer->FindObserverTouch(20), 3);
  observer->DebugLog();
  EXPECT_TRUE(log.Contains("Touches: 8; MultiTouches: 0"));
  int downs = 0;
  for (std::size_t at = events.text.find("TouchDown"); at != std::string::npos; at = events.text.find("TouchDown", at + 1))
    ++downs;
  EXPECT_EQ(downs, 9);  // eight, then the one in the freed slot
  // The first and the last match are the same one, so there is no second TouchUp.
  EXPECT_EQ(events.text.find("TouchUp"), events.text.rfind("TouchUp"));  // only finger 3's release
}

TEST_F(DragObserverTest, WithoutACameraEveryTouchIsNCAndOneErrorIsLogged) {
  observer->Cam = nullptr;
  Target("A", 0, 0);
  EventLog events;
  events.WatchNC(*observer);
  Press(0, 0, 0);
  Step();
  Release(0);
  Press(1, 0, 0);
  Step();
  EXPECT_EQ(events.text, "NC.TouchDown NC.TouchUp NC.TouchDown");
  // Two presses went by without a camera, yet the error is logged once and not per touch.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(DragObserverTest, TheMouseIsEmulatedOnlyInsideTheEditor) {
  game::DragObserver* authored = nullptr;
  {
    engine::Engine::Construction scene(Host());
    authored = engine::GameObject::Create("authored")->AddComponent<game::DragObserver>();
    authored->EmulateMouse = true;  // as set on the scene object
  }
  EXPECT_FALSE(authored->EmulateMouse);  // not inside the editor

  game::ObserverCollider* a = Target("A", 0, 0);
  EventLog events;
  events.Watch(*a, "A");
  observer->EmulateMouse = true;  // what creation inside the editor keeps
  auto& input = Host().GetInput();
  // The centre of the 800 x 600 screen, which falls on A at the world origin.
  input.SetMousePosition({400, 300, 0});
  input.SetMouseButton(0, true);
  Step();
  input.SetMouseButton(0, false);
  Step();
  EXPECT_EQ(events.text, "A.TouchDown A.TouchUp");
  EXPECT_EQ(observer->MouseButton(), -1);
}

}  // namespace
