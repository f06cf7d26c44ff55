// The level selection, reached from the main menu with the mouse: the
// scrollers' limits, the key buttons, the difficulty, the background, and the
// two ways out.
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "frontend_fixture.h"
#include "game/gameplay.h"
#include "game/level.h"
#include "render/mouse_pointer.h"

namespace {

// Helpers that change the scrollers only through their own buttons, each press a full ClickAt
// (move, press, hold, release), so every value goes through the same click handling a player's
// mouse does and the screen alone decides where a value stops.
class LevelSelection : public FrontendTest {
 protected:
  void Plus(const T_Number_Scroller& s, int times = 1) {
    for (int i = 0; i < times; ++i) Click(*s.Button_Increase);
  }
  void Minus(const T_Number_Scroller& s, int times = 1) {
    for (int i = 0; i < times; ++i) Click(*s.Button_Decrease);
  }
  // Reads the scroller's caption rather than its number, so the checks are on what the player
  // sees.
  static std::string Shown(const T_Number_Scroller& s) { return s.TextBox_Number->MyTexto; }
  // Counts slots 0 to 2 whose button exists and is still in the object list; a slot can still hold
  // a button that has been taken off the screen, so existence alone would count it.
  static int KeyButtons() {
    int n = 0;
    for (int id = 0; id < 3; ++id) {
      auto k = T_Boton_UseKey::Slot(id);
      if (k && k->InObjectList()) ++n;
    }
    return n;
  }
};

// Fixed values pin the formula down; 37 is also the difficulty a new profile's 3/3/0 shows in the
// next test, and the third case is one that falls on a half.
TEST(LevelDifficultyFormula, RoundsTheHalfUp) {
  EXPECT_EQ(LevelDifficulty(3, 3, 0), 37);
  EXPECT_EQ(LevelDifficulty(5, 12, 4), 513);
  EXPECT_EQ(LevelDifficulty(4, 3, 1), 85);  // 2 × 85 exactly
}

// A new profile opens on 3 persons, 3 pieces and 0 envy. Scrollers, fields and the difficulty text
// agree, and with no keys no key button is offered.
TEST_F(LevelSelection, ANewProfileStartsInsideTheLimits) {
  auto s = OpenLevelSelect([](T_profile&) {});
  ASSERT_TRUE(s);
  EXPECT_EQ(Shown(*s->Personas_NumberScroller), "3");
  EXPECT_EQ(Shown(*s->Piezas_NumberScroller), "3");
  EXPECT_EQ(Shown(*s->Relaciones_Ranking_Numberscroller), "0");
  EXPECT_EQ(std::make_tuple(s->nupersonas, s->nupiezas, s->Relaciones_number),
            std::make_tuple(3, 3, 0));
  EXPECT_EQ(s->TextBox_Dificultad_numb->MyTexto, "37");
  EXPECT_EQ(KeyButtons(), 0);
}

// Traced: with 3 persons, four envy presses stop at 2, one below the persons. Two more persons
// make 5, and envy then climbs to its limit of 4. One person fewer (4) drags envy to 3, and the
// difficulty is recomputed for 4/3/3.
TEST_F(LevelSelection, EnvyStaysBelowThePersons) {
  auto s = OpenLevelSelect([](T_profile& p) {
    p.byte_Max_Personas = 5;
    p.byte_Max_Envidia = 4;
  });
  ASSERT_TRUE(s);
  auto& envy = *s->Relaciones_Ranking_Numberscroller;
  Plus(envy, 4);
  EXPECT_EQ(Shown(envy), "2");
  EXPECT_EQ(s->Relaciones_number, 2);
  Plus(*s->Personas_NumberScroller, 2);
  Plus(envy, 4);
  EXPECT_EQ(Shown(envy), "4");
  // Fewer persons pull the envy down with them.
  Minus(*s->Personas_NumberScroller);
  EXPECT_EQ(Shown(envy), "3");
  EXPECT_EQ(s->Relaciones_number, 3);
  EXPECT_EQ(s->TextBox_Dificultad_numb->MyTexto, std::to_string(LevelDifficulty(4, 3, 3)));
}

// The stored limit of 14 is above what the screen allows; twelve presses from 3 would pass 12, but
// both the caption and nupiezas stop at 12.
TEST_F(LevelSelection, PiecesNeverShowMoreThanTwelve) {
  auto s = OpenLevelSelect([](T_profile& p) { p.byte_Max_Piezas = 14; });
  ASSERT_TRUE(s);
  Plus(*s->Piezas_NumberScroller, 12);
  EXPECT_EQ(Shown(*s->Piezas_NumberScroller), "12");
  EXPECT_EQ(s->nupiezas, 12);
}

// Each case uses limits 5/12/4 with a stored set-up; want is what the screen opens on. So 9/40/9
// comes down to 5/12/4, 3/3/4 gives envy 2 because envy stays below 3 persons, and -7/0/-1 rises
// to the minimums 3/3/0.
TEST_F(LevelSelection, StoredSetUpIsShownAndClampedIntoTheLimits) {
  struct Case {
    int persons, pieces, envy;
    std::vector<int> want;  // persons, pieces, envy shown
  };
  for (const Case& c :
       {Case{4, 5, 3, {4, 5, 3}}, Case{9, 40, 9, {5, 12, 4}}, Case{5, 3, 4, {5, 3, 4}},
        Case{3, 3, 4, {3, 3, 2}}, Case{-7, 0, -1, {3, 3, 0}}}) {
    auto s = OpenLevelSelect([&c](T_profile& p) {
      p.byte_Max_Personas = 5;
      p.byte_Max_Piezas = 12;
      p.byte_Max_Envidia = 4;
      p.int_Last_Personas = c.persons;
      p.int_Last_Piezas = c.pieces;
      p.int_Last_Envidia = c.envy;
    });
    ASSERT_TRUE(s);
    const std::vector<int> shown{s->Personas_NumberScroller->MyNumber,
                                 s->Piezas_NumberScroller->MyNumber,
                                 s->Relaciones_Ranking_Numberscroller->MyNumber};
    EXPECT_EQ(shown, c.want) << "stored " << c.persons << "/" << c.pieces << "/" << c.envy;
    EXPECT_EQ(std::vector<int>({s->nupersonas, s->nupiezas, s->Relaciones_number}), c.want);
    // Removes this screen before the next case opens another from a fresh menu.
    s->Cleanup();
  }
}

// Slot 0 is the pieces key: it raises the pieces limit from 3 to 4 and spends one of the two keys.
// The scroller's maximum and shown value jump to 4, and the difficulty follows with persons still
// at 3.
TEST_F(LevelSelection, AKeyRaisesTheMaximumAndJumpsTheScrollerThere) {
  auto s = OpenLevelSelect([](T_profile& p) {
    p.PLayer_Keys = 2;
    p.byte_Max_Personas = 4;
  });
  ASSERT_TRUE(s);
  EXPECT_EQ(KeyButtons(), 3);
  Click(*T_Boton_UseKey::Slot(0));
  EXPECT_EQ(CurrentProfile->byte_Max_Piezas, 4);
  EXPECT_EQ(CurrentProfile->PLayer_Keys, 1);
  EXPECT_EQ(s->Piezas_NumberScroller->MaxNumber, 4);
  EXPECT_EQ(Shown(*s->Piezas_NumberScroller), "4");
  EXPECT_EQ(s->TextBox_Dificultad_numb->MyTexto, std::to_string(LevelDifficulty(3, 4, 0)));
  EXPECT_EQ(KeyButtons(), 3);  // the pieces key stays until 12
}

// With one key and limits 3/3/1, all three key buttons are offered; spending the last one on
// persons (slot 1) takes every key button off the screen.
TEST_F(LevelSelection, TheLastKeyRemovesEveryKeyButton) {
  auto s = OpenLevelSelect([](T_profile& p) {
    p.PLayer_Keys = 1;
    p.byte_Max_Personas = 3;
    p.byte_Max_Envidia = 1;
  });
  ASSERT_TRUE(s);
  ASSERT_EQ(KeyButtons(), 3);
  Click(*T_Boton_UseKey::Slot(1));
  EXPECT_EQ(CurrentProfile->byte_Max_Personas, 4);
  EXPECT_EQ(CurrentProfile->PLayer_Keys, 0);
  EXPECT_EQ(KeyButtons(), 0);
  // Their "+" captions went with them.
  int plus = 0;
  // Scans the whole object list for text boxes captioned "+".
  ObjectList.ForEach([&plus](const ObjetoPtr& o) {
    auto t = std::dynamic_pointer_cast<T_TextBox>(o);
    if (t && t->MyTexto == "+") ++plus;
  });
  EXPECT_EQ(plus, 0);
  // A click where a key was does nothing.
  ClickAt(s->Personas_NumberScroller->X + 70, s->Personas_NumberScroller->y);
  EXPECT_EQ(CurrentProfile->byte_Max_Personas, 4);
}

// The persons key takes the limit from 4 to 5, its limit, so its button leaves while the two
// others stay, with keys still left.
TEST_F(LevelSelection, AKeyGoesAwayAtItsLimit) {
  auto s = OpenLevelSelect([](T_profile& p) {
    p.PLayer_Keys = 3;
    p.byte_Max_Personas = 4;
  });
  ASSERT_TRUE(s);
  Click(*T_Boton_UseKey::Slot(1));
  EXPECT_EQ(CurrentProfile->byte_Max_Personas, 5);
  EXPECT_FALSE(T_Boton_UseKey::Slot(1) && T_Boton_UseKey::Slot(1)->InObjectList());
  EXPECT_EQ(KeyButtons(), 2);
  EXPECT_EQ(Shown(*s->Personas_NumberScroller), "5");
}

// With 3 persons, three envy presses stop at 2. The envy key raises the limit to 3, but the shown
// value stays 2 instead of jumping to the new maximum, since 3 persons allow no more.
TEST_F(LevelSelection, EnvyKeyAtPersonsMinusOneKeepsTheShownValue) {
  auto s = OpenLevelSelect([](T_profile& p) {
    p.PLayer_Keys = 2;
    p.byte_Max_Personas = 4;
    p.byte_Max_Envidia = 2;
  });
  ASSERT_TRUE(s);
  auto& envy = *s->Relaciones_Ranking_Numberscroller;
  Plus(envy, 3);
  ASSERT_EQ(Shown(envy), "2");  // 3 persons
  Click(*T_Boton_UseKey::Slot(2));
  EXPECT_EQ(CurrentProfile->byte_Max_Envidia, 3);
  EXPECT_EQ(envy.MaxNumber, 3);
  EXPECT_EQ(Shown(envy), "2");
}

// The offered order follows slots 0, 1, 2. From the cases: pieces are offered below 12, persons
// below 5, and envy only while its limit is below the persons limit minus one (3/3/1 offers it,
// 3/3/2 does not).
TEST_F(LevelSelection, KeyButtonsOfferedOnlyBelowTheirLimits) {
  struct Case {
    int max_persons, max_pieces, max_envy;
    std::vector<bool> offered;  // pieces, persons, envy
  };
  for (const Case& c : {Case{4, 3, 3, {true, true, false}}, Case{5, 12, 3, {false, false, true}},
                        Case{5, 11, 4, {true, false, false}}, Case{3, 3, 1, {true, true, true}},
                        Case{3, 3, 2, {true, true, false}}}) {
    auto s = OpenLevelSelect([&c](T_profile& p) {
      p.PLayer_Keys = 1;
      p.byte_Max_Personas = static_cast<std::uint8_t>(c.max_persons);
      p.byte_Max_Piezas = static_cast<std::uint8_t>(c.max_pieces);
      p.byte_Max_Envidia = static_cast<std::uint8_t>(c.max_envy);
    });
    ASSERT_TRUE(s);
    std::vector<bool> offered;
    for (int id = 0; id < 3; ++id) {
      auto k = T_Boton_UseKey::Slot(id);
      offered.push_back(k && k->InObjectList());
    }
    EXPECT_EQ(offered, c.offered) << c.max_persons << "/" << c.max_pieces << "/" << c.max_envy;
    s->Cleanup();
  }
}

// Persons go to 4, pieces stay at their limit of 3, and envy takes two presses to 2. Back must
// both save the profile and return to the menu, as the disk read below shows.
TEST_F(LevelSelection, BackStoresTheSetUpSavesAndReturnsToTheMenu) {
  auto s = OpenLevelSelect([](T_profile& p) { p.byte_Max_Personas = 4; });
  ASSERT_TRUE(s);
  Plus(*s->Personas_NumberScroller);
  Plus(*s->Piezas_NumberScroller);  // the maximum is 3: stays
  Plus(*s->Relaciones_Ranking_Numberscroller, 2);
  Click(*T_Boton_StateAnterior::Me());
  ASSERT_TRUE(Menu());
  T_profile on_disk;
  on_disk.MyFile_name = CurrentProfile->MyFile_name;
  ASSERT_TRUE(on_disk.LoadMe());
  EXPECT_EQ(on_disk.int_Last_Personas, 4);
  EXPECT_EQ(on_disk.int_Last_Piezas, 3);
  EXPECT_EQ(on_disk.int_Last_Envidia, 2);
  // And the next visit shows them again.
  Click(*Menu()->TBoton_Start);
  ASSERT_TRUE(LevelSelect());
  EXPECT_EQ(LevelSelect()->Personas_NumberScroller->MyNumber, 4);
  EXPECT_EQ(LevelSelect()->Relaciones_Ranking_Numberscroller->MyNumber, 2);
}

// Persons go 3 to 5, pieces 3 to 4 and envy 0 to 1. The snapshot leaves out the mouse pointer
// because it outlives the screen.
TEST_F(LevelSelection, StartBuildsTheChosenLevelInItsPlace) {
  auto s = OpenLevelSelect([](T_profile& p) {
    p.byte_Max_Personas = 5;
    p.byte_Max_Piezas = 6;
  });
  ASSERT_TRUE(s);
  Plus(*s->Personas_NumberScroller, 2);
  Plus(*s->Piezas_NumberScroller);
  Plus(*s->Relaciones_Ranking_Numberscroller);
  // Every object of the screen but the shared pointer.
  std::vector<ObjetoPtr> screen;
  ObjectList.ForEach([&screen](const ObjetoPtr& o) {
    if (o != T_mousePointer::Me()) screen.push_back(o);
  });
  Click(*s->Boton_EmpezarNivel);
  ASSERT_TRUE(std::dynamic_pointer_cast<T_GameState_GamePlay>(Active()));
  ASSERT_TRUE(NivelActual);
  // The level's fields are pieces per person, persons and ranking per person, so the tuple reads
  // 4, 5, 1; the profile's last set-up is compared in the same order.
  EXPECT_EQ(std::make_tuple(NivelActual->catPiezaspPersona, NivelActual->cantPersonas,
                            NivelActual->RankingPorPersona),
            std::make_tuple(4, 5, 1));
  EXPECT_EQ(ListaPersonas.size(), 5u);
  EXPECT_EQ(CurrentProfile->NivelesJugados, 1);
  EXPECT_EQ(std::make_tuple(CurrentProfile->int_Last_Piezas, CurrentProfile->int_Last_Personas,
                            CurrentProfile->int_Last_Envidia),
            std::make_tuple(4, 5, 1));
  for (const ObjetoPtr& o : screen) {
    EXPECT_FALSE(ObjectList.Contains(o.get())) << "the screen is gone";
  }
}

// At the largest int, starting a level leaves the count there instead of letting it wrap negative.
TEST_F(LevelSelection, LevelsPlayedStopsAtTheLargestCount) {
  auto s = OpenLevelSelect([](T_profile& p) { p.NivelesJugados = 2147483647; });
  ASSERT_TRUE(s);
  Click(*s->Boton_EmpezarNivel);
  ASSERT_TRUE(std::dynamic_pointer_cast<T_GameState_GamePlay>(Active()));
  EXPECT_EQ(CurrentProfile->NivelesJugados, 2147483647);
}

TEST_F(LevelSelection, OpeningTheScreenSavesTheProfile) {
  // Changed in memory after the menu loaded the profile: only the save made
  // by opening the screen puts it on disk.
  auto s = OpenLevelSelect([](T_profile& p) { p.Player_Money = 4321; });
  ASSERT_TRUE(s);
  // A separate profile object with the same file name reads what is on disk, independent of
  // CurrentProfile in memory.
  T_profile on_disk;
  on_disk.MyFile_name = CurrentProfile->MyFile_name;
  ASSERT_TRUE(on_disk.LoadMe());
  EXPECT_EQ(on_disk.Player_Money, 4321);
}

TEST_F(LevelSelection, ProgressAndCupsAreShown) {
  auto s = OpenLevelSelect([](T_profile& p) {
    p.NivelesJugados = 7;
    p.Player_Score = 1234;
    p.Player_Money = 56;
    p.NextObjective = 800;
    p.Arr_Cups_Won = {2, 1, 0};
  });
  ASSERT_TRUE(s);
  EXPECT_EQ(s->TextBox_Nivel_numb->MyTexto, "7");
  EXPECT_EQ(s->TextBox_Puntaje_numb->MyTexto, "1234");
  EXPECT_EQ(s->TextBox_Dinero_numb->MyTexto, "56");
  EXPECT_EQ(s->TextBox_Objetivo_numb->MyTexto, "800");
  // Arr_Cups_Won is read in bronze, silver, gold order, as its captions show.
  EXPECT_EQ(s->Grafico_CopasBronze->TextBox_CopasNumber->MyTexto, "2");
  EXPECT_EQ(s->Grafico_CopasPlata->TextBox_CopasNumber->MyTexto, "1");
  EXPECT_EQ(s->Grafico_CopasOro->TextBox_CopasNumber->MyTexto, "0");
  // The count caption sits to the right of its cup picture.
  EXPECT_GT(s->Grafico_CopasOro->TextBox_CopasNumber->X, s->Grafico_CopasOro->X);
}

// With no stored path, opening the screen fills in the profile's own background path and the file
// exists there. The background is centred at 400, 300.
TEST_F(LevelSelection, TheMosaicBackgroundComesFromTheProfile) {
  auto s = OpenLevelSelect([](T_profile& p) { p.Str_AchBack.clear(); });
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->MiFondo && s->MiFondo->My_Imagen);
  EXPECT_EQ(CurrentProfile->Str_AchBack, CurrentProfile->AchievementBackgroundPath());
  EXPECT_TRUE(platform::FileExists(CurrentProfile->Str_AchBack));
  EXPECT_FLOAT_EQ(s->MiFondo->X, 400);
  EXPECT_FLOAT_EQ(s->MiFondo->y, 300);
  // The faces are shown as they were painted, untinted.
  EXPECT_EQ(std::make_tuple(s->MiFondo->C_red, s->MiFondo->C_Green, s->MiFondo->C_Blue),
            std::make_tuple(255, 255, 255));
}

TEST_F(LevelSelection, ADamagedMosaicPictureShowsTheEmptyOne) {
  // Before Start is clicked, the setup writes a file that opens like a PNG but holds no image, and
  // points the profile at it.
  auto s = OpenLevelSelect([](T_profile& p) {
    p.Str_AchBack = DataFolder + "broken-mosaic.png";
    std::ofstream(p.Str_AchBack) << "\x89PNG not really";
  });
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->MiFondo && s->MiFondo->My_Imagen);
  // The damaged picture is kept aside and a fresh empty mosaic takes its place.
  EXPECT_NE(T_DebugLog::Text().find("cannot be read"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(DataFolder + "broken-mosaic.png.damaged"));
}

}  // namespace
