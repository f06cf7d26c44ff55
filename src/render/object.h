// T_Objeto, the base of everything drawn, and ObjectList, the list of live
// objects whose order is both update order and drawing order.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"

class T_Objeto;
using ObjetoPtr = std::shared_ptr<T_Objeto>;

// The global draw list. It owns its objects (shared references). Walking it
// tolerates objects that add or remove themselves or others during the walk:
// an object removed before the walk reaches it is skipped, and one inserted
// ahead of the walk position is visited in the same pass.
class T_ObjectList {
 public:
  // Appends at the end.
  void AddLast(const ObjetoPtr& o);
  // Appends when empty, else inserts right before the last element (the
  // mouse pointer stays on top).
  void InsertBeforeLast(const ObjetoPtr& o);
  // Inserts right after `anchor`; when the anchor is not in the list, as
  // InsertBeforeLast. Lets an owner put a part back in its own place.
  void InsertAfter(const T_Objeto* anchor, const ObjetoPtr& o);
  // Removes the object; nothing happens when it is not in the list.
  void Remove(T_Objeto* o);
  bool Contains(const T_Objeto* o) const;
  void Clear();
  int Count() const { return count_; }
  ObjetoPtr First() const;
  ObjetoPtr Last() const;

  // Calls fn on every live object in list order, with the walk rules above.
  void ForEach(const std::function<void(const ObjetoPtr&)>& fn);

  // Objects removed from the list stay alive until the walk that removed them
  // ends (they may be running the code that removed them); this lets them go
  // when no walk is running. Every walk calls it at its end.
  void ReleaseRemoved();

 private:
  struct Entry {
    ObjetoPtr obj;  // empty once removed during a walk
  };
  void Purge();
  std::list<Entry> entries_;
  std::vector<ObjetoPtr> removed_;
  int count_ = 0;
  int walking_ = 0;
  bool needs_purge_ = false;
  friend class T_Objeto;
};

extern T_ObjectList ObjectList;

class T_Objeto : public std::enable_shared_from_this<T_Objeto> {
 public:
  virtual ~T_Objeto() = default;

  float X = 5.0f;
  float y = 5.0f;
  int depth = 0;
  float AlphaTransp = 1.0f;
  int idNumb = 0;
  unsigned char Active = 1;
  std::string ImagePath;
  platform::ImagePtr My_Imagen;
  int My_Frame = 0;
  unsigned char HasAppearance = 0;
  float oldX = 5.0f;
  float OldY = 5.0f;
  float Escala = 1.0f;
  float OldEscala = 1.0f;
  float xOffset = 0.0f;
  float yOffset = 0.0f;
  float xOrigin = 0.0f;
  float yOrigin = 0.0f;
  float Angulo = 0.0f;
  float OldAngulo = 0.0f;
  float OldAlphaTransp = 1.0f;
  int Blendmode = platform::gfx::Settings().blend;
  unsigned char MirroredImageWidth = 0;
  int C_red = 255;
  int C_Green = 255;
  int C_Blue = 255;

  virtual void DrawMe();
  // Draws the object between where it stood before the last step and where it
  // stands now, `tween` of the way (0: before, 1: now): position, scale and
  // angle are blended for this drawing only and are the same afterwards, bit
  // for bit, so nothing the game does depends on how often it is drawn.
  void DrawBlended(float tween);
  // Loads a picture of the game folder (by file name) or a path; a picture
  // that cannot be loaded stops the game with a message naming the file.
  virtual void SpriteLoad(const std::string& path);
  virtual void SpriteChange(const platform::ImagePtr& image);
  virtual void SetSpriteHandle(float dx, float dy);
  virtual void SetSpriteOrigin(float x, float y);
  virtual void DeleteMe();
  virtual void StoreOldProperties();
  virtual void NewEscala(float s);
  virtual void NewAngulo(float a);
  virtual void NewAlpha(float a);
  virtual void NewBlendmode(int m);
  virtual void MirrorImage();
  virtual void SetupColors(int r, int g, int b);
  virtual void Update_Me();
  virtual void SetOnCreationProps(float x, float y, const ObjetoPtr& o);
  virtual void NewCoords(float x, float y);
  virtual void BeforeDraw();

  bool InObjectList() const { return in_list_; }

  // Plain drawable created with an image already loaded (scenes, tests).
  static ObjetoPtr CreateMe(float x, float y, const platform::ImagePtr& image);

 private:
  friend class T_ObjectList;
  bool in_list_ = false;
  std::list<T_ObjectList::Entry>::iterator list_pos_;
};

// Loads a picture from the game folder by file name (or from a path that
// contains '/'); stops the game with a message box naming the file when it
// cannot be loaded.
platform::ImagePtr LoadGameImage(const std::string& name, int flags = platform::kImageDefault);
platform::ImagePtr LoadGameFrames(const std::string& name, int frame_w, int frame_h, int first,
                                  int count, int flags = platform::kImageDefault);
