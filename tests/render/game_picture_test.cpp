// Pictures of the game folder loaded again while an earlier copy is in use
// share its pixels, yet each copy keeps its own handle, and a copy given new
// pixels changes no other.
#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics.h"
#include "render/object.h"

namespace {

constexpr const char* kButton = "boton2-m1.png";

TEST(GamePicture, ALoadWhileACopyIsInUseSharesItsPixels) {
  const auto first = LoadGameImage(kButton);
  const auto second = LoadGameImage(kButton);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->SharedData(), second->SharedData());
  EXPECT_EQ(second->Width(), first->Width());
  EXPECT_EQ(second->Height(), first->Height());
  EXPECT_EQ(second->Frames(), 1);
  // Each is its own picture for where it is held.
  first->SetHandle(3, 4);
  EXPECT_EQ(second->HandleX(), 0);
  EXPECT_EQ(second->HandleY(), 0);
  // Other flags are another picture: masking changes the pixels.
  const auto masked = LoadGameImage(kButton, platform::kImageMasked);
  EXPECT_NE(masked->SharedData(), first->SharedData());
  EXPECT_EQ(masked->Flags(), platform::kImageMasked);
  // A picture loaded with a middle handle gets it however it was loaded.
  const auto mid = LoadGameImage(kButton, platform::kImageMidHandle);
  const auto mid_again = LoadGameImage(kButton, platform::kImageMidHandle);
  EXPECT_EQ(mid_again->SharedData(), mid->SharedData());
  EXPECT_EQ(mid_again->HandleX(), mid->Width() / 2.0f);
  EXPECT_EQ(mid_again->HandleY(), mid->Height() / 2.0f);
}

TEST(GamePicture, NewPixelsOfOneCopyReachNoOtherLoad) {
  const auto first = LoadGameImage(kButton);
  const platform::Pixmap original = first->Pixels();
  platform::Pixmap changed = original;
  changed.Set(0, 0, {1, 2, 3, 4});
  first->SetPixels(changed);
  const auto again = LoadGameImage(kButton);
  EXPECT_EQ(again->Pixels().Data(), original.Data());
  EXPECT_EQ(first->Pixels().Get(0, 0), (platform::Rgba{1, 2, 3, 4}));
}

TEST(GamePicture, APictureNoLongerInUseIsNotKept) {
  std::weak_ptr<platform::Image::Data> gone;
  platform::Pixmap pixels;
  {
    const auto image = LoadGameImage(kButton);
    gone = image->SharedData();
    pixels = image->Pixels();
  }
  EXPECT_TRUE(gone.expired());
  const auto again = LoadGameImage(kButton);
  EXPECT_EQ(again->Pixels().Data(), pixels.Data());
}

}  // namespace
