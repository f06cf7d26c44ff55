// The options window's profile-bound controls, driven by the mouse on the
// virtual clock: the volume sliders start at the stored volumes and are heard
// while the knob moves, the check boxes start from and write the profile's
// flags, and none of them saves the profile file.
#include "frontend/option_widgets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/startup.h"
#include "audio/sound.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "profile/profile.h"
#include "ui/ui_fixture.h"

namespace {

namespace audio = platform::audio;

// Gives each test a dummy audio device, a game folder, an empty temporary data folder and a fresh
// profile with file name "1".
class OptionWidgetsTest : public UiScreen {
 protected:
  // The track spans 255 units, one unit per volume step, so the knob sits at kLeft + volume; for
  // example, volume 100 puts it at X 400.
  static constexpr float kLeft = 300, kRight = 555, kY = 200;

  void SetUp() override {
    UiScreen::SetUp();
    // The dummy SDL driver is selected before Open, so audio opens without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio::SelectDriver("");
    audio::Open();
    platform::SetGameFolder(BROLM_TEST_GAME_DIR);
    // mkdtemp overwrites the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/brolm-options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = std::string(pattern) + "/";
    // DataFolder points at the empty temporary folder, so any file written there shows up in
    // ProfileFileWritten.
    DataFolder = folder_;
    CurrentProfile = std::make_shared<T_profile>();
    CurrentProfile->MyFile_name = "1";
  }
  void TearDown() override {
    // The audio globals are reset before audio::Close runs.
    ResetAudioGlobals();
    UiScreen::TearDown();
    audio::Close();
    // A new profile keeps the next test from inheriting this test's volumes and flags.
    CurrentProfile = std::make_shared<T_profile>();
    platform::SetGameFolder("");
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during teardown.
    std::filesystem::remove_all(folder_, ec);
  }
  // The temporary folder starts empty, so any entry in it means something was saved.
  bool ProfileFileWritten() const {
    return !std::filesystem::is_empty(std::filesystem::path(folder_));
  }
  // Holds the knob from its centre and moves the mouse to x, step by step;
  // the press stays held.
  void GrabAndMove(const T_Slider& knob, float x) {
    Move(knob.X, kY);
    Step();
    Press();
    // The press is held for three frames before the mouse moves.
    Step(3);
    Move(x, kY);
    Step();
  }

  std::string folder_;
};

// ---- Volume sliders -----------------------------------------------------------

TEST_F(OptionWidgetsTest, TheMusicKnobStartsAtTheStoredVolume) {
  // 0 and 255 test both ends of the track: volume 255 puts the knob at kRight (555).
  for (int volume : {0, 100, 255}) {
    CurrentProfile->byte_Volume_Music = static_cast<std::uint8_t>(volume);
    auto knob = T_Slider_Musica::CreateMeSliderMusica(kLeft, kY);
    knob->SetLongitude(kLeft, kRight);
    EXPECT_FLOAT_EQ(knob->X, kLeft + volume) << volume;
    EXPECT_EQ(knob->HasAppearance, 1) << "the knob picture is loaded";
    // The knob is deleted so the next iteration's knob is the only one on screen.
    knob->DeleteMe();
  }
}

TEST_F(OptionWidgetsTest, TheSoundKnobStartsAtTheStoredVolume) {
  CurrentProfile->byte_Volume_sound = 180;
  // The music volume differs from the sound volume, so a knob that read the wrong field would sit
  // at X 320 instead of 480.
  CurrentProfile->byte_Volume_Music = 20;
  auto knob = T_Slider_Sonido::CreateMeSliderSonido(kLeft, kY);
  knob->SetLongitude(kLeft, kRight);
  EXPECT_FLOAT_EQ(knob->X, kLeft + 180);
}

TEST_F(OptionWidgetsTest, TheMusicIsHeardAtTheNewVolumeWhileTheKnobMoves) {
  CurrentProfile->byte_Volume_Music = 100;
  auto music = T_MusicaStream::Createme();
  ASSERT_TRUE(music->Channel);
  auto knob = T_Slider_Musica::CreateMeSliderMusica(kLeft, kY);
  knob->SetLongitude(kLeft, kRight);

  // Dragging to kLeft + 30 gives volume 30, which the channel hears as 30/255, about 0.118.
  GrabAndMove(*knob, kLeft + 30);
  EXPECT_EQ(CurrentProfile->byte_Volume_Music, 30);
  EXPECT_FLOAT_EQ(audio::Info(music->Channel).volume, 30 / 255.0f) << "before the release";
  // The volume is clamped: dragging 100 past the right end gives 255, or 1.0; dragging past the
  // left end gives 0.
  Move(kRight + 100, kY);  // past the right end
  Step();
  EXPECT_EQ(CurrentProfile->byte_Volume_Music, 255);
  EXPECT_FLOAT_EQ(audio::Info(music->Channel).volume, 1.0f);
  Move(kLeft - 100, kY);  // past the left end
  Step();
  Release();
  Step();
  EXPECT_EQ(CurrentProfile->byte_Volume_Music, 0);
  EXPECT_FLOAT_EQ(audio::Info(music->Channel).volume, 0.0f);
  EXPECT_FALSE(ProfileFileWritten()) << "the slider does not save the profile";
}

TEST_F(OptionWidgetsTest, TheEffectVolumeFollowsTheSoundKnobAtOnce) {
  CurrentProfile->byte_Volume_sound = 100;
  // The music volume 77 is a guard: the sound knob must not change it.
  CurrentProfile->byte_Volume_Music = 77;
  auto player = T_Sound_Player::Createme();
  // An effect is played first so the player has a channel whose volume can be read.
  player->PlaySfx("Boton");
  ASSERT_TRUE(player->Channel);
  auto knob = T_Slider_Sonido::CreateMeSliderSonido(kLeft, kY);
  knob->SetLongitude(kLeft, kRight);

  GrabAndMove(*knob, kLeft + 200);
  EXPECT_EQ(CurrentProfile->byte_Volume_sound, 200);
  EXPECT_FLOAT_EQ(audio::Info(player->Channel).volume, 200 / 255.0f);
  Release();
  Step();
  EXPECT_EQ(CurrentProfile->byte_Volume_Music, 77) << "the music volume is not touched";
  // The next effect starts at the new volume too.
  player->PlaySfx("Boton");
  EXPECT_FLOAT_EQ(audio::Info(player->Channel).volume, 200 / 255.0f);
  EXPECT_FALSE(ProfileFileWritten());
}

TEST_F(OptionWidgetsTest, SlidersWorkWithoutPlayers) {
  // Before the sound start-up (or muted) there is no player to tell.
  auto knob = T_Slider_Musica::CreateMeSliderMusica(kLeft, kY);
  knob->SetLongitude(kLeft, kRight);
  // No music player exists here, so the drag should only write the profile.
  GrabAndMove(*knob, kLeft + 10);
  Release();
  Step();
  EXPECT_EQ(CurrentProfile->byte_Volume_Music, 10);
}

// ---- Check boxes --------------------------------------------------------------

struct FlagCase {
  // This name also becomes the instantiated test's suffix.
  const char* name;
  bool speedup;  // false: the tutorial box
  // The stored flag is 0 or 1, and the box starts in that state.
  std::uint8_t stored;
};

class OptionCheckBoxTest : public OptionWidgetsTest,
                           public ::testing::WithParamInterface<FlagCase> {
 protected:
  // It returns a reference, so assigning to Flag() writes the chosen profile field.
  std::uint8_t& Flag() const {
    return GetParam().speedup ? CurrentProfile->byte_SpeedupAble : CurrentProfile->byte_Tutorial;
  }
  CheckBoxPtr Make(float x, float y) const {
    if (GetParam().speedup) return T_CheckBox_SpeedupAsk::CreateCheckB_Speedup(x, y);
    return T_CheckBox_TutorialAsk::CreateCheckB_Tut(x, y);
  }
};

TEST_P(OptionCheckBoxTest, StartsFromTheProfileAndWritesItAtEveryToggle) {
  const std::uint8_t stored = GetParam().stored;
  // The flag is set before the box is made, because the box reads the profile when it is created.
  Flag() = stored;
  auto box = Make(300, 250);
  EXPECT_EQ(box->Checked, stored);
  EXPECT_EQ(box->Image_check->HasAppearance, stored);

  // Each click toggles the flag; for a stored value of 1 it becomes 0, and a second click brings
  // back 1.
  ClickAt(300, 250);
  EXPECT_EQ(Flag(), stored ? 0 : 1);
  EXPECT_EQ(box->Image_check->HasAppearance, stored ? 0 : 1);
  ClickAt(300, 250);
  EXPECT_EQ(Flag(), stored);
  EXPECT_EQ(box->Image_check->HasAppearance, stored);
  EXPECT_FALSE(ProfileFileWritten()) << "the box does not save the profile";
}

// The name generator turns each case's name field, such as tutorial_on, into the test name.
INSTANTIATE_TEST_SUITE_P(Cases, OptionCheckBoxTest,
                         ::testing::Values(FlagCase{"tutorial_on", false, 1},
                                           FlagCase{"tutorial_off", false, 0},
                                           FlagCase{"speedup_on", true, 1},
                                           FlagCase{"speedup_off", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionWidgetsTest, EachBoxWritesOnlyItsOwnFlag) {
  CurrentProfile->byte_Tutorial = 1;
  CurrentProfile->byte_SpeedupAble = 0;
  auto tutorial = T_CheckBox_TutorialAsk::CreateCheckB_Tut(200, 250);
  auto speedup = T_CheckBox_SpeedupAsk::CreateCheckB_Speedup(400, 250);
  // The boxes are 200 apart, so each click hits only one box, and the other flag must stay as it
  // was.
  ClickAt(400, 250);
  EXPECT_EQ(CurrentProfile->byte_SpeedupAble, 1);
  EXPECT_EQ(CurrentProfile->byte_Tutorial, 1);
  ClickAt(200, 250);
  EXPECT_EQ(CurrentProfile->byte_Tutorial, 0);
  EXPECT_EQ(CurrentProfile->byte_SpeedupAble, 1);
}

}  // namespace
