#include "render/object.h"

#include <map>
#include <utility>

#include "platform/files.h"
#include "platform/message_box.h"

T_ObjectList ObjectList;

// ---- T_ObjectList --------------------------------------------------------

void T_ObjectList::AddLast(const ObjetoPtr& o) {
  if (!o || o->in_list_) return;
  o->list_pos_ = entries_.insert(entries_.end(), Entry{o});
  o->in_list_ = true;
  ++count_;
}

void T_ObjectList::InsertBeforeLast(const ObjetoPtr& o) {
  if (!o || o->in_list_) return;
  // The last live element: entries emptied during a walk do not count.
  auto pos = entries_.end();
  for (auto it = entries_.end(); it != entries_.begin();) {
    --it;
    if (it->obj) {
      pos = it;
      break;
    }
  }
  o->list_pos_ = entries_.insert(pos, Entry{o});
  o->in_list_ = true;
  ++count_;
}

void T_ObjectList::InsertAfter(const T_Objeto* anchor, const ObjetoPtr& o) {
  if (!o || o->in_list_) return;
  if (anchor == nullptr || !anchor->in_list_) {
    InsertBeforeLast(o);
    return;
  }
  o->list_pos_ = entries_.insert(std::next(anchor->list_pos_), Entry{o});
  o->in_list_ = true;
  ++count_;
}

void T_ObjectList::Remove(T_Objeto* o) {
  if (o == nullptr || !o->in_list_) return;
  o->in_list_ = false;
  --count_;
  auto pos = o->list_pos_;
  // The object may be running the code that removes it (or its owner may be):
  // keep it alive until the current walk is over.
  removed_.push_back(std::move(pos->obj));
  if (walking_ > 0) {
    needs_purge_ = true;  // a walk may stand on this entry: unlink it afterwards
  } else {
    entries_.erase(pos);
  }
}

bool T_ObjectList::Contains(const T_Objeto* o) const {
  return o != nullptr && o->in_list_;
}

void T_ObjectList::Clear() {
  for (auto& e : entries_) {
    if (!e.obj) continue;
    e.obj->in_list_ = false;
    removed_.push_back(std::move(e.obj));
  }
  if (walking_ > 0) {
    needs_purge_ = true;
  } else {
    entries_.clear();
  }
  count_ = 0;
}

ObjetoPtr T_ObjectList::First() const {
  for (const auto& e : entries_) {
    if (e.obj) return e.obj;
  }
  return nullptr;
}

ObjetoPtr T_ObjectList::Last() const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->obj) return it->obj;
  }
  return nullptr;
}

void T_ObjectList::ForEach(const std::function<void(const ObjetoPtr&)>& fn) {
  ++walking_;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!it->obj) continue;
    const ObjetoPtr obj = it->obj;  // alive for the call, even if it removes itself
    fn(obj);
  }
  --walking_;
  if (walking_ == 0) {
    if (needs_purge_) Purge();
    ReleaseRemoved();
  }
}

void T_ObjectList::ReleaseRemoved() {
  if (walking_ > 0) return;
  // Destroying objects may remove further ones; swap first.
  while (!removed_.empty()) {
    std::vector<ObjetoPtr> doomed;
    doomed.swap(removed_);
  }
}

void T_ObjectList::Purge() {
  entries_.remove_if([](const Entry& e) { return !e.obj; });
  needs_purge_ = false;
}

// ---- T_Objeto --------------------------------------------------------------

void T_Objeto::DrawMe() {
  if (Active == 0 || HasAppearance == 0 || !My_Imagen) return;
  BeforeDraw();
  namespace gfx = platform::gfx;
  gfx::SetColor(C_red, C_Green, C_Blue);
  if (MirroredImageWidth == 1) {
    gfx::SetScale(-Escala, Escala);
  } else {
    gfx::SetScale(Escala, Escala);
  }
  gfx::SetRotation(Angulo);
  gfx::SetAlpha(AlphaTransp);
  gfx::SetBlend(Blendmode);
  gfx::DrawImage(*My_Imagen, X, y, My_Frame);
}

void T_Objeto::DrawBlended(float tween) {
  const float x = X, yy = y, escala = Escala, angulo = Angulo;
  // Exactly the value itself for what did not change, so that a still
  // object is drawn at the same place whatever the tween.
  const auto blend = [tween](float now, float before) { return before + (now - before) * tween; };
  X = blend(x, oldX);
  y = blend(yy, OldY);
  Escala = blend(escala, OldEscala);
  Angulo = blend(angulo, OldAngulo);
  DrawMe();
  X = x;
  y = yy;
  Escala = escala;
  Angulo = angulo;
}

void T_Objeto::SpriteLoad(const std::string& path) {
  ImagePath = path;
  My_Imagen = LoadGameImage(path);
  My_Imagen->MidHandle();
  HasAppearance = 1;
}

void T_Objeto::SpriteChange(const platform::ImagePtr& image) {
  My_Imagen = image;
  if (My_Imagen) My_Imagen->MidHandle();
  HasAppearance = My_Imagen ? 1 : 0;
}

void T_Objeto::SetSpriteHandle(float dx, float dy) {
  if (!My_Imagen) return;
  My_Imagen->SetHandle(static_cast<float>(My_Imagen->Width() / 2) + dx,
                       static_cast<float>(My_Imagen->Height() / 2) + dy);
}

void T_Objeto::SetSpriteOrigin(float x, float yy) {
  xOrigin = x;
  yOrigin = yy;
}

void T_Objeto::DeleteMe() {
  ObjectList.Remove(this);
}

void T_Objeto::StoreOldProperties() {
  oldX = X;
  OldY = y;
  OldEscala = Escala;
  OldAngulo = Angulo;
  OldAlphaTransp = AlphaTransp;
}

void T_Objeto::NewEscala(float s) {
  Escala = s;
  OldEscala = s;
}

void T_Objeto::NewAngulo(float a) {
  Angulo = a;
  OldAngulo = a;
}

void T_Objeto::NewAlpha(float a) {
  AlphaTransp = a;
  OldAlphaTransp = a;
}

void T_Objeto::NewBlendmode(int m) {
  Blendmode = m;
}

void T_Objeto::MirrorImage() {
  MirroredImageWidth = 1;
}

void T_Objeto::SetupColors(int r, int g, int b) {
  C_red = r;
  C_Green = g;
  C_Blue = b;
}

void T_Objeto::Update_Me() {}

void T_Objeto::SetOnCreationProps(float x, float yy, const ObjetoPtr& o) {
  X = x;
  y = yy;
  StoreOldProperties();
  ObjectList.InsertBeforeLast(o);
  depth = ObjectList.Count();
}

void T_Objeto::NewCoords(float x, float yy) {
  X = x;
  y = yy;
}

void T_Objeto::BeforeDraw() {}

ObjetoPtr T_Objeto::CreateMe(float x, float yy, const platform::ImagePtr& image) {
  auto o = std::make_shared<T_Objeto>();
  o->SpriteChange(image);
  o->SetOnCreationProps(x, yy, o);
  return o;
}

// ---- Pictures of the game folder -----------------------------------------

namespace {
std::string GamePicturePath(const std::string& name) {
  return name.find('/') != std::string::npos ? name : platform::GameFolder() + name;
}
}  // namespace

platform::ImagePtr LoadGameImage(const std::string& name, int flags) {
  const std::string path = GamePicturePath(name);
  // The game folder's pictures do not change while the game runs: a picture
  // loaded again while an earlier copy is still in use (the same button on
  // several screens and windows) shares that copy's pixels and textures
  // instead of being read and decoded again. Kept only while in use, so
  // nothing stays in memory that the game no longer shows.
  static std::map<std::pair<std::string, int>, std::weak_ptr<platform::Image::Data>> in_use;
  const std::string& folder = platform::GameFolder();
  const bool in_game_folder = path.compare(0, folder.size(), folder) == 0;
  if (in_game_folder) {
    const auto found = in_use.find({path, flags});
    if (found != in_use.end()) {
      if (auto data = found->second.lock()) return platform::Image::FromData(std::move(data));
    }
  }
  auto image = platform::Image::Load(path, flags);
  if (!image) platform::FatalError("Unable to load the picture " + path);
  if (in_game_folder) in_use[{path, flags}] = image->SharedData();
  return image;
}

platform::ImagePtr LoadGameFrames(const std::string& name, int frame_w, int frame_h, int first,
                                  int count, int flags) {
  const std::string path = GamePicturePath(name);
  auto image = platform::Image::LoadFrames(path, frame_w, frame_h, first, count, flags);
  if (!image) platform::FatalError("Unable to load the picture " + path);
  return image;
}
