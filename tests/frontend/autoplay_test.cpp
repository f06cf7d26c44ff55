// The autoplayer playing the real game: whole levels from the main menu with
// the game executable, what it prints and how it ends, what the profile on
// disk holds afterwards, and the watchdog on a game that does not progress.
#include "frontend/autoplay.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/startup.h"
#include "frontend/game_reset.h"
#include "frontend/menu.h"
#include "game/gameplay.h"
#include "game/level_select.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "profile/profile.h"
#include "profile/settings.h"

namespace {

namespace fs = std::filesystem;

struct ExeRun {
  int status = -1;
  std::string out, err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AutoplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brolm-autoplay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    data_ = root_ / "data";
  }
  void TearDown() override {
    ResetGame();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The game executable, headless, with the data folder of this test.
  ExeRun Play(const std::string& args) {
    const std::string command = std::string(BROLM_EXE) + " --headless --data " + data_.string() +
                                " " + args + " > " + (root_ / "out.txt").string() + " 2> " +
                                (root_ / "err.txt").string();
    const int rc = std::system(command.c_str());
    ExeRun run;
    run.status = rc != -1 && WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    run.out = ReadText(root_ / "out.txt");
    run.err = ReadText(root_ / "err.txt");
    return run;
  }

  // The per-level lines of a run, in order.
  static std::vector<AutoLevelResult> Levels(const std::string& out) {
    static const std::regex line(
        R"(^autoplay: level (\d+): (\d+) persons, (\d+) pieces, (\d+) envy, (\d+) turns, )"
        R"(total bonus (-?\d+), new score (-?\d+), game time (\d+)\.\d s$)");
    std::vector<AutoLevelResult> levels;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
      std::smatch m;
      if (!std::regex_match(text, m, line)) continue;
      AutoLevelResult r;
      r.level = std::stoi(m[1]);
      r.persons = std::stoi(m[2]);
      r.pieces = std::stoi(m[3]);
      r.envy = std::stoi(m[4]);
      r.turns = std::stoi(m[5]);
      r.bonus = std::stoi(m[6]);
      r.score = std::stoi(m[7]);
      r.game_ms = std::stoi(m[8]) * 1000;
      levels.push_back(r);
    }
    return levels;
  }

  // The one profile file of the data folder, read through the profile API.
  T_profile LoadProfile() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(data_)) {
      if (entry.path().extension() == ".prf") files.push_back(entry.path());
    }
    EXPECT_EQ(files.size(), 1u);
    T_profile p;
    if (files.empty()) return p;
    DataFolder = data_.string() + "/";
    p.MyFile_name = files.front().stem().string();
    EXPECT_TRUE(p.LoadMe());
    return p;
  }

  fs::path root_, data_;
};

TEST_F(AutoplayRun, PlaysThreeLevelsFromAnEmptyFolderAndTheProfileKeepsThem) {
  const fs::path shots = root_ / "shots";
  const ExeRun run =
      Play("--no-draw --autoplay 3 --setup 3:3:0,3:3:2,3:3:1 --shots " + shots.string());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("autoplay:"), std::string::npos) << run.err;

  const std::vector<AutoLevelResult> levels = Levels(run.out);
  ASSERT_EQ(levels.size(), 3u) << run.out;
  const int envy[] = {0, 2, 1};
  int score = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const AutoLevelResult& r = levels[i];
    EXPECT_EQ(r.level, static_cast<int>(i) + 1);
    EXPECT_EQ(r.persons, 3);
    EXPECT_EQ(r.pieces, 3);
    EXPECT_EQ(r.envy, envy[i]);
    EXPECT_GE(r.turns, 1);
    EXPECT_GE(r.bonus, 0);
    // The matches' points and then the bonus total come on top of the score.
    EXPECT_GE(r.score, score + r.bonus + 1) << "level " << r.level;
    score = r.score;
  }
  EXPECT_NE(run.out.find("autoplay: 3 levels played, final score " + std::to_string(score) + ","),
            std::string::npos)
      << run.out;

  const T_profile p = LoadProfile();
  EXPECT_EQ(p.NivelesJugados, 3);
  EXPECT_EQ(p.Player_Score, score);
  EXPECT_GT(p.int_MatchesEntotal, 0);
  EXPECT_GT(p.int_NecesidadesenTotal, 0);
  EXPECT_GT(p.int_PiezasUsadasenTotal, 0);
  EXPECT_GT(p.int_EficienciaSatisfaccion, 0);
  // The last set-up is remembered for the next level selection.
  EXPECT_EQ(p.int_Last_Personas, 3);
  EXPECT_EQ(p.int_Last_Piezas, 3);
  EXPECT_EQ(p.int_Last_Envidia, 1);
  EXPECT_EQ(p.int_Last_Dificulty, LevelDifficulty(3, 3, 1));

  // The player's face mosaic: the empty mosaic's size, with the faces of the
  // three levels painted in.
  ASSERT_FALSE(p.Str_AchBack.empty());
  const auto mosaic = platform::Pixmap::LoadPng(p.Str_AchBack);
  const auto empty =
      platform::Pixmap::LoadPng(std::string(BROLM_TEST_GAME_DIR) + "/achiBackDef0.png");
  ASSERT_TRUE(mosaic.has_value()) << p.Str_AchBack;
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(mosaic->Width(), empty->Width());
  EXPECT_EQ(mosaic->Height(), empty->Height());
  EXPECT_NE(mosaic->Data(), empty->Data());

  // The milestones a player would see, as screenshots: the menu, the level
  // selection, the level in play, the counted end-of-level screen, and the
  // level selection after the last level, whose background has grown by the
  // faces of the first level in its top left corner.
  for (const char* name : {"01-menu.png", "02-level-select-1.png", "03-level-1-play.png",
                           "04-level-1-end.png", "11-level-select-4.png"}) {
    EXPECT_TRUE(fs::exists(shots / name)) << name;
  }
  const auto before = platform::Pixmap::LoadPng((shots / "02-level-select-1.png").string());
  const auto after = platform::Pixmap::LoadPng((shots / "11-level-select-4.png").string());
  ASSERT_TRUE(before && after);
  int changed = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 130; ++x) {
      const platform::Rgba a = before->Get(x, y), b = after->Get(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++changed;
    }
  }
  EXPECT_GT(changed, 130 * 50 / 4) << "the faces of the first level are missing from the mosaic";
}

TEST_F(AutoplayRun, SizesAboveTheLimitsSpendKeysOrAreLoweredWithAWarning) {
  // A player with two keys and the limits of a new profile (3, 3, 2).
  ASSERT_TRUE(PrepareDataFolder(data_.string()));
  DataFolder = data_.string() + "/";
  T_profile p;
  p.Player_Name = "New Player";
  p.MyFile_name = "1";
  p.PLayer_Keys = 2;
  p.Player_Money = 40;
  p.Arr_Inventario.fill(4);
  ASSERT_TRUE(p.SaveMe());

  const ExeRun run = Play("--no-draw --autoplay 2 --setup 4:4:1,5:5:3");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<AutoLevelResult> levels = Levels(run.out);
  ASSERT_EQ(levels.size(), 2u) << run.out;
  // The keys raise persons and pieces to 4; the second level asks for more
  // than is left and plays the limits.
  EXPECT_EQ(levels[0].persons, 4);
  EXPECT_EQ(levels[0].pieces, 4);
  EXPECT_EQ(levels[0].envy, 1);
  EXPECT_EQ(levels[1].persons, 4);
  EXPECT_EQ(levels[1].pieces, 4);
  EXPECT_EQ(levels[1].envy, 2);
  for (const char* what : {"5 persons asked", "5 pieces asked", "3 envy asked"}) {
    EXPECT_NE(run.err.find(what), std::string::npos) << what << "\n" << run.err;
  }

  const T_profile after = LoadProfile();
  EXPECT_EQ(after.PLayer_Keys, 0);
  EXPECT_EQ(after.byte_Max_Personas, 4);
  EXPECT_EQ(after.byte_Max_Piezas, 4);
  EXPECT_EQ(after.byte_Max_Envidia, 2);
}

TEST_F(AutoplayRun, AnswersTheFirstStartsLanguageQuestion) {
  // English unless told otherwise; the Quit button saves the answer.
  ASSERT_EQ(Play("--no-draw --autoplay 0").status, 0);
  DataFolder = data_.string() + "/";
  T_INI settings;
  ASSERT_TRUE(settings.Read_ini());
  EXPECT_EQ(settings.Language, "en");

  fs::remove_all(data_);
  const ExeRun spanish = Play("--no-draw --autoplay 1 --setup 3:3:0 --language es");
  ASSERT_EQ(spanish.status, 0) << spanish.err;
  ASSERT_TRUE(settings.Read_ini());
  EXPECT_EQ(settings.Language, "es");  // chosen in the window, saved at once

  fs::remove_all(data_);
  const ExeRun unknown = Play("--no-draw --autoplay 1 --language xx");
  EXPECT_EQ(unknown.status, 3);
  EXPECT_NE(unknown.err.find("no language 'xx' (it has de, en, es, fr, pt-BR)"), std::string::npos)
      << unknown.err;
}

TEST_F(AutoplayRun, BadOptionsAreRefusedBeforeTheGameStarts) {
  for (const char* args :
       {"--autoplay", "--autoplay x", "--autoplay -1", "--autoplay 1 --setup 3:3",
        "--autoplay 1 --setup 3:3:0,", "--autoplay 1 --setup 3:a:0", "--setup 3:3:0", "--no-draw",
        "--autoplay 1 --script x.script", "--language es"}) {
    const ExeRun run = Play(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_FALSE(run.err.empty()) << args;
  }
  EXPECT_FALSE(fs::exists(data_ / "DebugLog.txt"));
}

TEST_F(AutoplayRun, AGameThatNeverMovesOnTripsTheWatchdog) {
  // In the same process: a game whose only screen the autoplayer can do
  // nothing with.
  ResetGame();
  platform::SetGameFolder(BROLM_TEST_GAME_DIR);
  AutoplayOptions options;
  options.levels = 1;
  options.watchdog_ms = 2000;
  auto player = std::make_shared<T_AutoPlayer>(options);
  player->SetDrawEvery(0);
  RunOptions run;
  run.headless = true;
  run.data_dir = data_.string();
  run.driver = player;
  run.random_start = 1;
  EXPECT_EQ(RunGame(run), 3);
  EXPECT_NE(player->Error().find("nothing has progressed for 2 s of game time"), std::string::npos)
      << player->Error();
  EXPECT_TRUE(player->Results().empty());
  platform::UseRealClock();
  platform::input::Reset();
  platform::SetGameFolder("");
}

// A level that keeps changing (pieces bought, put in, taken out) but is never
// built does not trip the watchdog on the game's state; the level's own
// watchdog ends it. Here its bound is shorter than the time the player needs
// to buy and fill the first invention, so it fires while the fingerprint is
// still moving.
TEST_F(AutoplayRun, ALevelThatChangesButNeverBuildsTripsTheLevelWatchdog) {
  ResetGame();
  platform::SetGameFolder(BROLM_TEST_GAME_DIR);
  FirstStateFactory = [] { return T_GameState_Menu::createme(); };
  fs::create_directories(data_);
  const std::string saved_folder = DataFolder;
  DataFolder = data_.string() + "/";
  T_INI ini;
  ini.ActivePlayerName = "New Player";
  ini.Language = "en";
  ASSERT_TRUE(ini.Save_ini());
  DataFolder = saved_folder;
  AutoplayOptions options;
  options.levels = 1;
  options.setups = {{3, 3, 0}};
  options.build_watchdog_ms = 1000;
  auto player = std::make_shared<T_AutoPlayer>(options);
  player->SetDrawEvery(0);
  RunOptions run;
  run.headless = true;
  run.data_dir = data_.string();
  run.driver = player;
  run.random_start = 1;
  run.max_frames = 60 * 300;
  EXPECT_EQ(RunGame(run), 3);
  EXPECT_NE(player->Error().find("the level has neither built nor ended for 1 s of game time"),
            std::string::npos)
      << player->Error();
  EXPECT_TRUE(player->Results().empty());
  FirstStateFactory = nullptr;
  platform::UseRealClock();
  platform::input::Reset();
  platform::SetGameFolder("");
}

}  // namespace
