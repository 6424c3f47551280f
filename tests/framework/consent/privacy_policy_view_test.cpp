/*
 * Runs the whole start-up against a fresh data folder and checks how the consent flow drives the
 * native privacy pop-up. Starting the engine brings the pop-up up; the tests then read the
 * recorded native calls, press its buttons through the platform layer and look at the settings for
 * the stored consent. Configuration, locale and install steps have to be in place before the
 * engine starts, because the pop-up is shown during that call. Button presses take effect in later
 * frames, so frames are stepped before the outcome is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "platform/ad_id/advertising_identifier.hpp"
#include "platform/locale/device_locale.hpp"
#include "platform/native/native_bridge.hpp"
#include "platform/privacy/privacy_popup.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/framework/consent/privacy_policy_view.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/metadata/system_locale_provider.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "framework/support/scratch_folder.hpp"
#include "framework/support/start_up.hpp"
#include "framework/support/throw_exceptions_scope.hpp"

namespace framework {
namespace {

using testing::ShippedConfiguration;

// The shipped configuration started in a fresh data folder, with the pop-up and locale stand-ins.
class PrivacyPopupStartUp : public ::testing::Test {
 protected:
  // The platform state is static and outlives a test, so it is cleared here before the pop-up is
  // installed. The configuration asset and the load hooks must both be in place before a test
  // calls Start, which is when the facade reads them.
  PrivacyPopupStartUp() : engine_(testing::EngineOptionsIn(folder_)) {
    Core::ResetStaticState();
    platform::NativeBridge::Reset();
    platform::PrivacyPopup::Reset();
    platform::PrivacyPopup::Install();
    platform::DeviceLocale::Install();
    platform::AdvertisingIdentifier::Reset();
    engine_.RegisterScene("Main", [] {});
    engine_.GetResources().RegisterAsset<std::string>("Core/config", std::make_shared<std::string>(ShippedConfiguration()));
    InstallLoadHooks(engine_);
  }
  // The facade is torn down first, then callbacks still queued for the main thread are run, so
  // that none is left for the next test. The engine is a member and is still alive while this body
  // runs.
  ~PrivacyPopupStartUp() override {
    Core::ResetStaticState();
    ThreadUtility::InvokeAwaitingCallbacks();
    platform::PrivacyPopup::Reset();
    platform::DeviceLocale::Reset();
    platform::NativeBridge::Reset();
    SystemLocaleProvider::Reset();
  }


  // Declaration order matters: the engine's options are built from the folder, so the folder must
  // be constructed before the engine and destroyed after it.
  testing::ThrowExceptionsScope exceptions_{false};
  testing::ScratchFolder folder_;
  engine::Engine engine_;
};

TEST_F(PrivacyPopupStartUp, ShowsTheNativePopUpAndGrantsEveryKindOnlyOnAccept) {
  engine_.Start("Main");
  ASSERT_TRUE(platform::PrivacyPopup::IsShowing());
  const std::vector<platform::NativeCall> calls = platform::NativeBridge::CallsTo(platform::PrivacyPopup::kClassName);
  // Exactly two calls reach the native class, configuration first and display second; the display
  // call carries the texts.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "ConfigureTosAndPrivacyPolicyPopup");
  EXPECT_TRUE(platform::FlagOf(calls[0].args.at(0)));
  EXPECT_EQ(calls[1].method, "ShowTosAndPrivacyPolicyPopup");
  // The arguments are positional, so the comparison fixes their order as well as their wording:
  // title, message, two link labels, button, two links and the cancel message.
  std::vector<std::string> texts;
  for (const platform::NativeValue& value : calls[1].args) texts.push_back(platform::TextOf(value));
  EXPECT_EQ(texts, (std::vector<std::string>{"Important Notice",
                                             "I confirm I have read and accept the Privacy Policy and Terms of Service.",
                                             "Terms of Service", "Privacy Policy", "Accept & Continue",
                                             "https://example.com/terms", "https://example.com/privacy",
                                             "You need to accept the privacy policy first."}));

  // Back shows the cancel message; the pop-up stays and nothing is stored.
  platform::PrivacyPopup::PressBack();
  // Stepping frames gives a wrongly reported close time to arrive, which makes the checks below
  // meaningful.
  engine_.StepFrames(2);
  EXPECT_TRUE(platform::PrivacyPopup::IsShowing());
  EXPECT_EQ(platform::PrivacyPopup::ShownMessages(), (std::vector<std::string>{"You need to accept the privacy policy first."}));
  EXPECT_FALSE(engine_.GetSettings().HasKey("consent_status_PrivacyPolicy"));

  platform::PrivacyPopup::Accept();
  EXPECT_FALSE(engine_.GetSettings().HasKey("consent_status_PrivacyPolicy")) << "the close arrives in a later frame";
  engine_.StepFrames(2);
  // One press of the button stores the value 1 for four separate consent kinds, although the
  // pop-up names only the policy and the terms.
  for (const char* kind : {"PrivacyPolicy", "Analytics", "Profiling", "Over16YearsOld"})
    EXPECT_EQ(engine_.GetSettings().GetInt(std::string("consent_status_") + kind), 1) << kind;
  EXPECT_EQ(platform::PrivacyPopup::ShowCount(), 1);
}

TEST_F(PrivacyPopupStartUp, OnePopUpAtATimeWithTheLinksOfTheDeviceLanguage) {
  platform::DeviceLocale::Set(platform::LocaleInfo{"de", "AT"});
  engine_.Start("Main");
  ASSERT_TRUE(platform::PrivacyPopup::IsShowing());
  EXPECT_EQ(platform::PrivacyPopup::ShownTexts().privacyPolicyLink, "https://example.com/de/privacy");
  EXPECT_EQ(platform::PrivacyPopup::ShownTexts().termsOfServiceLink, "https://example.com/de/terms");

  // The start-up pop-up is still open here, so this second view is refused: its task is already
  // completed when Show returns, carries an error, and the show count stays at 1.
  PrivacyPolicyView second;
  const auto task = second.Show({{ConsentType::PrivacyPolicy, ConsentStatus::Unknown}});
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result().Error, "Can't show multiple consent screens at once");
  EXPECT_EQ(platform::PrivacyPopup::ShowCount(), 1);
}

// The node's link list is a list of texts: a configuration giving one keeps the node's other
// values (a list used to make the whole node fall back to its defaults).
TEST_F(PrivacyPopupStartUp, ALinkListInTheNodeKeepsItsCustomTexts) {
  std::string config = ShippedConfiguration();
  const std::string title = R"("popupTitleText": "Important Notice")";
  const std::size_t at = config.find(title);
  ASSERT_NE(at, std::string::npos);
  config.replace(at, title.size(), R"("popupTitleText": "Read This First", "localizedUrls": ["en", "de"])");
  // Registering under the same key again replaces the asset set by the fixture, which works
  // because the engine has not started yet.
  engine_.GetResources().RegisterAsset<std::string>("Core/config", std::make_shared<std::string>(config));
  engine_.Start("Main");
  ASSERT_TRUE(platform::PrivacyPopup::IsShowing());
  const std::vector<platform::NativeCall> calls = platform::NativeBridge::CallsTo(platform::PrivacyPopup::kClassName);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(platform::TextOf(calls[1].args.at(0)), "Read This First");
}

}  // namespace
}  // namespace framework
